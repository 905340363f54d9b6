/*
 * Reads and writes the text form of the settings. ParseStoreFile cuts the text into lines, wants
 * the key line first, and hands each value line to ParseQuoted for the name and ParseData for the
 * typed data; one bad line rejects the whole text. FormatStoreFile goes the other way through
 * Quoted and FormatData. The small parsers share a string_view that Consume and ParseQuoted
 * shorten from the front, so what is left in it is the part still to be read.
 */
#include "ui/main/store_file.h"

#include <cstdio>
#include <unordered_set>

namespace lexoscope::ui {

namespace {

// Works on ASCII alone and ignores the locale, so bytes of UTF-8 letters pass unchanged.
char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// Gives -1 for a character that is no hex digit; 'F' becomes 'f' and then 15.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = AsciiLower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Shortens text only on a match, so after a failure the next prefix can be tried on the same text.
// A text shorter than the prefix simply does not match.
bool Consume(std::string_view& text, std::string_view prefix) {
    if (text.substr(0, prefix.size()) != prefix)
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// A quoted text at the start of text; the rest follows it.
std::optional<std::string> ParseQuoted(std::string_view& text) {
    if (!Consume(text, "\""))
        return std::nullopt;
    std::string result;
    while (!text.empty()) {
        const char c = text.front();
        text.remove_prefix(1);
        if (c == '"')
            return result;
        if (c == '\\') {
            // A backslash before any other character is an error, not a literal: "C:\new" is
            // refused and has to be written "C:\\new".
            if (text.empty() || (text.front() != '\\' && text.front() != '"')) {
                return std::nullopt;
            }
            result += text.front();
            text.remove_prefix(1);
        } else {
            result += c;
        }
    }
    // The text ran out before a closing quote.
    return std::nullopt;
}

// Empty text gives empty bytes, and "01,ff" gives two. An empty result marks the first pair, which
// needs no comma before it. Spaces may follow a comma, and a comma at the end fails because no
// pair comes after it.
std::optional<std::string> ParseHexBytes(std::string_view text) {
    std::string bytes;
    while (!text.empty()) {
        if (!bytes.empty()) {
            if (!Consume(text, ","))
                return std::nullopt;
            while (Consume(text, " ")) {
            }
        }
        if (text.size() < 2)
            return std::nullopt;
        const int high = HexDigit(text[0]);
        const int low = HexDigit(text[1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
        text.remove_prefix(2);
    }
    return bytes;
}

// Eight digits fill 32 bits, so maxDigits must not exceed 8 or the high digits would be shifted
// out.
std::optional<std::uint32_t> ParseHexNumber(std::string_view text, std::size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// Lowest byte first whatever the machine's own order: 1 becomes 01 00 00 00.
std::string DwordBytes(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

std::string TextBytes(const std::string& text) {
    return text + '\0';
}

// The data part of a value line: everything after "=".
std::optional<StoredValue> ParseData(std::string_view data) {
    StoredValue value;
    if (Consume(data, "expand:")) {
        value.type = kRegExpandSz;
    } else if (Consume(data, "dword:")) {
        // ParseHexNumber would take fewer digits, so the exact length of 8 is tested here.
        const auto number = data.size() == 8 ? ParseHexNumber(data, 8) : std::nullopt;
        if (!number)
            return std::nullopt;
        value.type = kRegDword;
        value.data = DwordBytes(*number);
        return value;
    } else if (Consume(data, "hex:")) {
        auto bytes = ParseHexBytes(data);
        if (!bytes)
            return std::nullopt;
        value.type = kRegBinary;
        value.data = std::move(*bytes);
        return value;
    } else if (Consume(data, "hex(")) {
        // In "hex(4):01,00" the digits before "):" give type 4 and the rest gives the bytes 01 and
        // 00.
        const auto close = data.find("):");
        if (close == std::string_view::npos)
            return std::nullopt;
        const auto type = ParseHexNumber(data.substr(0, close), 8);
        auto bytes = ParseHexBytes(data.substr(close + 2));
        if (!type || !bytes)
            return std::nullopt;
        value.type = *type;
        value.data = std::move(*bytes);
        return value;
    } else {
        value.type = kRegSz;
    }
    auto text = ParseQuoted(data);
    // ParseQuoted leaves what follows the closing quote in data, and anything left there makes the
    // line bad.
    if (!text || !data.empty())
        return std::nullopt;
    value.data = TextBytes(*text);
    return value;
}

// The carriage return is cut at the end so that files with CRLF line ends read the same.
std::string_view TrimLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    return line;
}

std::string Quoted(std::string_view text) {
    std::string result = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            result += '\\';
        result += c;
    }
    return result + '"';
}

// Text that the quoted form can show: one terminating zero byte, no other
// zero byte and no line break inside.
bool HasQuotableText(const std::string& data) {
    // Empty data has no terminating zero byte, so it cannot be shown as "", which would read back
    // as one zero byte.
    if (data.empty() || data.back() != '\0')
        return false;
    for (std::size_t i = 0; i + 1 < data.size(); ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == '\0' || c == '\n' || c == '\r')
            return false;
    }
    return true;
}

std::string HexBytes(const std::string& data) {
    std::string result;
    char digits[3];
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i > 0)
            result += ',';
        // Without the unsigned cast a byte such as 0xff could be widened as a negative number and
        // print more than two digits.
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(data[i]));
        result += digits;
    }
    return result;
}

// Picks the readable form when it keeps every byte; otherwise the case breaks out to the hex(type)
// form below. A kRegSz holding only the byte 61, with no zero after it, is written as hex(1):61.
std::string FormatData(const StoredValue& value) {
    switch (value.type) {
        case kRegSz:
            if (HasQuotableText(value.data)) {
                return Quoted(std::string_view(value.data).substr(0, value.data.size() - 1));
            }
            break;
        case kRegExpandSz:
            if (HasQuotableText(value.data)) {
                return "expand:" +
                       Quoted(std::string_view(value.data).substr(0, value.data.size() - 1));
            }
            break;
        case kRegDword:
            if (value.data.size() == 4) {
                std::uint32_t number = 0;
                for (std::size_t i = 0; i < 4; ++i) {
                    // Rebuilds the number from the byte order DwordBytes writes; the unsigned cast
                    // keeps a high byte from spreading its sign bit.
                    number |= static_cast<std::uint32_t>(static_cast<unsigned char>(value.data[i]))
                              << (8 * i);
                }
                char digits[9];
                std::snprintf(digits, sizeof digits, "%08x", number);
                return std::string("dword:") + digits;
            }
            break;
        case kRegBinary:
            return "hex:" + HexBytes(value.data);
        default:
            break;
    }
    // The longest prefix, "hex(ffffffff):", takes 14 characters and a zero byte, so 16 are enough.
    char type[16];
    std::snprintf(type, sizeof type, "hex(%x):", value.type);
    return type + HexBytes(value.data);
}

}  // namespace

bool SameValueName(std::string_view a, std::string_view b) {
    // Equal lengths also keep the index into b within range.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

std::optional<std::vector<StoredValue>> ParseStoreFile(std::string_view text,
                                                       std::size_t* badLine) {
    std::vector<StoredValue> values;
    // The names seen so far, lower-cased: one lookup a value keeps long
    // stores linear.
    std::unordered_set<std::string> names;
    bool inKey = false;
    std::size_t lineNumber = 0;
    // Captures by reference, so it reports the line being read at the moment it is called.
    const auto fail = [&] {
        if (badLine != nullptr)
            *badLine = lineNumber;
        return std::nullopt;
    };
    while (!text.empty()) {
        ++lineNumber;
        const auto end = text.find('\n');
        std::string_view line = TrimLine(text.substr(0, end));
        // The last line may lack a line break; then the whole rest is removed, as end + 1 would
        // not be a valid count.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';')
            continue;
        if (!inKey) {
            // Only blank lines and comments may come before the key line. A text made of nothing
            // else gives an empty list, not a failure.
            if (!SameValueName(line, kStoreKeyLine))
                return fail();
            inKey = true;
            continue;
        }
        auto name = ParseQuoted(line);
        if (!name || !Consume(line, "="))
            return fail();
        auto value = ParseData(line);
        if (!value)
            return fail();
        // Folds the name as SameValueName compares it, so "Dir" and "dir" count as one name; the
        // value keeps the spelling of the file.
        std::string folded = *name;
        for (char& c : folded) {
            c = AsciiLower(c);
        }
        if (!names.insert(std::move(folded)).second)
            return fail();
        value->name = std::move(*name);
        values.push_back(std::move(*value));
    }
    return values;
}

// The heading lines start with ";", so ParseStoreFile skips them when the text is read back.
std::string FormatStoreFile(const std::vector<StoredValue>& values) {
    std::string text =
        "; Lexoscope settings. Values: \"text\", expand:\"text\", dword:8 hex digits,\n"
        "; hex:bytes (binary) or hex(type):bytes. In text only \\\\ and \\\" are escapes.\n\n";
    text += kStoreKeyLine;
    text += '\n';
    for (const StoredValue& value : values) {
        text += Quoted(value.name) + "=" + FormatData(value) + "\n";
    }
    return text;
}

}  // namespace lexoscope::ui
