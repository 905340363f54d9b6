#pragma once

#include "core/text/codepage.h"

namespace lexoscope {

// How a run turns a page's bytes into words. The code-page reading keeps the
// page in the chosen code page and takes that code page's letters as word
// characters; the Unicode reading decodes every page to UTF-8 and splits it
// by Unicode's word rules. Both carry the code page: the Unicode reading
// still decodes a page that names no charset with it.
class Reading {
  public:
    enum class Kind { CodePage, Unicode };

    static Reading OfCodePage(const CodePage& codePage) { return {Kind::CodePage, codePage}; }
    static Reading Unicode(const CodePage& codePage) { return {Kind::Unicode, codePage}; }

    Kind GetKind() const { return kind_; }
    bool IsUnicode() const { return kind_ == Kind::Unicode; }
    const CodePage& GetCodePage() const { return *codePage_; }

  private:
    Reading(Kind kind, const CodePage& codePage) : kind_(kind), codePage_(&codePage) {}

    Kind kind_;
    const CodePage* codePage_;
};

}  // namespace lexoscope
