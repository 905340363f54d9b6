#include "ui/main/code_page_choice.h"

#include <algorithm>

#include "core/text/codepage.h"
#include "core/text/unicode_text.h"

namespace lexoscope::ui {

namespace {

enum class RowKind { Ascii, Utf8, Other };

RowKind KindOf(std::string_view text) {
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        return RowKind::Ascii;
    return IsValidUtf8(text) ? RowKind::Utf8 : RowKind::Other;
}

}  // namespace

std::string SystemCodePageName(Language language, std::string_view locale) {
    if (std::optional<std::string> name = CodePage::NameForLocale(locale))
        return *name;
    return language == Language::Russian ? "windows-1251" : "windows-1252";
}

bool RowsLookLikeUtf8(const ResultTable& table) {
    std::size_t utf8 = 0;
    std::size_t other = 0;
    for (const ResultRow& row : table.Rows()) {
        switch (KindOf(row.key)) {
            case RowKind::Utf8:
                ++utf8;
                break;
            case RowKind::Other:
                ++other;
                break;
            case RowKind::Ascii:
                break;
        }
    }
    // A single row proves little; text in a code page is almost never
    // well-formed UTF-8, so half of the rows is a wide margin.
    return utf8 >= 2 && utf8 >= other;
}

}  // namespace lexoscope::ui
