#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/codepage.h"

namespace lexoscope {

// Hands every word of one UTF-8 fragment to visit, in order, before the
// character edits: at most its first 4,096 characters, trimmed, split at
// spaces (a word before a space needs three characters unless it is a
// spaceless word); then the runs of scripts written without spaces (Han,
// Hiragana, Katakana, Thai, Lao, Khmer, Myanmar) within a word are split into
// words by ICU's word-break rules, their punctuation dropped.
void ForEachUnicodeWordOf(std::string_view fragment,
                          const std::function<void(std::string_view)>& visit);

// Whether a word is written in a script without spaces: every character but
// the combining marks is a letter (or a letter number, as 〇) of Han,
// Hiragana, Katakana, Thai, Lao, Khmer or Myanmar, by its script or its
// script extensions (so the prolonged sound mark counts), and there is at
// least one. Punctuation and digits keep a word out.
// Such a word is counted whatever its length and groups only with its own
// spelling: a beginning that two of them share says nothing of their meaning.
bool IsSpacelessWord(std::string_view word);

// Whether the Unicode reading counts a word: more than three characters, or
// spaceless.
bool IsCountedUnicodeWord(std::string_view word);

// The entries of the ignore list at path as UTF-8, the file decoded as a
// page is; none when no file has that name.
std::vector<std::string> ReadUtf8IgnoreList(const std::string& path, const CodePage& codePage);

}  // namespace lexoscope
