/*
 * Holds the hand-written ASCII word splitter against ICU's iterator, first on fixed cases with
 * known words, then on random texts where ICU's own answer is the expectation. Both splitters hand
 * out views through a callback, so two helpers copy them into vectors that compare as a whole. The
 * last test covers the check that decides which splitter a fragment goes to.
 */
#include "core/words/word_breaks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace lexoscope {
namespace {

using Words = std::vector<std::string>;

Words IcuWordsOf(std::string_view text) {
    Words words;
    ForEachIcuWord(text, [&](std::string_view word) { words.emplace_back(word); });
    return words;
}

Words AsciiWordsOf(std::string_view text) {
    Words words;
    ForEachAsciiWord(text, [&](std::string_view word) { words.emplace_back(word); });
    return words;
}

struct AsciiCase {
    std::string text;
    Words words;  // as ICU gives them
};

// The ASCII way against ICU on the cases where the rules look past one
// character; the expected words pin what both give.
TEST(WordBreaksTest, TheAsciiWayGivesIcusWordsOnTheTrickyCases) {
    for (const AsciiCase& c : {
             // The last full stop of each is dropped, as a mark joins only when a letter follows
             // it at once: after "e.g" comes "." and then a space.
             AsciiCase{"e.g. i.e.", {"e.g", "i.e"}},
             AsciiCase{"one@two.org @ a@ x@1", {"one@two.org", "@", "a@", "x@1"}},
             AsciiCase{"3.14 1,000 1;2 1'2 1:2", {"3.14", "1,000", "1;2", "1'2", "1", "2"}},
             AsciiCase{"a:b a;b a,b", {"a", "b", "a", "b", "a", "b"}},
             AsciiCase{"don't 'quoted' ab' 'ab", {"don't", "quoted", "ab", "ab"}},
             AsciiCase{"a_b _ __ _a a_ a_1 _._", {"a_b", "__", "_a", "a_", "a_1"}},
             AsciiCase{"x--y a..b a''b", {"x", "y", "a", "b", "a", "b"}},
             AsciiCase{"foo.bar. U.S.A. a.b.c", {"foo.bar", "U.S.A", "a.b.c"}},
             AsciiCase{"a\tb\t\tc  d \r\n e", {"a", "b", "c", "d", "e"}},
             AsciiCase{"abc123 123abc a1.2 1.a a.1 x1,2 a,1",
                       {"abc123", "123abc", "a1.2", "1", "a", "a", "1", "x1,2", "a", "1"}},
             AsciiCase{"a_.b a._b a\"b $5 #tag @x",
                       {"a_", "b", "a", "_b", "a", "b", "5", "tag", "@x"}},
             AsciiCase{".a. ,1, '", {"a", "1"}},
             AsciiCase{"", {}},
         }) {
        // Both ways face the same list, so a failure here alone points at ICU's rules and a
        // failure below alone at the ASCII way.
        EXPECT_EQ(IcuWordsOf(c.text), c.words) << c.text;
        EXPECT_EQ(AsciiWordsOf(c.text), c.words) << c.text;
    }
}

// Over a small alphabet, where the marks between letters and digits meet
// often, then over every ASCII character.
TEST(WordBreaksTest, TheAsciiWayGivesIcusWordsOnRandomTexts) {
    std::string everyCharacter;
    for (int c = 0; c < 0x80; ++c) {
        everyCharacter += static_cast<char>(c);
    }
    // The fixed seed gives the same texts on each run, so a failing round can be repeated.
    std::mt19937 random(29);
    for (int round = 0; round < 8000; ++round) {
        const std::string alphabet = round < 5000 ? "abZ019.,:;'_-\"@ \t" : everyCharacter;
        std::string text;
        // Lengths run from 0 to 23, so empty texts come up too.
        const std::size_t length = random() % 24;
        for (std::size_t i = 0; i < length; ++i) {
            text += alphabet[random() % alphabet.size()];
        }
        ASSERT_EQ(AsciiWordsOf(text), IcuWordsOf(text)) << "\"" << text << "\"";
    }
}

TEST(WordBreaksTest, TellsAsciiTexts) {
    EXPECT_TRUE(IsAscii(""));
    // These 36 bytes fill four blocks of eight and leave four, so the last byte is tested by the
    // loop over single bytes. 0x7F is the highest ASCII value and 0x80 the first beyond it.
    EXPECT_TRUE(IsAscii("plain text of more than eight bytes\x7F"));
    EXPECT_FALSE(IsAscii("plain text of more than eight bytes\x80"));
    EXPECT_FALSE(IsAscii("caf\xC3\xA9"));
    EXPECT_FALSE(IsAscii("\xC3\xA9 and then plain text"));
}

}  // namespace
}  // namespace lexoscope
