#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace lexoscope::formats {

// Text for a data file (TSV, CSV, the HTML report): UTF-8 in which bytes that
// are not UTF-8, and control characters other than tab, CR and LF, are
// U+FFFD, so that none reaches a terminal or a program raw.
std::string DataText(std::string_view text);

// The document as the JSON outputs write it: indented by two, one line break
// at the end, bytes that are not UTF-8 as U+FFFD, and every control character
// escaped (DEL and U+0080 to U+009F as well, which JSON would allow raw).
std::string JsonText(const nlohmann::ordered_json& document);

}  // namespace lexoscope::formats
