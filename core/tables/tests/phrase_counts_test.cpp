/*
 * Checks the counting of phrases of two or three words within text fragments, first over whole
 * lists of fragments and then with the phrases of separate pages added up. A counter is set up
 * with a reading and a phrase length, takes fragments or finished pages, and gives a table of the
 * phrases seen at least three times. The table also carries sums over the phrases it does not
 * show, so the expected numbers can exceed the sum of the rows.
 */
#include "core/tables/phrase_counts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/test_support.h"

namespace lexoscope {
namespace {

using testing::Cp1251;
using Lines = std::vector<std::string>;

struct PhraseCase {
    std::string name;
    int words;
    Lines fragments;
    Lines ignored;
    Lines rows;  // text=count, in table order
    // All counted phrases, including those too rare for a row: two times "word pair" gives no row
    // but 2 here.
    std::int64_t counted;
};

// Most cases repeat a fragment three times, the smallest count that gets a row. Parentheses choose
// the constructor that fills with copies. n must not be negative, as the cast would turn it into a
// huge size.
Lines Times(int n, const std::string& fragment) {
    return Lines(static_cast<std::size_t>(n), fragment);
}

Lines Joined(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

class PhraseCounterTest : public ::testing::TestWithParam<PhraseCase> {};

// Hands over one fragment per call, since the border between two calls is what ends a run of
// words. Rows are compared in order, so the sorting is checked too.
TEST_P(PhraseCounterTest, CountsThePhrasesOfEachFragment) {
    const PhraseCase& test = GetParam();
    const IgnoreSet ignored(Cp1251(), test.ignored);
    PhraseCounter counter(Reading::OfCodePage(Cp1251()), test.words);
    for (const std::string& fragment : test.fragments) {
        counter.AddFragment(fragment, ignored);
    }
    const PhraseTable table = counter.Table();
    Lines rows;
    for (const PhraseRow& row : table.rows) {
        rows.push_back(row.text + "=" + std::to_string(row.count));
    }
    EXPECT_EQ(rows, test.rows);
    EXPECT_EQ(table.counted, test.counted);
    EXPECT_EQ(table.words, test.words);
}

// "the big house the" holds three pairs, but two of them have the ignored word at an end, so three
// repeats count 3 and not 9. In "AfterTheCharacterEdits" the edit turns "e@mail" into the single
// word "e mail", so "mail e mail" is a phrase of two words.
INSTANTIATE_TEST_SUITE_P(
    Phrases, PhraseCounterTest,
    ::testing::Values(
        // Three in fragments; a run across fragments would make five.
        PhraseCase{"NeverAcrossFragments",
                   2,
                   {"red apple", "red", "apple", "red", "apple red apple", "red apple"},
                   {},
                   {"red apple=3"},
                   4},
        PhraseCase{"IgnoredAtTheStartOrEndIsNotCounted",
                   2,
                   Times(3, "the big house the"),
                   {"THE"},
                   {"big house=3"},
                   3},
        PhraseCase{
            "IgnoredAtTheStartOrEndOfThreeWords", 3, Times(3, "the big house the"), {"the"}, {}, 0},
        PhraseCase{
            "IgnoredInsideIsCounted", 3, Times(3, "walk the dog"), {"the"}, {"walk the dog=3"}, 3},
        PhraseCase{"IgnoredInsideSplitsNoPairs", 2, Times(3, "walk the dog"), {"the"}, {}, 0},
        // "at" never was a word: two characters before a space.
        PhraseCase{"TheWordsOfTheWordStepShortOnesIncluded",
                   2,
                   Times(3, "look at the door"),
                   {},
                   {"the door=3", "look the=3"},
                   6},
        PhraseCase{"AfterTheCharacterEdits",
                   2,
                   Times(3, "\"mail\" e@mail box"),
                   {},
                   {"mail e mail=3", "e mail box=3"},
                   6},
        PhraseCase{"OneByUpperCaseShownAsFirstSeen",
                   2,
                   {"Big House", "big house", "BIG HOUSE"},
                   {},
                   {"Big House=3"},
                   3},
        PhraseCase{"SeenTwiceIsNotShown", 2, Times(2, "word pair"), {}, {}, 2},
        PhraseCase{
            "MostFrequentFirstTiesInDescendingOrder",
            2,
            Joined({Times(3, "apple tree"), Times(3, "zebra crossing"), Times(4, "apple pie")}),
            {},
            {"apple pie=4", "zebra crossing=3", "apple tree=3"},
            10},
        PhraseCase{"ThreeWords",
                   3,
                   Times(3, "one two three four"),
                   {},
                   {"two three four=3", "one two three=3"},
                   6}),
    [](const auto& testInfo) { return testInfo.param.name; });

// The page added first decides the spelling shown, so the order of the two Add calls matters. The
// first page has one pair; the second has "green tea" twice and "tea green" once, which makes 3
// for the row and 4 in all.
TEST(PhraseCounterPagesTest, KeepsTheFirstSpellingAndAddsTheCounts) {
    const IgnoreSet none(Cp1251(), {});
    PagePhrases first(Reading::OfCodePage(Cp1251()), 2);
    first.AddFragment("Green Tea", none);
    PagePhrases later(Reading::OfCodePage(Cp1251()), 2);
    later.AddFragment("green tea green tea", none);
    PhraseCounter counter(Reading::OfCodePage(Cp1251()), 2);
    counter.Add(first);
    counter.Add(later);
    const PhraseTable table = counter.Table();
    // Stops the test here if there is no row, as the next lines read rows[0].
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0].text, "Green Tea");
    EXPECT_EQ(table.rows[0].count, 3);
    EXPECT_EQ(table.counted, 4);  // "tea green" too
    EXPECT_EQ(table.distinct, 2);
}

}  // namespace
}  // namespace lexoscope
