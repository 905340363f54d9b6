#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/codepage.h"

namespace lexoscope {

// Hands every word of one UTF-8 fragment to visit, in order, before the
// character edits: at most its first 4,096 characters, cut at Unicode's word
// boundaries (ICU's root rules) in every script. A word is a segment of
// letters, digits, kana or ideographs, so punctuation never stays on one,
// while "don't" and "l'été" (either apostrophe), "3.14" and "a_b" are one
// word each; Chinese, Japanese and Thai are split by ICU's dictionaries. A
// text of ASCII alone takes a faster way to the same words.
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
// spaceless. Characters are code points, not the letters a reader sees
// (grapheme clusters): a combining mark counts as one, so "é" written as "e"
// and an accent is two. Counting code points needs no rules that change from
// one Unicode version to the next, costs a pass over the bytes at most, and
// keeps a word in or out whatever ICU the program is built with.
bool IsCountedUnicodeWord(std::string_view word);

// The entries of the ignore list at path as UTF-8, the file decoded as a
// page is; none when no file has that name.
std::vector<std::string> ReadUtf8IgnoreList(const std::string& path, const CodePage& codePage);

}  // namespace lexoscope
