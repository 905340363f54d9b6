// HTML character references: whatever follows the '&', the decoder takes at
// least the '&' and no byte past the text, and appends well-formed UTF-8.
// The first byte chooses the attribute-value rule; the rest is read as a
// tokenizer would, one reference at every '&'.
#include <string>

#include "core/html/character_references.h"
#include "core/text/unicode_text.h"
#include "fuzz/fuzz_support.h"

namespace {

using lexoscope::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool inAttribute = (data[0] & 1) != 0;
    const std::string text = "&" + std::string(lexoscope::fuzz::AsText(data + 1, size - 1));
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != '&') {
            ++at;
            continue;
        }
        const std::size_t before = out.size();
        const std::size_t consumed = lexoscope::html::DecodeCharacterReference(
            std::string_view(text).substr(at), inAttribute, out);
        Check(consumed >= 1 && consumed <= text.size() - at);
        Check(out.size() > before);
        Check(lexoscope::IsValidUtf8(std::string_view(out).substr(before)));
        at += consumed;
    }
    return 0;
}
