/*
 * Decides which bytes may reach a terminal as they are and writes the others as backslash escapes.
 * Walk cuts the input into UTF-8 sequences with Utf8SequenceLength, tests each with IsControl and
 * hands it to one of two callbacks, so that every byte is passed on once and in order. The three
 * text functions differ in their callbacks, and ListedName walks twice.
 */
#include "formats/terminal_text.h"

#include <cstdio>

namespace lexoscope::formats {

std::size_t Utf8SequenceLength(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    // char may be signed, and a lead byte such as 0xC2 would then be negative and pass for ASCII.
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 could only start overlong forms; like stray continuation bytes and 0xF5 and
    // up, they fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Only the second byte has a narrower range: E0 80 would be overlong, and ED A0 80 would
        // be the surrogate U+D800.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 90 starts U+10000, the first code point that needs four bytes, and F4 8F ends at
        // U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

bool IsControl(std::string_view sequence) {
    // The sequence must not be empty, and is taken to be well-formed.
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1) {
        return lead < 0x20 || lead == 0x7F;
    }
    // C2 9F is the last C1 control; C2 A0, the no-break space, is not one.
    return sequence.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(sequence[1]) < 0xA0;
}

namespace {

std::string Escaped(unsigned char byte) {
    switch (byte) {
        case '\a':
            return "\\a";
        case '\b':
            return "\\b";
        case '\t':
            return "\\t";
        case '\n':
            return "\\n";
        case '\v':
            return "\\v";
        case '\f':
            return "\\f";
        case '\r':
            return "\\r";
        case 0x1B:
            return "\\e";
        default:
            break;
    }
    // A backslash, x, two digits and the closing NUL. Always two digits, so a hex digit that
    // follows in the text is not read as part of the escape.
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
    return hex;
}

// Walks text by UTF-8 sequences; each sequence that is not safe to show is
// passed on byte by byte to escape.
template <typename Safe, typename Unsafe>
void Walk(std::string_view text, Safe safe, Unsafe unsafe) {
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) {
            // Only one byte is dropped before trying again, so a broken sequence does not swallow
            // what follows: in E2 82 41 the first two are unsafe and the A is kept.
            unsafe(static_cast<unsigned char>(text[0]));
            text.remove_prefix(1);
            continue;
        }
        const std::string_view sequence = text.substr(0, length);
        if (IsControl(sequence)) {
            // A C1 control goes on as its two bytes, so U+009B is written \xC2\x9B.
            for (char byte : sequence) {
                unsafe(static_cast<unsigned char>(byte));
            }
        } else {
            safe(sequence);
        }
        text.remove_prefix(length);
    }
}

}  // namespace

std::string ListedName(std::string_view name) {
    bool plain = !name.starts_with("$'");
    // This first pass builds nothing; it only finds out whether any byte needs an escape.
    Walk(
        name, [](std::string_view) {}, [&](unsigned char) { plain = false; });
    if (plain) {
        return std::string(name);
    }
    std::string quoted = "$'";
    Walk(
        name,
        [&](std::string_view sequence) {
            // Inside $'...' these two have a meaning of their own: the name it's, followed by a
            // line break, becomes $'it\'s\n'.
            if (sequence == "\\" || sequence == "'") {
                quoted += '\\';
            }
            quoted += sequence;
        },
        [&](unsigned char byte) { quoted += Escaped(byte); });
    return quoted + "'";
}

std::string EscapedMessage(std::string_view message) {
    std::string text;
    Walk(
        message, [&](std::string_view sequence) { text += sequence; },
        [&](unsigned char byte) { text += Escaped(byte); });
    return text;
}

std::string TerminalText(std::string_view text) {
    std::string shown;
    Walk(
        text, [&](std::string_view sequence) { shown += sequence; },
        [&](unsigned char byte) {
            if (byte == '\t') {
                shown += '\t';
            } else {
                shown += Escaped(byte);
            }
        });
    return shown;
}

}  // namespace lexoscope::formats
