#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace lexoscope {

// How a page declared in a web encoding is decoded.
enum class WebDecoding {
    Convert,      // by the ICU converter
    Unicode,      // UTF-8 or UTF-16: only a byte-order mark or well-formed UTF-8 proves it
    Replacement,  // the whole page is one U+FFFD
    Unavailable,  // ICU has no converter: read as if undeclared
};

struct WebEncoding {
    std::string_view name;  // as browsers name it: "windows-1252", "GBK"
    const char* converter;  // ICU's name of the converter that decodes it
    WebDecoding decoding = WebDecoding::Convert;
};

// The encoding a charset label names the way browsers read it: ASCII blanks
// around it and letter case do not count, and only the web's own labels
// name anything. So UTF-7, UTF-32, the EBCDIC code pages, SCSU, BOCU-1 and
// CESU-8, all of which ICU knows, name none; "latin1" and "ascii" are
// windows-1252, "gb2312" is GBK; ISO-2022-KR, ISO-2022-CN and HZ name the
// replacement encoding. As a page's declaration, x-user-defined is
// windows-1252.
std::optional<WebEncoding> WebEncodingOfLabel(std::string_view label);

// Every label, in lower case, with its encoding.
std::vector<std::pair<std::string_view, WebEncoding>> WebEncodingLabels();

}  // namespace lexoscope
