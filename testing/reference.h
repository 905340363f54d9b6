#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/reading/buffers.h"
#include "core/text/codepage.h"

// The grouping and the ignore list done the plain way, word against word.
// Slow (quadratic), but obviously right: the product must give the same.
namespace lexoscope::reference {

// Every remaining word is compared with every later one; a word that joins a
// group leaves the list at once.
void GroupWords(const CodePage& codePage, std::vector<std::string> words, ResultTable& table);

// The same walk for UTF-8 words, over characters.
void GroupUtf8Words(std::vector<std::string> words, ResultTable& table);

// For each entry, the list is searched from its first word again after every
// removal.
void ApplyIgnoreList(const CodePage& codePage, const std::vector<std::string>& entries,
                     std::vector<std::string>& words);

// Phrases of a number of words, each fragment's words listed and every run
// of them joined by blanks, compared by whole upper-case texts in an ordered
// map; an ignore entry marks a word when the upper-case forms are equal.
// Rows as "text=count", in table order.
struct PhraseRows {
    std::vector<std::string> rows;
    std::int64_t counted = 0;
    std::int64_t distinct = 0;
};
PhraseRows CountPhrases(const CodePage& codePage, const std::vector<std::string>& fragments,
                        const std::vector<std::string>& ignoreEntries, int words, bool utf8);

}  // namespace lexoscope::reference
