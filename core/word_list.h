#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/codepage.h"

namespace lexoscope {

inline constexpr const char* kIgnoreListName = "IgnoreList.txt";

// Splits fragments into words (a word before a space needs three characters).
std::vector<std::string> SplitWords(const std::vector<std::string>& fragments);

// Removes every word equal, letter case ignored, to one of the entries.
void ApplyIgnoreList(const CodePage& codePage, const std::vector<std::string>& entries,
                     std::vector<std::string>& words);

// Deletes double quotes and turns "@" into a blank, word by word.
void EditWordCharacters(std::vector<std::string>& words);

// The whole word list of a run: split, ignore list (read from ignoreListPath
// when a file of that name exists), character edits.
std::vector<std::string> BuildWordList(const CodePage& codePage,
                                       const std::vector<std::string>& fragments,
                                       const std::string& ignoreListPath = kIgnoreListName);

// The same words, handed over one by one in list order instead of being kept.
void VisitWordList(const CodePage& codePage, const std::vector<std::string>& fragments,
                   const std::string& ignoreListPath,
                   const std::function<void(std::string&&)>& visit);

}  // namespace lexoscope
