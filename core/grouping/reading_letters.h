#pragma once

#include <string>
#include <string_view>

#include "core/grouping/unicode_groups.h"
#include "core/text/codepage.h"
#include "core/words/stem_rule.h"

// The letters of the two readings as the grouping sees them: what a
// character of an upper-case form is, which words are counted, how a word
// is upper-cased and how groups of equal count are ordered. The grouping is
// written once over these.
namespace lexoscope {

// The classic reading: a byte of the code page is a character; letters are
// upper-cased as CodePage::UpperLocale does, and groups of equal count are
// ordered by the code page's collation.
class CodePageLetters {
  public:
    using Char = char;
    // A form the caller worked out beforehand (CodePage::UpperLocale) is
    // used as it is.
    static constexpr bool kTakesGivenForms = true;

    explicit CodePageLetters(const CodePage& codePage) : codePage_(&codePage) {}

    static bool IsCounted(std::string_view word) { return word.size() > stem_rule::kShortWord; }
    static bool IsSpaceless(std::string_view /*word*/) { return false; }
    void Upper(std::string_view word, std::string& upper) const {
        upper.resize(word.size());
        for (std::size_t i = 0; i < word.size(); ++i) {
            upper[i] = static_cast<char>(codePage_->UpperByte(static_cast<unsigned char>(word[i])));
        }
    }
    std::string SortKey(std::string_view text) const { return codePage_->SortKey(text); }

  private:
    const CodePage* codePage_;
};

// The Unicode reading: words are UTF-8 and a code point is a character, so
// lengths and cuts count characters; every letter of Unicode is upper-cased
// by its simple upper case (u_toupper), a digit is any decimal digit, and
// groups of equal count are ordered by the root collation over all of
// Unicode. A word of a script written without spaces (IsSpacelessWord) is
// grouped whatever its length, with its own spelling alone.
class UnicodeLetters {
  public:
    using Char = char32_t;
    static constexpr bool kTakesGivenForms = false;

    static bool IsCounted(std::string_view word);
    static bool IsSpaceless(std::string_view word);
    static void Upper(std::string_view word, std::u32string& upper);
    std::string SortKey(std::string_view text) const { return collator_.SortKey(text); }

  private:
    UnicodeCollator collator_;
};

}  // namespace lexoscope
