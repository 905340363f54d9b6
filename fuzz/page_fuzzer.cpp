// A page of the checked-files run, decoded by its byte-order mark (UTF-16,
// UTF-8 with U+2028, else 8-bit) and held to the line limits; and the same
// bytes through the Unicode reading, whose two runs must agree and leave
// nothing but UTF-8.
#include <cstdlib>

#include "core/reading/buffers.h"
#include "core/runs/runs.h"
#include "core/text/codepage.h"
#include "core/text/error.h"
#include "core/text/unicode_text.h"
#include "fuzz/fuzz_support.h"
#include "testing/checked_files_in_order.h"
#include "testing/test_support.h"

namespace {

bool AllUtf8(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        if (!lexoscope::IsValidUtf8(text)) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lexoscope;
    const CodePage& codePage = testing::Cp1252();
    const std::string& path = fuzz::ScratchFile(fuzz::AsText(data, size));
    const std::vector<FileEntry> entries = {{path, true}};
    Buffers buffers(codePage);
    try {
        testing::RunCheckedFilesInOrder(
            entries, {.keywords = size % 2 == 1, .ignoreListPath = fuzz::kNoIgnoreList},
            {.codePage = codePage, .buffers = buffers});
    } catch (const Error&) {
        // "Line too long" and the like are answers, not faults.
    }

    const RunRequest unicode{.entries = {{path, true}},
                             .readingKind = Reading::Kind::Unicode,
                             .keywords = size % 2 == 1,
                             .ignoreListPath = fuzz::kNoIgnoreList};
    Buffers single(codePage);
    RunSingleFile(unicode, {.codePage = codePage, .buffers = single});
    Buffers checked(codePage);
    testing::RunCheckedFilesInOrder(entries, unicode, {.codePage = codePage, .buffers = checked});
    if (single.table.RowTexts() != checked.table.RowTexts() ||
        single.fragments.Lines() != checked.fragments.Lines() ||
        !AllUtf8(single.fragments.Lines()) || !AllUtf8(single.table.RowTexts()) ||
        !IsValidUtf8(single.page.NarrowText())) {
        std::abort();
    }
    return 0;
}
