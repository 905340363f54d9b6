#pragma once

#include <string>
#include <string_view>

#include "core/text/codepage.h"

namespace lexoscope {

// What the texts a run leaves in Buffers and GroupDetails are: bytes of the
// code page after a classic run, UTF-8 after a Unicode run (a code page
// cannot hold every script). The outputs turn them into UTF-8 through this.
class BufferText {
  public:
    // A code page alone: the texts of a classic run.
    BufferText(const CodePage& codePage, bool utf8 = false)  // NOLINT: implicit on purpose
        : codePage_(&codePage), utf8_(utf8) {}

    bool IsUtf8() const { return utf8_; }

    std::string ToUtf8(std::string_view text) const {
        return utf8_ ? std::string(text) : codePage_->ToUtf8(text);
    }

  private:
    const CodePage* codePage_;
    bool utf8_;
};

}  // namespace lexoscope
