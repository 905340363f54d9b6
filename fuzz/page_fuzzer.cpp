// A page of the checked-files run, decoded by its byte-order mark (UTF-16,
// UTF-8 with U+2028, else 8-bit) and held to the line limits.
#include "core/buffers.h"
#include "core/codepage.h"
#include "core/error.h"
#include "core/runs.h"
#include "fuzz/fuzz_support.h"
#include "testing/test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lexoscope;
    const CodePage& codePage = testing::Cp1252();
    const std::string& path = fuzz::ScratchFile(fuzz::AsText(data, size));
    Buffers buffers(codePage);
    try {
        RunCheckedFiles(
            1,
            [&](std::size_t) {
                return FileEntry{path, true};
            },
            {}, {codePage, size % 2 == 1, fuzz::kNoIgnoreList}, buffers);
    } catch (const Error&) {
        // "Line too long" and the like are answers, not faults.
    }
    return 0;
}
