// The second pass of --context: a page (before the first NUL) read by either
// run, classically or as Unicode, then the group of a word (after it) looked
// up again on the page.
// Aborts when the occurrences found are not as many as the group counted.
#include <cstdio>
#include <cstdlib>

#include "core/reading/buffers.h"
#include "core/runs/checked_run.h"
#include "core/runs/runs.h"
#include "core/tables/word_context.h"
#include "core/text/codepage.h"
#include "core/text/error.h"
#include "fuzz/fuzz_support.h"
#include "testing/test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lexoscope;
    const CodePage& codePage = testing::Cp1251();
    const auto [page, word] = fuzz::SplitAtNul(fuzz::AsText(data, size));
    const std::string& path = fuzz::ScratchFile(page);
    const bool checked = size % 2 == 0;
    const bool unicode = size % 4 >= 2;
    GroupDetails details;
    details.Follow(std::string(word));
    const RunRequest request{
        .checked = checked,
        .entries = {{path, true}},
        .readingKind = unicode ? Reading::Kind::Unicode : Reading::Kind::CodePage,
        .keywords = size % 3 == 0,
        .mainContent = unicode && size % 5 == 0,
        .ignoreListPath = fuzz::kNoIgnoreList,
        .threads = 1,
        .details = true};
    Buffers buffers(codePage);
    const RunPlaces places{.codePage = codePage, .buffers = buffers, .details = &details};
    try {
        if (checked) {
            RunCheckedPages(request, places,
                            {.keepFragments = false, .onProgress = {}, .stop = {}});
        } else {
            RunSingleFile(request, places);
        }
    } catch (const Error&) {
        return 0;  // "Line too long" and the like are answers, not faults
    }
    if (!details.Followed()) {
        return 0;
    }
    const std::vector<WordContext> contexts =
        FindWordContexts(*details.Followed(), details.Pages(),
                         {.reading = request.ReadingWith(codePage),
                          .keywords = request.keywords,
                          .mainContent = request.mainContent,
                          .ignoreListPath = fuzz::kNoIgnoreList,
                          .run = checked ? PageReading::Checked : PageReading::SingleFile,
                          .width = size % 50});
    if (static_cast<std::int64_t>(contexts.size()) != details.Followed()->count) {
        std::fprintf(stderr, "%zu occurrences found, the group counted %lld\n", contexts.size(),
                     static_cast<long long>(details.Followed()->count));
        std::abort();
    }
    return 0;
}
