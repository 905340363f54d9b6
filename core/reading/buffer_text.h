#pragma once

#include <string>
#include <string_view>

#include "core/text/codepage.h"
#include "core/text/reading.h"

namespace lexoscope {

// What the texts a run leaves in Buffers and GroupDetails are: bytes of the
// code page after a classic run, UTF-8 after a Unicode run (a code page
// cannot hold every script). The outputs turn them into UTF-8 through this.
class BufferText {
  public:
    // The texts of a run that read its pages so.
    explicit BufferText(Reading reading) : reading_(reading) {}
    // A code page alone: the texts of a classic run.
    BufferText(const CodePage& codePage)  // NOLINT: implicit on purpose
        : reading_(Reading::OfCodePage(codePage)) {}

    bool IsUtf8() const { return reading_.IsUnicode(); }

    std::string ToUtf8(std::string_view text) const {
        return IsUtf8() ? std::string(text) : reading_.GetCodePage().ToUtf8(text);
    }

  private:
    Reading reading_;
};

}  // namespace lexoscope
