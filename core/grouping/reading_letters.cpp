#include "core/grouping/reading_letters.h"

#include "core/text/unicode_text.h"
#include "core/words/unicode_words.h"

namespace lexoscope {

bool UnicodeLetters::IsCounted(std::string_view word) {
    return IsCountedUnicodeWord(word);
}

bool UnicodeLetters::IsSpaceless(std::string_view word) {
    return IsSpacelessWord(word);
}

void UnicodeLetters::Upper(std::string_view word, std::u32string& upper) {
    // Most words of most pages are ASCII: those without decoding, into the
    // scratch form the grouping keeps.
    upper.resize(word.size());
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto byte = static_cast<unsigned char>(word[i]);
        if (byte >= 0x80) {
            upper = Utf8ToUtf32(word);
            UpperUnicodeInPlace(upper);
            return;
        }
        upper[i] = byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte;
    }
}

}  // namespace lexoscope
