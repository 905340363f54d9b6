// Whatever arrives on the single-instance socket: a request is recognised
// only in its own form, and every request formed is recognised.
#include <cstdlib>
#include <cstring>

#include "app/single_instance_request.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lexoscope::app;
    const std::string_view line = lexoscope::fuzz::AsText(data, size);
    (void)ParseRestoreRequest(line);
    if (size >= 8) {
        int first = 0;
        int second = 0;
        std::memcpy(&first, data, 4);
        std::memcpy(&second, data + 4, 4);
        if (ParseRestoreRequest(FormatRestoreRequest(first, second)) != first) {
            std::abort();
        }
    }
    return 0;
}
