#pragma once

#include <functional>
#include <string_view>

namespace lexoscope {

// The two ways of cutting a text at its word boundaries (Unicode's word
// segmentation, ICU's root rules), handing each word, in order, to visit. A
// word is a segment of letters, digits, kana or ideographs; the segments of
// spaces, punctuation and symbols between them are dropped.

// Through ICU's word-break iterator, any UTF-8 text (scripts written without
// spaces split by ICU's dictionaries).
void ForEachIcuWord(std::string_view utf8, const std::function<void(std::string_view)>& visit);

// The same words for a text of ASCII characters alone, without ICU: letters,
// digits and "_" joined, and "." or "'" between two letters, "." "'" ","
// or ";" between two digits, kept inside a word; a lone "_" is no word.
void ForEachAsciiWord(std::string_view ascii, const std::function<void(std::string_view)>& visit);

// Whether every byte of the text is ASCII.
bool IsAscii(std::string_view text);

}  // namespace lexoscope
