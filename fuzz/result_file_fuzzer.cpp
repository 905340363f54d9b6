// The saved-file writer: rows from the input (key TAB value, one a line) are
// saved and read back byte for byte.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/reading/buffers.h"
#include "core/reading/result_file.h"
#include "fuzz/fuzz_support.h"

// Turns the input into table rows, saves them over an existing file and aborts unless the file
// then equals what ResultFileBytes gives for the same table.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lexoscope;
    std::string_view text = fuzz::AsText(data, size);
    ResultTable table;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view row = text.substr(0, end);
        // Only the first tab splits: "a\tb\tc" gives key "a", value "b\tc". Without a tab, "abc"
        // has tab = 3, and the clamp to 3 below leaves an empty value instead of making substr
        // throw.
        const std::size_t tab = std::min(row.find('\t'), row.size());
        table.AppendRow(std::string(row.substr(0, tab)),
                        std::string(row.substr(std::min(tab + 1, row.size()))));
        // A last row without '\n' has end == text.size(); removing end + 1 would run past the
        // view.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    // Old contents come first, so bytes surviving the save would show in the comparison.
    const std::string& path = fuzz::ScratchFile("old", "saved.txt");
    SaveResultFile(path, table);
    std::ifstream in(path, std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    if (saved.str() != ResultFileBytes(table)) {
        std::abort();
    }
    return 0;
}
