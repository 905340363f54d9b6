#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Helpers for the Unicode reading, where every text the run keeps is UTF-8
// and lengths count characters (code points), not bytes.
namespace lexoscope {

inline bool IsUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Characters in well-formed UTF-8.
std::size_t Utf8Length(std::string_view text);

// Whether well-formed UTF-8 holds more than count characters; the byte
// count answers at once for most texts (a character has one to four bytes).
inline bool HasMoreCharactersThan(std::string_view text, std::size_t count) {
    if (text.size() <= count) {
        return false;
    }
    if (text.size() > 4 * count) {
        return true;
    }
    std::size_t characters = 0;
    for (const char byte : text) {
        if (!IsUtf8Continuation(byte) && ++characters > count) {
            return true;
        }
    }
    return false;
}

// The bytes of the first count characters (all of them when there are fewer).
std::size_t Utf8PrefixBytes(std::string_view text, std::size_t count);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Well-formed UTF-8 to code points and back.
std::u32string Utf8ToUtf32(std::string_view text);
void AppendUtf8(char32_t c, std::string& out);
std::string Utf32ToUtf8(std::u32string_view text);

// Simple upper case of every code point, so every character keeps its place.
void UpperUnicodeInPlace(std::u32string& text);
std::string UpperUtf8(std::string_view text);

}  // namespace lexoscope
