#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/codepage.h"

namespace lexoscope {

// Reads a whole file and cuts it into 8-bit lines at CR, LF or CR LF. A NUL
// byte ends the content; no byte-order mark is recognised.
// Throws Error("Cannot open file \"<full path>\". <reason>").
std::vector<std::string> ReadTextLines(const std::string& path);

// Cuts bytes into lines by the rule of ReadTextLines.
std::vector<std::string> SplitTextLines(std::string_view content);

// Where a NUL byte ends what is read of a file: never; always; or unless the
// file begins with a byte-order mark (UTF-16 text is full of zero bytes, and
// a UTF-8 page is decoded whole).
enum class NulRule { Keep, EndsText, EndsEightBitText };

// Reads a whole file as bytes, with the open error of ReadTextLines; where
// the rule says so, reading stops at the first NUL and the NUL is dropped.
std::string ReadWholeFile(const std::string& path, NulRule nulRule = NulRule::Keep);

// Calls onLine with each line of bytes cut by the rule of ReadTextLines.
template <typename OnLine>
void ForEachTextLine(std::string_view content, OnLine onLine) {
    content = content.substr(0, content.find('\0'));
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = content.size();
        }
        onLine(content.substr(start, end - start));
        start = end;
        if (start < content.size() && content[start] == '\r') {
            ++start;
        }
        if (start < content.size() && content[start] == '\n') {
            ++start;
        }
    }
}

// How a checked-files run decodes a page, by its byte-order mark alone.
enum class PageEncoding { Utf16LittleEndian, Utf16BigEndian, Utf8, EightBit };
PageEncoding DetectByteOrderMark(std::string_view bytes);

// UTF-16 code units of the bytes (an odd last byte is dropped).
std::u16string DecodeUtf16(std::string_view bytes, bool littleEndian);

// Whether one of the first 21 lines holds both "CHARSET" and "UTF", in any case.
bool SniffUtf8Charset(const CodePage& codePage, const std::vector<std::string>& lines);

// The lenient UTF-8 decoding of both runs: 16-bit code units only, overlong
// forms and surrogates accepted, no four-byte sequences. Empty on failure.
std::optional<std::u16string> DecodeUtf8(std::string_view bytes);

// Decodes a line as UTF-8 and narrows it; the empty line when decoding fails.
std::string Utf8LineToCodePage(const CodePage& codePage, std::string_view line);

// Why a path fails the existence test; None: it passes.
enum class ExistenceFailure {
    None,
    Missing,          // no entry of that name (or a link to none)
    Unreadable,       // the entry cannot be looked at: error tells why
    NotRegularFile,   // a folder, FIFO, device or socket
    DatedBefore1980,  // by its modification time, in local time
    DatedAfter2107,
};

struct ExistenceCheck {
    ExistenceFailure failure = ExistenceFailure::None;
    // The system's error number, for Missing and Unreadable.
    int error = 0;
};

// A regular file (after links) whose modification time, in local time, has a
// year from 1980 to 2107 passes. Everything else counts as missing; the
// check tells which rule it failed.
ExistenceCheck CheckExistence(const std::string& path);
bool PassesExistenceTest(const std::string& path);

// A checked entry a run passed over, as the existence test failed it.
struct PassedOverPage {
    std::string path;
    ExistenceCheck check;
};

}  // namespace lexoscope
