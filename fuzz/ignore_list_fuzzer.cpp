// An ignore list (before the first NUL) read from its file and applied to
// fragments (after it), then the words grouped into the table.
#include "core/grouping/word_groups.h"
#include "core/reading/buffers.h"
#include "core/reading/page_loading.h"
#include "core/text/codepage.h"
#include "core/text/error.h"
#include "core/words/word_list.h"
#include "fuzz/fuzz_support.h"
#include "testing/test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lexoscope;
    const CodePage& codePage = testing::Cp1251();
    const auto [list, text] = fuzz::SplitAtNul(fuzz::AsText(data, size));
    const std::string& ignoreList = fuzz::ScratchFile(list, kIgnoreListName);
    std::vector<std::string> fragments;
    for (std::string_view line : SplitTextLines(text)) {
        fragments.emplace_back(line);
    }
    (void)BuildWordList(codePage, fragments, ignoreList);
    FragmentList page;
    page.AppendLines(std::vector<std::string>(fragments));
    ResultTable table;
    CalculateWords(codePage, page, table, ignoreList);
    return 0;
}
