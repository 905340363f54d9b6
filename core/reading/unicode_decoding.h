#pragma once

#include <string>
#include <string_view>

#include "core/text/codepage.h"

namespace lexoscope {

// How the Unicode reading decoded a page.
enum class UnicodeSource { ByteOrderMark, Utf8, DeclaredCharset, CodePage };

struct DecodedPage {
    std::string text;  // UTF-8, up to the first U+0000
    UnicodeSource source = UnicodeSource::CodePage;
    std::string charset;  // the encoding's web name ("windows-1252"), the code page's name
};

// Decodes the bytes of a page for the Unicode reading, the same way in both
// runs: a byte-order mark (UTF-8, UTF-16 LE or BE) decides; else text that is
// well-formed UTF-8 is UTF-8; else the web encoding the page declares in its
// first bytes (meta charset, a content type, the XML declaration) as a
// browser reads it, a label of the replacement encoding giving one U+FFFD;
// else the code page. Malformed sequences become U+FFFD.
DecodedPage DecodePage(std::string_view bytes, const CodePage& codePage);

// The web name of the first encoding that a meta charset, a content type's
// "charset=" or an XML declaration's encoding names by one of the web's
// labels (see WebEncodingOfLabel) within the first kDeclarationReach bytes;
// empty when there is none.
std::string DeclaredCharset(std::string_view bytes);
inline constexpr std::size_t kDeclarationReach = 8192;

}  // namespace lexoscope
