// The settings file as anyone may have edited it: parsing never fails hard,
// and whatever parses is written back so that it parses to the same values.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "ui/main/store_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lexoscope::ui;
    const auto values = ParseStoreFile(lexoscope::fuzz::AsText(data, size));
    if (!values) {
        return 0;
    }
    const auto again = ParseStoreFile(FormatStoreFile(*values));
    if (!again || again->size() != values->size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < values->size(); ++i) {
        const StoredValue& a = (*values)[i];
        const StoredValue& b = (*again)[i];
        if (a.name != b.name || a.type != b.type || a.data != b.data) {
            std::abort();
        }
    }
    return 0;
}
