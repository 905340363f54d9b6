#pragma once

// The command line quotes names and escapes messages and words as every
// terminal output of the formats does.
#include "formats/terminal_text.h"

namespace cli {

using lexoscope::formats::EscapedMessage;
using lexoscope::formats::ListedName;
using lexoscope::formats::TerminalText;

}  // namespace cli
