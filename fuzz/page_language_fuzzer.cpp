// A page's declared language: whatever the bytes, a lower-case Latin subtag
// or nothing.
#include <cstdlib>

#include "core/reading/page_language.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string language = lexoscope::DeclaredLanguage(lexoscope::fuzz::AsText(data, size));
    for (const char c : language) {
        if (c < 'a' || c > 'z') {
            std::abort();
        }
    }
    return 0;
}
