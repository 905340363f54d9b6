// The single-file run: 8-bit lines, the charset sniff of the first lines and
// their conversion from UTF-8.
#include "core/reading/buffers.h"
#include "core/runs/runs.h"
#include "core/text/codepage.h"
#include "core/text/error.h"
#include "fuzz/fuzz_support.h"
#include "testing/test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lexoscope;
    const CodePage& codePage = testing::Cp1251();
    const std::string& path = fuzz::ScratchFile(fuzz::AsText(data, size));
    Buffers buffers(codePage);
    try {
        RunSingleFile({.entries = {{path, true}},
                       .keywords = size % 2 == 1,
                       .ignoreListPath = fuzz::kNoIgnoreList},
                      {.codePage = codePage, .buffers = buffers});
    } catch (const Error&) {
    }
    return 0;
}
