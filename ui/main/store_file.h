#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text form of the settings file: one key with typed values, written in
// the manner of a registry export so that a person can read and edit it:
//
//   [HKEY_CURRENT_USER\SOFTWARE\Stillbrook\Lexoscope]
//   "Dir"="/home/ann/pages"           text
//   "Old"=expand:"$HOME/pages"        expandable text (taken literally)
//   "Language"=dword:00000001         32-bit integer, 8 hex digits
//   "Blob"=hex:01,ff                  binary, bytes in hex, may be empty
//   "Odd"=hex(4):01,00                any type number with raw bytes
//
// In quoted text only \\ and \" are escapes. Blank lines and lines starting
// with ";" are ignored.
namespace lexoscope::ui {

enum ValueType : std::uint32_t {
    kRegNone = 0,
    kRegSz = 1,
    kRegExpandSz = 2,
    kRegBinary = 3,
    kRegDword = 4,
    // Texts, each ended by a zero byte, then one more; written as hex(7).
    kRegMultiSz = 7,
};

struct StoredValue {
    std::string name;
    std::uint32_t type = kRegNone;
    std::string data;  // the raw bytes; text includes its terminating zero byte
};

inline constexpr std::string_view kStoreKeyLine =
    "[HKEY_CURRENT_USER\\SOFTWARE\\Stillbrook\\Lexoscope]";

// The values in file order; nothing when the text is not a well-formed store
// (unknown line, other key, two values of one name, bad data), and then the
// number of the first bad line (from 1) in badLine when given.
std::optional<std::vector<StoredValue>> ParseStoreFile(std::string_view text,
                                                       std::size_t* badLine = nullptr);

std::string FormatStoreFile(const std::vector<StoredValue>& values);

// Value names compare as the registry compares them: ASCII letter case ignored.
bool SameValueName(std::string_view a, std::string_view b);

}  // namespace lexoscope::ui
