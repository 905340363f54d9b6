#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lexoscope::formats {

// The length of the well-formed UTF-8 sequence at the start of text (no
// overlong forms, surrogates or code points past U+10FFFF), 0 if there is
// none or text is empty.
std::size_t Utf8SequenceLength(std::string_view text);

// Whether the UTF-8 sequence is a C0 control, DEL or a C1 control (U+0080 to
// U+009F, which terminals may take as escape sequences).
bool IsControl(std::string_view sequence);

// A file name as one line of a list, as `ls` shows names: unchanged when it
// is valid UTF-8 without control characters; else (or when it starts with
// "$'") quoted as $'...' with \n, \t, \xHH and the like, so that no byte
// reaches the terminal raw and the shell reads the quoted form back as the name.
std::string ListedName(std::string_view name);

// A message for stderr: control characters and bytes that are not UTF-8
// written as \n, \xHH and the like, everything else unchanged.
std::string EscapedMessage(std::string_view message);

// Words and text lines for the terminal: escaped as messages are, except
// that a tab stays (the pages' words and lines hold tabs as blanks).
std::string TerminalText(std::string_view text);

}  // namespace lexoscope::formats
