#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lexoscope::html {

// Decodes the character reference that starts at text[0] == '&'. Appends its UTF-8 to out and
// returns the bytes it consumed (>= 1). When text holds no reference, appends "&" and returns 1.
// inAttribute: the attribute-value rule (a named reference without ';' followed by '=' or an
// alphanumeric is not decoded).
std::size_t DecodeCharacterReference(std::string_view text, bool inAttribute, std::string& out);

}  // namespace lexoscope::html
