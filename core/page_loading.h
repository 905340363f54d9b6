#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/codepage.h"

namespace lexoscope {

// Reads a whole file and cuts it into 8-bit lines at CR, LF or CR LF. A NUL
// byte ends the content; no byte-order mark is recognised.
// Throws Error("Cannot open file \"<full path>\". <reason>").
std::vector<std::string> ReadTextLines(const std::string& path);

// Cuts bytes into lines by the rule of ReadTextLines.
std::vector<std::string> SplitTextLines(std::string_view content);

// Reads a whole file as bytes, with the open error of ReadTextLines.
std::string ReadWholeFile(const std::string& path);

// Whether one of the first 21 lines holds both "CHARSET" and "UTF", in any case.
bool SniffUtf8Charset(const CodePage& codePage, const std::vector<std::string>& lines);

// The lenient UTF-8 decoding of both runs: 16-bit code units only, overlong
// forms and surrogates accepted, no four-byte sequences. Empty on failure.
std::optional<std::u16string> DecodeUtf8(std::string_view bytes);

// Decodes a line as UTF-8 and narrows it; the empty line when decoding fails.
std::string Utf8LineToCodePage(const CodePage& codePage, std::string_view line);

// A regular file (after links) whose modification time, in local time, has a
// year from 1980 to 2107. Everything else counts as missing.
bool PassesExistenceTest(const std::string& path);

// The absolute form of a path as error messages show it.
std::string FullPath(const std::string& path);

}  // namespace lexoscope
