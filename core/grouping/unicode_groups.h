#pragma once

#include <string>
#include <string_view>

struct UCollator;

// The Unicode reading's stem rule and order of groups, for UTF-8 texts (the
// grouping itself is WordGrouper's, over UnicodeLetters).
namespace lexoscope {

// The order of CodePage::CompareNoCase over all of Unicode: the root
// collation, letter case ignored, hyphen-minus and apostrophe without weight.
class UnicodeCollator {
  public:
    UnicodeCollator();
    ~UnicodeCollator();
    UnicodeCollator(const UnicodeCollator&) = delete;
    UnicodeCollator& operator=(const UnicodeCollator&) = delete;

    // Keys compare as the texts do.
    std::string SortKey(std::string_view utf8) const;

  private:
    UCollator* collator_ = nullptr;
};

// StemMatch over characters, for UTF-8 words.
bool UnicodeStemMatch(std::string_view head, std::string_view candidate);

// CompareNoCase over all of Unicode, for UTF-8 texts: the order of the
// groups of equal count.
int CompareUtf8NoCase(std::string_view a, std::string_view b);

// The sort key of that order: keys compare as the texts do.
std::string Utf8SortKey(std::string_view text);

}  // namespace lexoscope
