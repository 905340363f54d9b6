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
    RunSettings settings{.codePage = codePage,
                         .keywords = size % 3 == 0,
                         .unicode = unicode,
                         .ignoreListPath = fuzz::kNoIgnoreList};
    settings.details = &details;
    Buffers buffers(codePage);
    try {
        if (checked) {
            RunCheckedPages({{path, true}}, settings, buffers,
                            {.threads = 1, .keepFragments = false, .onProgress = {}, .stop = {}});
        } else {
            RunSingleFile(path, settings, buffers);
        }
    } catch (const Error&) {
        return 0;  // "Line too long" and the like are answers, not faults
    }
    if (!details.Followed()) {
        return 0;
    }
    const std::vector<WordContext> contexts =
        FindWordContexts(*details.Followed(), details.Pages(),
                         {.codePage = codePage,
                          .keywords = settings.keywords,
                          .ignoreListPath = fuzz::kNoIgnoreList,
                          .reading = checked ? PageReading::Checked : PageReading::SingleFile,
                          .width = size % 50,
                          .unicode = unicode});
    if (static_cast<std::int64_t>(contexts.size()) != details.Followed()->count) {
        std::fprintf(stderr, "%zu occurrences found, the group counted %lld\n", contexts.size(),
                     static_cast<long long>(details.Followed()->count));
        std::abort();
    }
    return 0;
}
