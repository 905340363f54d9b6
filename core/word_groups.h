#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/buffers.h"
#include "core/codepage.h"

namespace lexoscope {

class UnicodeGrouping;

// Whether the candidate joins the head's group: no digit in the candidate,
// and one word contains the other, whole or with one or two last characters
// cut off, while both keep more than three characters.
bool StemMatch(const CodePage& codePage, std::string_view head, std::string_view candidate);

// The grouping fed word by word. A spelling's group is fixed at its first
// occurrence, so the words may come as (spelling, occurrences) pairs, the
// spellings in order of their first occurrence.
class WordGrouper {
  public:
    explicit WordGrouper(const CodePage& codePage);
    // utf8: the words are UTF-8 and grouped over characters (UnicodeGrouping).
    WordGrouper(const CodePage& codePage, bool utf8);
    ~WordGrouper();
    WordGrouper(const WordGrouper&) = delete;
    WordGrouper& operator=(const WordGrouper&) = delete;

    void Add(std::string_view word, std::int32_t occurrences = 1);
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

  private:
    class Grouping;
    std::unique_ptr<Grouping> grouping_;
    std::unique_ptr<UnicodeGrouping> unicodeGrouping_;
};

// Folds the words into groups, orders them by count (ties by descending
// CompareNoCase of their texts) and appends every group seen three times or
// more to the table.
void GroupWords(const CodePage& codePage, std::vector<std::string> words, ResultTable& table);

// The word step of a run: BuildWordList, then GroupWords.
void CalculateWords(const CodePage& codePage, const FragmentList& fragments, ResultTable& table,
                    const std::string& ignoreListPath = "IgnoreList.txt");

}  // namespace lexoscope
