/*
 * Turns the text fragments of a run into its word list. VisitWordList reads the ignore list once,
 * cuts each fragment at its spaces, drops the pieces that are on the list and hands on the others
 * with their characters edited; BuildWordList collects what it hands on. SplitWords,
 * ApplyIgnoreList and EditWordCharacters do the same steps over whole vectors and give the same
 * words when called in that order.
 */
#include "core/word_list.h"

#include <sys/stat.h>

#include <algorithm>
#include <unordered_set>

#include "core/buffers.h"
#include "core/page_loading.h"
#include "core/regular_file.h"
#include "core/text.h"

namespace lexoscope {

namespace {

// A word that stands before a space needs more than this many characters.
constexpr std::size_t kShortPiece = 2;

// Any failure of stat counts as no list, and so does a directory of that name; VisitWordList then
// goes on without entries.
bool IgnoreListExists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

// Calls visit with views into fragment, valid only as long as its text is. The last word skips the
// length test: "ab cd" drops "ab" but visits "cd".
template <typename Visit>
void SplitFragment(std::string_view fragment, Visit visit) {
    std::string_view rest = TrimBlank(fragment.substr(0, Page2List::kMaxReadBack));
    if (rest.empty()) {
        return;
    }
    for (std::size_t space = rest.find(' '); space != std::string_view::npos;
         space = rest.find(' ')) {
        const std::string_view piece = rest.substr(0, space);
        // The size is taken before double quotes are deleted, so ab within quotes counts four
        // characters and passes. The test also drops the empty piece between two spaces in a row.
        if (piece.size() > kShortPiece) {
            visit(TrimBlank(piece));
        }
        rest.remove_prefix(space + 1);
    }
    visit(TrimBlank(rest));
}

// A word made only of double quotes ends up empty and still stays in the list.
void EditCharacters(std::string& word) {
    std::erase(word, '"');
    std::replace(word.begin(), word.end(), '@', ' ');
}

// Entries compare by their upper-case forms, so one hash lookup a word
// removes every occurrence of every entry.
class IgnoreSet {
  public:
    IgnoreSet(const CodePage& codePage, const std::vector<std::string>& entries)
        : codePage_(codePage) {
        for (const std::string& entry : entries) {
            upperEntries_.insert(codePage.UpperLocale(entry));
        }
    }
    bool Contains(std::string_view word) const {
        // The first test spares upper-casing every word when there are no entries.
        return !upperEntries_.empty() && upperEntries_.contains(codePage_.UpperLocale(word));
    }

  private:
    // Kept by reference, so the code page must outlive the set.
    const CodePage& codePage_;
    std::unordered_set<std::string> upperEntries_;
};

}  // namespace

std::vector<std::string> SplitWords(const std::vector<std::string>& fragments) {
    std::vector<std::string> words;
    for (const std::string& fragment : fragments) {
        SplitFragment(fragment, [&](std::string_view word) { words.emplace_back(word); });
    }
    return words;
}

void ApplyIgnoreList(const CodePage& codePage, const std::vector<std::string>& entries,
                     std::vector<std::string>& words) {
    const IgnoreSet ignored(codePage, entries);
    std::erase_if(words, [&](const std::string& word) { return ignored.Contains(word); });
}

void EditWordCharacters(std::vector<std::string>& words) {
    for (std::string& word : words) {
        EditCharacters(word);
    }
}

void VisitWordList(const CodePage& codePage, const std::vector<std::string>& fragments,
                   const std::string& ignoreListPath,
                   const std::function<void(std::string&&)>& visit) {
    std::vector<std::string> entries;
    if (IgnoreListExists(ignoreListPath)) {
        entries = SplitTextLines(ReadRegularFile(ignoreListPath));
    }
    const IgnoreSet ignored(codePage, entries);
    // The ignore list sees each word before its double quotes and "@" signs
    // are edited.
    for (const std::string& fragment : fragments) {
        SplitFragment(fragment, [&](std::string_view piece) {
            if (!ignored.Contains(piece)) {
                // The piece is a view into the fragment, so the edits need a copy of their own.
                std::string word(piece);
                EditCharacters(word);
                visit(std::move(word));
            }
        });
    }
}

std::vector<std::string> BuildWordList(const CodePage& codePage,
                                       const std::vector<std::string>& fragments,
                                       const std::string& ignoreListPath) {
    std::vector<std::string> words;
    VisitWordList(codePage, fragments, ignoreListPath,
                  [&](std::string&& word) { words.push_back(std::move(word)); });
    return words;
}

}  // namespace lexoscope
