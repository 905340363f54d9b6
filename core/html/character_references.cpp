#include "core/html/character_references.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "core/text/unicode_text.h"

namespace lexoscope::html {

namespace {

struct NamedReference {
    std::string_view name;  // without the '&'
    std::string_view utf8;
};

constexpr NamedReference kNamedReferences[] = {
#include "core/html/named_references.inc"
};

// The lookup below relies on the order; a table edited by hand would break it.
constexpr bool IsSortedWithoutRepeats() {
    for (std::size_t i = 1; i < std::size(kNamedReferences); ++i) {
        if (!(kNamedReferences[i - 1].name < kNamedReferences[i].name)) {
            return false;
        }
    }
    return true;
}
static_assert(IsSortedWithoutRepeats());

constexpr char32_t kReplacementCharacter = 0xFFFD;

// What &#128; to &#159; stand for: the windows-1252 characters at those
// bytes; the five bytes that code page leaves empty keep their C1 control.
constexpr std::array<char32_t, 32> kC1Replacements = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsAsciiAlphanumeric(char c) {
    return IsAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int HexDigitValue(char c) {
    if (IsAsciiDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The longest name in the table that the text starts with, or null. The
// names sharing a prefix are one run of the sorted table, so each further
// character narrows the run by two binary searches; a name equal to the
// prefix sorts first in its run.
const NamedReference* LongestNamedReference(std::string_view text) {
    const NamedReference* first = std::begin(kNamedReferences);
    const NamedReference* last = std::end(kNamedReferences);
    const NamedReference* longest = nullptr;
    for (std::size_t depth = 0; depth < text.size() && first != last; ++depth) {
        const char c = text[depth];
        const auto charAt = [depth](const NamedReference& entry) {
            return depth < entry.name.size() ? entry.name[depth] : '\0';
        };
        first = std::partition_point(
            first, last, [&](const NamedReference& entry) { return charAt(entry) < c; });
        last = std::partition_point(
            first, last, [&](const NamedReference& entry) { return charAt(entry) == c; });
        if (first != last && first->name.size() == depth + 1) {
            longest = first;
        }
    }
    return longest;
}

// The code point a numeric reference stands for once read: the number where
// it is a character, a stand-in where it is not.
char32_t NumericReferenceCharacter(std::uint32_t number) {
    if (number == 0 || number > 0x10FFFF || (number >= 0xD800 && number <= 0xDFFF)) {
        return kReplacementCharacter;
    }
    if (number >= 0x80 && number <= 0x9F) {
        return kC1Replacements[number - 0x80];
    }
    return static_cast<char32_t>(number);
}

std::size_t DecodeNumericReference(std::string_view text, std::string& out) {
    // text starts with "&#".
    std::size_t position = 2;
    const bool hex = position < text.size() && (text[position] == 'x' || text[position] == 'X');
    if (hex) {
        ++position;
    }
    const std::size_t digitsStart = position;
    // Saturates just past the last code point, so a long run of digits cannot wrap.
    constexpr std::uint32_t kTooLarge = 0x110000;
    std::uint32_t number = 0;
    for (; position < text.size(); ++position) {
        const int digit = hex ? HexDigitValue(text[position])
                              : (IsAsciiDigit(text[position]) ? text[position] - '0' : -1);
        if (digit < 0) {
            break;
        }
        number =
            std::min(number * (hex ? 16U : 10U) + static_cast<std::uint32_t>(digit), kTooLarge);
    }
    if (position == digitsStart) {
        out.push_back('&');
        return 1;
    }
    if (position < text.size() && text[position] == ';') {
        ++position;
    }
    AppendUtf8(NumericReferenceCharacter(number), out);
    return position;
}

}  // namespace

std::size_t DecodeCharacterReference(std::string_view text, bool inAttribute, std::string& out) {
    if (text.size() >= 2 && text[1] == '#') {
        return DecodeNumericReference(text, out);
    }
    const std::string_view afterAmpersand = text.substr(std::min<std::size_t>(1, text.size()));
    const NamedReference* reference = LongestNamedReference(afterAmpersand);
    if (reference == nullptr) {
        out.push_back('&');
        return 1;
    }
    const std::size_t consumed = 1 + reference->name.size();
    if (inAttribute && reference->name.back() != ';' && consumed < text.size() &&
        (text[consumed] == '=' || IsAsciiAlphanumeric(text[consumed]))) {
        // Kept as written, so that a URL's "&copy=1" stays a query parameter.
        out.append(text.substr(0, consumed));
        return consumed;
    }
    out.append(reference->utf8);
    return consumed;
}

}  // namespace lexoscope::html
