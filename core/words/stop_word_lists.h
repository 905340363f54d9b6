#pragma once

#include <span>
#include <string_view>

namespace lexoscope {

// One built-in list: its language's two-letter code and its words in UTF-8,
// one a line.
struct StopWordList {
    std::string_view language;
    std::string_view words;
};

// Every built-in list, ordered by language code. The build makes their
// source from the data files.
std::span<const StopWordList> BuiltInStopWordLists();

}  // namespace lexoscope
