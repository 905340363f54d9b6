#pragma once

#include <string>
#include <string_view>

#include "core/reading/buffers.h"
#include "ui/dialogs/language.h"

namespace lexoscope::ui {

// The code page a classic run reads with when the store names none: the
// one of the locale, or, when the locale names no language (C, POSIX,
// C.UTF-8), the one of the interface language.
std::string SystemCodePageName(Language language, std::string_view locale);

// Whether the rows of a classic run, in code page bytes, look like UTF-8
// pages read as a code page: most of the rows with bytes above ASCII hold
// whole UTF-8 characters of two or more bytes and nothing else above ASCII.
bool RowsLookLikeUtf8(const ResultTable& table);

}  // namespace lexoscope::ui
