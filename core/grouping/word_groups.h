#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/reading/buffers.h"
#include "core/text/codepage.h"
#include "core/text/reading.h"

namespace lexoscope {

// Whether the candidate joins the head's group: no digit in the candidate,
// and one word contains the other, whole or with one or two last characters
// cut off, while both keep more than three characters.
bool StemMatch(const CodePage& codePage, std::string_view head, std::string_view candidate);

// The grouping fed word by word. A spelling's group is fixed at its first
// occurrence, so the words may come as (spelling, occurrences) pairs, the
// spellings in order of their first occurrence.
class WordGrouper {
  public:
    // The classic reading of the code page.
    explicit WordGrouper(const CodePage& codePage);
    // The Unicode reading takes UTF-8 words and groups them over characters
    // (UnicodeLetters).
    explicit WordGrouper(const Reading& reading);
    ~WordGrouper();
    WordGrouper(const WordGrouper&) = delete;
    WordGrouper& operator=(const WordGrouper&) = delete;

    // What Add did with a word: the group its occurrences went to (kNone:
    // none), and whether this was its first occurrence.
    struct Added {
        std::int32_t group;
        bool first;
    };
    Added Add(std::string_view word, std::int32_t occurrences = 1);
    // Add, with the word's upper-case form (CodePage::UpperLocale) worked
    // out beforehand, on any thread; the same groups. The Unicode reading
    // works the form out itself.
    Added Add(std::string_view word, std::int32_t occurrences, std::string_view upper);
    // Has the memory that Add of such a word reads fetched ahead, so that the
    // lookups of many words overlap: a run calls it for a page's new words
    // before adding them. Changes nothing.
    void Prefetch(std::string_view word, std::string_view upper) const;
    // More occurrences of spellings seen before, whose group (not kNone) Add
    // has told.
    void AddToGroup(std::int32_t group, std::int64_t occurrences);
    // Orders the groups and appends every group seen three times or more.
    void AppendRows(ResultTable& table) const;

    // For the detailed outputs: the groups AppendRows appends, in its order,
    // and the group each spelling's occurrences went to.
    struct ShownGroup {
        std::int32_t index;
        std::string head;
        std::int32_t count;
    };
    std::vector<ShownGroup> ShownGroups() const;
    static constexpr std::int32_t kNone = -1;  // too short, or holding a digit
    std::int32_t GroupOf(std::string_view spelling) const;
    // The group a word belongs to, compared by its upper-case form as the
    // grouping compares words: the group of that form when it was seen (for
    // a form holding a digit, the group it heads), else the group whose head
    // it would join as a new spelling; kNone when no group would hold it.
    std::int32_t GroupOfWord(std::string_view word) const;
    // Any group, shown or not.
    ShownGroup GroupAt(std::int32_t index) const;

  private:
    // The grouping, written once over the letters of a reading.
    class Grouping;
    template <typename Letters>
    class LetterGrouping;
    std::unique_ptr<Grouping> grouping_;
};

// Folds the words into groups, orders them by count (ties by descending
// CompareNoCase of their texts) and appends every group seen three times or
// more to the table.
void GroupWords(const CodePage& codePage, std::vector<std::string> words, ResultTable& table);

// The word step of a run: BuildWordList, then GroupWords.
void CalculateWords(const CodePage& codePage, const FragmentList& fragments, ResultTable& table,
                    const std::string& ignoreListPath = "IgnoreList.txt");

}  // namespace lexoscope
