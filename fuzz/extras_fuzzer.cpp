// The counts beyond the word table over a small site: phrases, the split by
// field and the filter of repeated fragments, in the code page and in the
// Unicode reading. The first two bytes choose the options, the rest is cut
// into pages at NUL bytes. One thread and two must give the same tables,
// the same fields and the same left-out counts, and the Unicode reading
// nothing but UTF-8.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/reading/buffers.h"
#include "core/runs/checked_run.h"
#include "core/runs/runs.h"
#include "core/tables/group_details.h"
#include "core/text/codepage.h"
#include "core/text/error.h"
#include "core/text/unicode_text.h"
#include "fuzz/fuzz_support.h"
#include "testing/test_support.h"

namespace {

using namespace lexoscope;

constexpr std::size_t kMostPages = 4;

// What a run left, as texts that compare whole.
std::vector<std::string> Outcome(const RunRequest& request, unsigned threads) {
    GroupDetails details;
    DroppedFragments dropped;
    RunRequest run = request;
    run.threads = threads;
    Buffers buffers(testing::Cp1251());
    CheckedRunOptions options;
    options.publishSpellingsAfter = 1;  // tables that lag behind as often as can be
    std::vector<std::string> texts;
    try {
        RunCheckedPages(run, {.codePage = testing::Cp1251(),
                              .buffers = buffers,
                              .details = &details,
                              .dropped = &dropped});
    } catch (const Error& error) {
        // "Line too long" and the like are answers, not faults.
        return {std::string("error: ") + error.what()};
    }
    texts = buffers.table.RowTexts();
    if (details.Phrases()) {
        for (const PhraseRow& row : details.Phrases()->rows) {
            texts.push_back(row.text + "=" + std::to_string(row.count));
        }
        texts.push_back(std::to_string(details.Phrases()->counted));
    }
    for (const GroupDetail& group : details.Groups()) {
        std::string text = group.head + "=" + std::to_string(group.count);
        for (const std::int64_t count : group.fields) {
            text += " " + std::to_string(count);
        }
        texts.push_back(text);
    }
    texts.push_back(std::to_string(details.Totals().words) + " " +
                    std::to_string(dropped.fragments) + " " + std::to_string(dropped.occurrences) +
                    " " + std::to_string(dropped.words));
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::uint8_t choice = data[0];
    const int share = data[1] % 101;  // 0: nothing left out
    const int phrases = (choice & 3) == 2 || (choice & 3) == 3 ? choice & 3 : 0;
    RunRequest request{
        .checked = true,
        .readingKind = (choice & 8) != 0 ? Reading::Kind::Unicode : Reading::Kind::CodePage,
        .keywords = (choice & 4) != 0,
        .ignoreListPath = fuzz::kNoIgnoreList,
        .dropRepeatedShare = share,
        .phrases = phrases,
        // As the command line has it: not both.
        .byField = phrases == 0 && (choice & 16) != 0,
        .details = true};
    std::vector<FileEntry>& entries = request.entries;
    std::string_view rest = fuzz::AsText(data + 2, size - 2);
    for (std::size_t page = 0; page < kMostPages; ++page) {
        const auto [text, after] =
            page + 1 < kMostPages ? fuzz::SplitAtNul(rest) : std::pair{rest, std::string_view()};
        const std::string name = "extras" + std::to_string(page) + ".htm";
        entries.push_back({fuzz::ScratchFile(text, name.c_str()), true});
        rest = after;
        if (rest.empty()) {
            break;
        }
    }

    const std::vector<std::string> one = Outcome(request, 1);
    const std::vector<std::string> two = Outcome(request, 2);
    if (one != two) {
        std::abort();
    }
    if (request.IsUnicode()) {
        for (const std::string& text : one) {
            if (!IsValidUtf8(text)) {
                std::abort();
            }
        }
    }
    return 0;
}
