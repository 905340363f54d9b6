// The folder mask test: a file name (before the first NUL) against a mask.
#include "core/reading/folder_scan.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [name, mask] = lexoscope::fuzz::SplitAtNul(lexoscope::fuzz::AsText(data, size));
    (void)lexoscope::ExtensionMatches(name, mask);
    (void)lexoscope::FullItemPath(std::string(mask), std::string(name));
    return 0;
}
