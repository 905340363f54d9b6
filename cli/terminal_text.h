#pragma once

#include <string>
#include <string_view>

namespace cli {

// A file name as one line of a list, as `ls` shows names: unchanged when it
// is valid UTF-8 without control characters; else (or when it starts with
// "$'") quoted as $'...' with \n, \t, \xHH and the like, so that no byte
// reaches the terminal raw and the shell reads the quoted form back as the name.
std::string ListedName(std::string_view name);

// A message for stderr: control characters and bytes that are not UTF-8
// written as \n, \xHH and the like, everything else unchanged.
std::string EscapedMessage(std::string_view message);

}  // namespace cli
