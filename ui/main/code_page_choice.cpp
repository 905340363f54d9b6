#include "ui/main/code_page_choice.h"

#include "core/text/codepage.h"

namespace lexoscope::ui {

namespace {

// A well-formed UTF-8 character of two to four bytes starts at text[at]:
// its length, else 0.
std::size_t Utf8CharacterAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // No overlong forms, no surrogates.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = at + 2; i < at + length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

enum class RowKind { Ascii, Utf8, Other };

RowKind KindOf(std::string_view text) {
    RowKind kind = RowKind::Ascii;
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = Utf8CharacterAt(text, at);
        if (length == 0)
            return RowKind::Other;
        kind = RowKind::Utf8;
        at += length;
    }
    return kind;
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
