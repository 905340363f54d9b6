#include "core/words/unicode_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/unicode_text.h"
#include "core/words/word_breaks.h"

namespace lexoscope {
namespace {

using Words = std::vector<std::string>;

Words WordsOf(std::string_view fragment) {
    Words words;
    ForEachUnicodeWordOf(fragment, [&](std::string_view word) { words.emplace_back(word); });
    return words;
}

std::string Repeated(std::string_view text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

struct SplitCase {
    const char* name;
    std::string fragment;
    Words words;
};

TEST(UnicodeWordsTest, CutsAFragmentAtUnicodesWordBoundaries) {
    for (const SplitCase& c : {
             // One word with either apostrophe; quotation marks come off.
             SplitCase{"Apostrophes",
                       "don't l'été l’été 'quoted' ‘quoted’",
                       {"don't", "l'été", "l’été", "quoted", "quoted"}},
             SplitCase{"Punctuation",
                       "plano; documentação” 《Debian》 «Цитата» (x--y) ¿qué?",
                       {"plano", "documentação", "Debian", "Цитата", "x", "y", "qué"}},
             SplitCase{"Numbers",
                       "3.14 1,000 ٢٠٢٤ 10% v2 ２０２４",
                       {"3.14", "1,000", "٢٠٢٤", "10", "v2", "２０２４"}},
             SplitCase{"Chinese", "我爱北京。", {"我", "爱", "北京"}},
             SplitCase{"Japanese", "東京の大学、カタカナ。", {"東京", "の", "大学", "カタカナ"}},
             SplitCase{"Thai", "ภาษาไทย ภาษา", {"ภาษา", "ไทย", "ภาษา"}},
             SplitCase{
                 "MixedScripts", "Tokyo東京 Москва-2024", {"Tokyo", "東京", "Москва", "2024"}},
             // A combining mark stays on its letter, even after a break.
             SplitCase{"CombiningMarks",
                       "cafe\u0301, na\u0308ive \u0301x",
                       {"cafe\u0301", "na\u0308ive", "x"}},
             SplitCase{"BlanksAndControls",
                       "\t a\tb\r\nc\x1B"
                       "d ",
                       {"a", "b", "c", "d"}},
             // Beyond the first 65,536 code points, and bytes that are no UTF-8.
             SplitCase{"Supplementary", "𠮷野家 a😀b", {"𠮷", "野家", "a", "b"}},
             SplitCase{"Malformed",
                       "ab\xFF"
                       "cd \xE6\x97",
                       {"ab", "cd"}},
             SplitCase{"NoWords", " ... — !? ", {}},
         }) {
        EXPECT_EQ(WordsOf(c.fragment), c.words) << c.name;
    }
}

// Only the first 4,096 characters are read, the last word cut where they
// end, whichever way the words are found.
TEST(UnicodeWordsTest, ReadsTheFirst4096CharactersOfAFragment) {
    for (const std::string& letter : {std::string("a"), std::string("ж")}) {
        const std::string first = Repeated(letter, 4093);
        const Words words = WordsOf(first + " " + Repeated(letter, 10) + " more");
        EXPECT_EQ(words, (Words{first, Repeated(letter, 2)})) << letter;
    }
    // The cut falls between characters, never inside one.
    const Words words = WordsOf(Repeated("a", 4095) + "жж");
    EXPECT_EQ(words, (Words{Repeated("a", 4095) + "ж"}));
}

// Whichever way the words of a fragment are found, they are ICU's.
TEST(UnicodeWordsTest, GivesIcusWordsForAsciiAndOtherFragments) {
    for (const std::string fragment :
         {"U.S.A. e.g. a_b 1,000.5 it's", "U.S.A. e.g. a_b 1,000.5 it’s", "naïve: 1.5 l'été"}) {
        Words icu;
        ForEachIcuWord(fragment, [&](std::string_view word) { icu.emplace_back(word); });
        EXPECT_EQ(WordsOf(fragment), icu) << fragment;
    }
}

struct CountedCase {
    const char* word;
    bool counted;
};

// Lengths are code points: a combining mark counts as a character.
TEST(UnicodeWordsTest, CountsWordsOfMoreThanThreeCharactersOrSpaceless) {
    for (const CountedCase& c : {
             CountedCase{"дома", true},
             CountedCase{"дом", false},
             CountedCase{"don't", true},
             CountedCase{"été", false},
             CountedCase{"e\u0301te\u0301", true},  // five code points
             CountedCase{"の", true},
             CountedCase{"2024", true},
             CountedCase{"３", false},
         }) {
        EXPECT_EQ(IsCountedUnicodeWord(c.word), c.counted) << c.word;
    }
}

}  // namespace
}  // namespace lexoscope
