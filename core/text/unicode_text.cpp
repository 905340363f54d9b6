/*
 * Counts, cuts, checks, converts and upper-cases UTF-8 text. Only IsValidUtf8 tests its input; the
 * other functions assume well-formed bytes and report no error, so bytes of unknown origin have to
 * pass that check first. Upper-casing decodes to UTF-32, where one element is one code point,
 * changes the elements in place and encodes them again through AppendUtf8. Nothing is kept between
 * calls.
 */
#include "core/text/unicode_text.h"

#include <unicode/uchar.h>

#include <cstdint>
#include <cstring>

namespace lexoscope {

std::size_t Utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text) {
        count += IsUtf8Continuation(byte) ? 0 : 1;
    }
    return count;
}

std::size_t Utf8PrefixBytes(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < text.size(); ++i) {
        // Lead bytes alone advance seen, so the cut falls before a lead byte and never splits a
        // character. With "aéb" (61 C3 A9 62) and count 2, the loop stops at the last byte and
        // returns 3.
        if (!IsUtf8Continuation(text[i]) && seen++ == count) {
            break;
        }
    }
    return i;
}

bool IsValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        // Most pages are mostly ASCII: eight bytes at a time.
        if (i + 8 <= size) {
            std::uint64_t block = 0;
            std::memcpy(&block, p + i, 8);
            // A set high bit marks a non-ASCII byte, whatever the machine's byte order. Such a
            // block falls through to the step for a single character, and the next round tries a
            // block again from there.
            if ((block & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t more = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;  // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            // After E0, a second byte below A0 would be an overlong form. After ED, one above 9F
            // would be a surrogate: ED A0 80 would decode to U+D800.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // The size test must come first, as it keeps this line and the loop below inside the text.
        if (i + more >= size || p[i + 1] < low || p[i + 1] > high) {
            return false;
        }
        for (std::size_t k = 2; k <= more; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) {
                return false;
            }
        }
        i += more + 1;
    }
    return true;
}

std::u32string Utf8ToUtf32(std::string_view text) {
    std::u32string out;
    // The byte count is an upper bound on the code points, so the string never grows while
    // decoding.
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = p[i];
        char32_t c = lead;
        std::size_t more = 0;
        if (lead >= 0xF0) {
            c = lead & 0x07;
            more = 3;
        } else if (lead >= 0xE0) {
            c = lead & 0x0F;
            more = 2;
        } else if (lead >= 0xC0) {
            c = lead & 0x1F;
            more = 1;
        }
        ++i;
        for (; more > 0 && i < text.size(); --more, ++i) {
            // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
            c = (c << 6) | (p[i] & 0x3F);
        }
        out.push_back(c);
    }
    return out;
}

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Utf32ToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text) {
        AppendUtf8(c, out);
    }
    return out;
}

void UpperUnicodeInPlace(std::u32string& text) {
    for (char32_t& c : text) {
        if (c < 0x80) {
            if (c >= U'a' && c <= U'z') {
                c -= U'a' - U'A';
            }
        } else {
            // This ICU mapping is one to one, so "ß" stays as it is rather than becoming "SS". The
            // UTF-8 byte length can still change.
            c = static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
        }
    }
}

std::string UpperUtf8(std::string_view text) {
    std::u32string wide = Utf8ToUtf32(text);
    UpperUnicodeInPlace(wide);
    return Utf32ToUtf8(wide);
}

}  // namespace lexoscope
