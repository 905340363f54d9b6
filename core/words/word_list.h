#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/codepage.h"
#include "core/text/reading.h"
#include "core/text/text.h"
#include "core/text/text_hash.h"

namespace lexoscope {

// The ignore list's file name, looked up in the current folder.
inline constexpr const char* kIgnoreListName = "IgnoreList.txt";

// A word that stands before a space needs more than this many characters.
inline constexpr std::size_t kShortPiece = 2;
// A fragment is read back as at most this many characters.
inline constexpr std::size_t kReadFragmentLength = 4096;

// Hands every word of one fragment to visit, in order, before the
// character edits: at most its first 4,096 characters, trimmed, split at
// spaces.
template <typename Visit>
void ForEachWordOf(std::string_view fragment, Visit visit) {
    std::string_view rest = TrimBlank(fragment.substr(0, kReadFragmentLength));
    if (rest.empty()) {
        return;
    }
    for (std::size_t space = rest.find(' '); space != std::string_view::npos;
         space = rest.find(' ')) {
        const std::string_view piece = rest.substr(0, space);
        if (piece.size() > kShortPiece) {
            visit(TrimBlank(piece));
        }
        rest.remove_prefix(space + 1);
    }
    visit(TrimBlank(rest));
}

// Whether the character edits change a word.
inline bool NeedsCharacterEdits(std::string_view word) {
    return word.find_first_of("\"@") != std::string_view::npos;
}
// Deletes double quotes and turns "@" into a blank.
void EditCharacters(std::string& word);

// The entries of the ignore list at path, in file order; none when no file
// (a folder counts as none) has that name.
std::vector<std::string> ReadIgnoreList(const std::string& path);

// The entries compare by their upper-case forms, so one hash lookup a word
// tells whether any entry removes it.
class IgnoreSet {
  public:
    // The Unicode reading: entries and words are UTF-8, upper-cased over all
    // of Unicode.
    IgnoreSet(Reading reading, const std::vector<std::string>& entries);
    // The code-page reading.
    IgnoreSet(const CodePage& codePage, const std::vector<std::string>& entries)
        : IgnoreSet(Reading::OfCodePage(codePage), entries) {}
    bool Empty() const { return upperEntries_.empty(); }
    // Safe to call from several threads at once.
    bool Contains(std::string_view word) const;

  private:
    Reading reading_;
    TextSet upperEntries_;
};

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

// The same with the words to leave out already read.
void VisitWordList(const std::vector<std::string>& fragments, const IgnoreSet& ignored,
                   const std::function<void(std::string&&)>& visit);

}  // namespace lexoscope
