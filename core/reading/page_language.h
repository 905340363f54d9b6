#pragma once

#include <string>
#include <string_view>

namespace lexoscope {

// The language a page names for itself, as the lower-case primary subtag
// ("de" for "de-AT"): the lang attribute of its <html> tag, else the content
// of a <meta http-equiv="content-language"> or <meta name="language">, none
// of them within a comment, a script or a style sheet. The
// text is the page's 8-bit lines, each followed by '\n'. Empty when it names
// none.
std::string DeclaredLanguage(std::string_view pageText);

}  // namespace lexoscope
