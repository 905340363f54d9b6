#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/grouping/word_groups.h"
#include "core/reading/buffers.h"

namespace lexoscope {

// The grouping of WordGrouper for UTF-8 words: lengths and cuts count
// characters, every letter of Unicode is upper-cased by its simple upper
// case (u_toupper), a digit is any decimal digit, and groups of equal count
// are ordered by the same root collation as the code page's, over all of
// Unicode. A word of a script written without spaces (IsSpacelessWord) is
// grouped whatever its length, with its own spelling alone. Same interface
// as the code-page grouping.
class UnicodeGrouping {
  public:
    UnicodeGrouping();
    ~UnicodeGrouping();
    UnicodeGrouping(const UnicodeGrouping&) = delete;
    UnicodeGrouping& operator=(const UnicodeGrouping&) = delete;

    WordGrouper::Added Add(std::string_view word, std::int32_t occurrences);
    void AddToGroup(std::int32_t group, std::int64_t occurrences);
    void AppendRows(ResultTable& table) const;
    std::vector<WordGrouper::ShownGroup> ShownGroups() const;
    std::int32_t GroupOf(std::string_view spelling) const;
    std::int32_t GroupOfWord(std::string_view word) const;
    WordGrouper::ShownGroup GroupAt(std::int32_t index) const;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// StemMatch over characters, for UTF-8 words.
bool UnicodeStemMatch(std::string_view head, std::string_view candidate);

// CompareNoCase over all of Unicode, for UTF-8 texts: the order of the
// groups of equal count.
int CompareUtf8NoCase(std::string_view a, std::string_view b);

// The sort key of that order: keys compare as the texts do.
std::string Utf8SortKey(std::string_view text);

}  // namespace lexoscope
