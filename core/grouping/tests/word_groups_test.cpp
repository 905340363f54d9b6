/*
 * Checks the grouping in layers: the stem rule on single pairs, the head index against a plain
 * scan with that rule, whole tables against hand-written rows and a separate reference, and the
 * full word step from fragments to table. Most cases are written once as code page bytes, and
 * InReading turns them into UTF-8 for the Unicode reading, so both readings must give the same
 * groups. The random tests start from fixed seeds, so a failing round comes back when the same
 * build is run again.
 */
#include "core/grouping/word_groups.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "core/grouping/head_index.h"
#include "core/grouping/unicode_groups.h"
#include "core/reading/page_loading.h"
#include "core/runs/runs.h"
#include "core/text/unicode_text.h"
#include "testing/checked_files_in_order.h"
#include "testing/reference.h"
#include "testing/test_support.h"

namespace lexoscope {
namespace {

using testing::Cp1251;
using testing::Ru;
using testing::TempDir;
using Words = std::vector<std::string>;
using Rows = std::vector<std::string>;

Words SplitTextLinesOf(const std::string& content) {
    return SplitTextLines(content);
}

// ---- Both readings ----

// The cases are written in windows-1251; the Unicode reading takes the same
// words as UTF-8 and must group them alike.
constexpr Reading::Kind kReadings[] = {Reading::Kind::CodePage, Reading::Kind::Unicode};

Reading ReadingOf(Reading::Kind kind) {
    return kind == Reading::Kind::Unicode ? Reading::Unicode(Cp1251())
                                          : Reading::OfCodePage(Cp1251());
}

const char* NameOf(Reading::Kind kind) {
    return kind == Reading::Kind::Unicode ? "Unicode" : "CodePage";
}

// Takes the texts by value, so the caller's case stays in code page bytes and can serve the other
// reading too.
Words InReading(Reading::Kind kind, Words texts) {
    if (kind == Reading::Kind::Unicode) {
        for (std::string& text : texts) {
            text = Cp1251().ToUtf8(text);
        }
    }
    return texts;
}

// The product's table: GroupWords in the classic reading, WordGrouper in
// the Unicode one.
Rows ProductRows(Reading::Kind kind, const Words& words) {
    ResultTable table;
    if (kind == Reading::Kind::CodePage) {
        GroupWords(Cp1251(), words, table);
        return table.RowTexts();
    }
    // Words are added one by one in list order, and that order decides which of them become heads.
    WordGrouper grouper(ReadingOf(kind));
    for (const std::string& word : words) {
        grouper.Add(word);
    }
    grouper.AppendRows(table);
    return table.RowTexts();
}

// The reference for the Unicode reading takes UTF-8 words and no code page, so the words must have
// gone through InReading for the same kind first.
Rows ReferenceRows(Reading::Kind kind, const Words& words) {
    ResultTable table;
    if (kind == Reading::Kind::Unicode) {
        reference::GroupUtf8Words(words, table);
    } else {
        reference::GroupWords(Cp1251(), words, table);
    }
    return table.RowTexts();
}

// ---- StemMatch ----

struct StemCase {
    // Head and candidate are not interchangeable: a digit is allowed in the head but rules out the
    // candidate.
    std::string head;
    std::string candidate;
    bool joins;
};

// GoogleTest picks this up by the argument's type when it describes a case; the words may be
// windows-1251 bytes, so they go through Printable first.
void PrintTo(const StemCase& c, std::ostream* out) {
    *out << testing::Printable(c.head) << " and " << testing::Printable(c.candidate);
}

class StemMatchTest : public ::testing::TestWithParam<StemCase> {};

// Only the code page rule is asked here; the Unicode one is set against the index in
// HeadIndexTest.
TEST_P(StemMatchTest, Decides) {
    EXPECT_EQ(StemMatch(Cp1251(), GetParam().head, GetParam().candidate), GetParam().joins)
        << GetParam().head << " / " << GetParam().candidate;
}

// The pair abcxy and abczz marks the lower limit: whole, neither holds the other; cut by one, ABCX
// and ABCZ still differ; cut by two, only ABC would be left, and three characters are too few to
// compare. With one more shared letter, as in abcdxy and abcdzz, the cut by two leaves ABCD on
// both sides and they join.
INSTANTIATE_TEST_SUITE_P(
    Cases, StemMatchTest,
    ::testing::Values(StemCase{"port", "report", true},  // test 1, either direction
                      StemCase{"report", "port", true}, StemCase{"House", "HOUSE", true},
                      StemCase{"House", "housing", true},   // test 2: HOUS in HOUSIN
                      StemCase{"runner", "running", true},  // test 3: RUNN in RUNNI
                      StemCase{"model", "modem", true},     // test 2: MODE and MODE
                      StemCase{"runner", "runs", false},    // four letters: test 1 only
                      StemCase{"the", "the", false},        // three letters never
                      StemCase{"abcd1", "abcd", true},      // digits in the head are fine
                      StemCase{"abcd", "abcd1", false},     // not in the candidate
                      StemCase{"mp3s", "mp3s", false},
                      StemCase{Ru("Работа"), Ru("РАБОТЫ"), true},   // Cyrillic case folds
                      StemCase{Ru("рабочий"), Ru("работа"), true},  // test 3: РАБО in РАБОЧ
                      StemCase{Ru("рабочий"), Ru("работник"), false},
                      StemCase{"abcdx", "abcdy", true},    // test 2 on five letters
                      StemCase{"abcdxy", "abcdzz", true},  // test 3 on six
                      StemCase{"abcdx", "abcdyz", true},   // test 2: ABCD in ABCDY
                      StemCase{"abcxy", "abczz", false}, StemCase{"one two", "ONE TWO", true},
                      StemCase{"", "", false}));

// ---- Grouping and the table ----

struct GroupCase {
    // Becomes part of the test's name, so it holds only letters, digits and underscores and
    // differs from case to case.
    const char* name;
    Words words;
    // Each row reads text=count, in the order the table lists them.
    Rows rows;
};

void PrintTo(const GroupCase& c, std::ostream* out) {
    *out << c.name;
}

class GroupWordsTest : public ::testing::TestWithParam<std::tuple<GroupCase, Reading::Kind>> {};

TEST_P(GroupWordsTest, FillsTheTable) {
    const auto& [c, kind] = GetParam();
    const Words words = InReading(kind, c.words);
    const Rows rows = ProductRows(kind, words);
    // The product is held to the hand-written rows and then the reference to the product, so a
    // case that passes also vouches for the reference the random tests lean on.
    EXPECT_EQ(rows, InReading(kind, c.rows));
    EXPECT_EQ(rows, ReferenceRows(kind, words)) << "the reference disagrees";
}

// Groups of fewer than three words give no row, which is why runner, with one word, is missing
// from its case. In the last case house is inside HOUSES and so is counted but not listed; the
// first housed is not in the listing text, so it is listed and added to it; the second is found
// there. That makes four words and one listed form.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupWordsTest,
    ::testing::Combine(::testing::Values(
        GroupCase{"ThreeLetterWordsNeverGroup", {"the", "the", "the"}, {}},
        GroupCase{"FourLetterWordsDo", {"data", "data", "data"}, {"data=3"}},
        GroupCase{"DigitWordsNeverJoin", {"mp3s", "mp3s", "mp3s"}, {}},
        GroupCase{"DigitHeadGathers", {"abcd1", "abcd", "abcd"}, {"abcd1=3"}},
        GroupCase{"Containment", {"port", "report", "sport"}, {"port report sport=3"}},
        GroupCase{"TestThree", {"runner", "running", "running"}, {"runner running=3"}},
        GroupCase{"TestTwo", {"model", "modem", "modem"}, {"model modem=3"}},
        GroupCase{"FourLettersOnlyByTestOne", {"runner", "runs", "runs", "runs"}, {"runs=3"}},
        GroupCase{"LatinFormsListedOnce", {"House", "house", "HOUSE"}, {"House=3"}},
        GroupCase{"CyrillicFormsListedEach",
                  {Ru("Работа"), Ru("работа"), Ru("РАБОТА")},
                  {Ru("Работа работа РАБОТА=3")}},
        GroupCase{"CountOfTwoIsHidden", {"word", "word"}, {}},
        GroupCase{"EqualCountsInDescendingOrder",
                  {"apple", "zebra", "apple", "zebra", "apple", "zebra"},
                  {"zebra=3", "apple=3"}},
        GroupCase{"LatinBeforeCyrillicDescending",
                  {"apple", Ru("арбуз"), "apple", Ru("арбуз"), "apple", Ru("арбуз")},
                  {Ru("арбуз=3"), "apple=3"}},
        GroupCase{"MostFrequentFirst",
                  [] {
                      // The counts 105, 12 and 9 tell a numeric order from a textual one: compared
                      // as text, 9 would come first and 105 last.
                      Words words(105, "often");
                      words.insert(words.end(), 12, "sometimes");
                      words.insert(words.end(), 9, "rarely");
                      return words;
                  }(),
                  {"often=105", "sometimes=12", "rarely=9"}},
        GroupCase{"EmptyList", {}, {}}, GroupCase{"OneWord", {"single"}, {}},
        GroupCase{"WordJoinsTheFirstHeadThatMatches",
                  {"report", "sport", "port", "port", "port"},
                  {"report=4"}},  // "sport" heads its own group; "port" is inside "report"
        GroupCase{"AtSignWordsJoinWithTheirBlank",
                  {"mail", " mail", "mail"},
                  {"mail mail=3"}},  // " MAIL" is not inside "MAIL": listed, then trimmed
        GroupCase{"GatheredTextIsSearchedWhole",
                  {"houses", "house", "housed", "housed"},
                  {"houses housed=4"}}),
                       ::testing::ValuesIn(kReadings)),
    [](const auto& testInfo) {
        // Gives names such as TestTwo_Unicode, so that a failure tells the reading as well as the
        // case.
        return std::string(std::get<0>(testInfo.param).name) + "_" +
               NameOf(std::get<1>(testInfo.param));
    });

TEST(GroupWords, LeavesRowsAlreadyInTheTable) {
    ResultTable table;
    table.AppendRow("earlier", "7");
    GroupWords(Cp1251(), {"alpha", "alpha", "alpha"}, table);
    EXPECT_EQ(table.RowTexts(), (Rows{"earlier=7", "alpha=3"}));
}

// ---- The worked example: fragments, ignore list, table ----

TEST(CalculateWords, WorkedExample) {
    TempDir dir;
    const std::string ignore = dir.Write("IgnoreList.txt", "The\r\nand\r\n");
    FragmentList fragments;
    fragments.AppendLines({"House housing at the window", "Windows 2005 window and houses",
                           "windowing WINDOWS housing"});
    ResultTable table;
    CalculateWords(Cp1251(), fragments, table, ignore);
    // The window group counts window twice, Windows, windowing and WINDOWS, which makes five;
    // WINDOWS is not listed again, as its upper-case form is in the listing text already. The
    // other group counts House, housing twice and houses, which makes four. The word "at" is too
    // short to be counted, and 2005 can gather at most one word, too few for a row.
    EXPECT_EQ(table.RowTexts(), (Rows{"window Windows windowing=5", "House housing houses=4"}));
}

// ---- The product agrees with the reference on random word lists ----

// Words built from a small alphabet so that many are substrings of others:
// mixed case Latin and Cyrillic, digits, short and long words, "@" blanks.
Words RandomWords(std::mt19937& random, std::size_t count) {
    // Ru gives one byte per Cyrillic letter here, so picking a single char from this string yields
    // a whole letter.
    const std::string letters = "abcABC" + Ru("абвАБВ") + "e";
    const std::vector<std::string> pieces = {"port",  "re",      "s",        "ing", "1", " ",
                                             "house", Ru("дом"), Ru("ДОМА"), "'",   "-"};
    Words stems;
    for (int i = 0; i < 40; ++i) {
        std::string stem;
        const int length = std::uniform_int_distribution<int>(1, 9)(random);
        for (int j = 0; j < length; ++j) {
            // About one step in four adds a whole piece instead of a letter, which makes shared
            // parts such as port or house frequent among the stems.
            if (random() % 4 == 0) {
                stem += pieces[random() % pieces.size()];
            } else {
                stem += letters[random() % letters.size()];
            }
        }
        stems.push_back(stem);
    }
    stems.push_back(std::string(300, 'a') + "port");
    // Two very long stems reach the index's path for long heads. This last one is also taken for
    // each draw past the end of the list, as the exponential distribution has no upper bound; with
    // a mean of about 6.7, such draws are rare.
    stems.push_back("x" + std::string(4000, 'a'));
    Words words;
    for (std::size_t i = 0; i < count; ++i) {
        // Skewed towards the first stems, as word frequencies are.
        const std::size_t pick = std::min<std::size_t>(
            stems.size() - 1,
            static_cast<std::size_t>(std::exponential_distribution<>(0.15)(random)));
        words.push_back(stems[pick]);
    }
    return words;
}

TEST(GroupWords, AgreesWithTheReferenceOnRandomLists) {
    for (const Reading::Kind kind : kReadings) {
        // Seeded anew for each reading, so both go through the same 200 lists.
        std::mt19937 random(20261216);
        for (int round = 0; round < 200; ++round) {
            const Words words = InReading(kind, RandomWords(random, 1 + random() % 300));
            ASSERT_EQ(ProductRows(kind, words), ReferenceRows(kind, words))
                << NameOf(kind) << " reading, round " << round;
        }
    }
}

// ---- The head index agrees with StemMatch ----

// Upper-case words from a few letters, so that containment under every cut
// is common. The first words all have one length: the index takes in parts
// of a length only once a word asks for that length, and must then catch up
// with the heads before. Each case runs over code page bytes and over code
// points, but for the letters a code page lacks.
struct IndexCase {
    const char* name;
    std::string letters;      // UTF-8
    // Starting with one length lets many heads gather before another length is asked for, so the
    // later words force the index to catch up.
    std::size_t firstLength;  // of the first half of the words
    std::size_t minLength;
    std::size_t maxLength;
    bool codePointsOnly = false;
};

void PrintTo(const IndexCase& c, std::ostream* out) {
    *out << c.name;
}

class HeadIndexTest : public ::testing::TestWithParam<std::tuple<IndexCase, Reading::Kind>> {};

template <typename Char>
std::basic_string<Char> RandomWord(std::mt19937& random, const std::basic_string<Char>& letters,
                                   std::size_t length) {
    std::basic_string<Char> word;
    for (std::size_t i = 0; i < length; ++i) {
        word += letters[random() % letters.size()];
    }
    return word;
}

// The two overloads let the test template below call the stem rule by character type.
bool MatchesHead(const std::string& head, const std::string& word) {
    return StemMatch(Cp1251(), head, word);
}

// The Unicode rule takes UTF-8, while the index works on code points, so both texts are converted
// back for it.
bool MatchesHead(const std::u32string& head, const std::u32string& word) {
    return UnicodeStemMatch(Utf32ToUtf8(head), Utf32ToUtf8(word));
}

// Each word is asked for (when it holds no digit) against the heads so far,
// then becomes a head when nothing matched, or now and then anyway.
template <typename Char>
void ExpectTheFirstHeadThatStemMatchJoins(const IndexCase& c,
                                          const std::basic_string<Char>& letters) {
    std::mt19937 random(42);
    for (int round = 0; round < 20; ++round) {
        HeadIndex<Char> index;
        // The index keeps views of its heads. A deque leaves its elements where they are when it
        // grows at the end; a vector would move them, and the views of short strings, stored
        // inside the string objects, would dangle.
        std::deque<std::basic_string<Char>> heads;
        const std::size_t count = 50 + random() % 250;
        for (std::size_t i = 0; i < count; ++i) {
            // The second half draws its lengths from both limits inclusive: for 4 to 14, that is 4
            // plus a remainder of 0 to 10.
            const std::size_t length =
                i < count / 2 ? c.firstLength
                              : c.minLength + random() % (c.maxLength - c.minLength + 1);
            const std::basic_string<Char> word = RandomWord(random, letters, length);
            std::int32_t expected = stem_rule::kNoHead;
            // FirstMatch asks for a word without digits. A word with one is not searched for; it
            // keeps kNoHead and so becomes a head below.
            if (!form_characters::HoldsDigit<Char>(word)) {
                // Trying the heads in order and stopping at the first match gives the earliest
                // one, which is the answer the index must reach by its tables.
                for (std::size_t h = 0; h < heads.size(); ++h) {
                    if (MatchesHead(heads[h], word)) {
                        expected = static_cast<std::int32_t>(h);
                        break;
                    }
                }
                ASSERT_EQ(index.FirstMatch(word), expected) << "round " << round << ", word " << i;
            }
            // Adding about one matched word in eight as well makes heads that match each other, so
            // a later word often has several to choose from and the earliest must win.
            if (expected == stem_rule::kNoHead || random() % 8 == 0) {
                const auto head = static_cast<std::int32_t>(heads.size());
                // The head's number is its position in the deque, which is what the scan above
                // compares with; the view handed over is of the stored string, not of the local
                // word.
                index.Add(head, heads.emplace_back(word));
            }
        }
    }
}

TEST_P(HeadIndexTest, FindsTheFirstHeadThatStemMatchJoins) {
    const auto& [c, kind] = GetParam();
    if (kind == Reading::Kind::Unicode) {
        // The letters become code points here and code page bytes below, and the type of the
        // result selects the index under test.
        ExpectTheFirstHeadThatStemMatchJoins(c, Utf8ToUtf32(c.letters));
    } else {
        ExpectTheFirstHeadThatStemMatchJoins(c, Ru(c.letters));
    }
}

// Every case over code points, and over bytes but for the letters no code
// page has.
std::vector<std::tuple<IndexCase, Reading::Kind>> InBothReadings(
    const std::vector<IndexCase>& cases) {
    std::vector<std::tuple<IndexCase, Reading::Kind>> params;
    for (const IndexCase& c : cases) {
        // A letter missing from the code page could not be told apart from others after
        // conversion, so such cases run over code points alone.
        if (!c.codePointsOnly) {
            params.emplace_back(c, Reading::Kind::CodePage);
        }
        params.emplace_back(c, Reading::Kind::Unicode);
    }
    return params;
}

// The lengths are chosen around the index's limits. Heads of up to ten characters are indexed by
// parts and longer ones by 4-grams, so a first half of eleven with later words of 8 to 13 falls on
// both sides of that border, and 4 to 40 mixes short words with long heads. Alphabets of two to
// four letters keep matches frequent.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadIndexTest,
    ::testing::ValuesIn(InBothReadings(
        {IndexCase{"TokensOfTenThenAnyLength", "AB", 10, 4, 14},
         IndexCase{"TokensOfFourThenLonger", "ABC", 4, 4, 12},
         IndexCase{"AroundTheLongestIndexedHead", "AB", 11, 8, 13},
         IndexCase{"DigitsInHeads", "AB1", 7, 4, 12}, IndexCase{"ShortWords", "ABC", 5, 4, 7},
         IndexCase{"LongHeads", "AB", 20, 4, 40}, IndexCase{"CyrillicAndLatin", "БЖA", 9, 4, 12},
         // Characters past 16 bits, the last code point, and
         // a digit that is no ASCII one.
         IndexCase{"CodePointsOfEveryWidth", "A\U0001D400Ж\U0010FFFD", 9, 4, 14, true},
         IndexCase{"ArabicIndicDigits", "AЖ\u0663", 7, 4, 12, true}})),
    [](const auto& testInfo) {
        return std::string(std::get<0>(testInfo.param).name) + "_" +
               NameOf(std::get<1>(testInfo.param));
    });

// Lists that begin with many tokens of one length, then words of other
// lengths that nest in them, through the whole grouping.
TEST(GroupWords, AgreesWithTheReferenceWhenTokensOfOneLengthComeFirst) {
    std::mt19937 random(10);
    for (int round = 0; round < 100; ++round) {
        // Gives token lengths from 4 to 12, so some rounds start with heads indexed by parts and
        // others with long ones.
        const std::size_t tokenLength = 4 + random() % 9;
        Words words;
        for (auto i = 20 + random() % 200; i > 0; --i) {
            words.push_back(RandomWord<char>(random, "abAB", tokenLength));
        }
        for (auto i = random() % 200; i > 0; --i) {
            // Lengths run from 1 to 14, so this half also brings words too short to be counted
            // and, through the 1 in the alphabet, words with digits, which can be heads but join
            // none.
            words.push_back(RandomWord<char>(random, "abAB1", 1 + random() % 14));
        }
        for (const Reading::Kind kind : kReadings) {
            // The words are made once outside this loop, so both readings are asked about the same
            // list.
            const Words read = InReading(kind, words);
            ASSERT_EQ(ProductRows(kind, read), ReferenceRows(kind, read))
                << NameOf(kind) << " reading, round " << round;
        }
    }
}

// The whole word step the plain way: split, reference ignore list, edits,
// reference grouping.
Rows ReferenceTable(const std::vector<std::string>& fragments, const Words& ignoreEntries) {
    // Splitting and editing use the product's own functions, so a comparison with this table tests
    // the ignore list and the grouping, not those two steps. The ignore list is applied before the
    // edits, while the words are still as they were split.
    Words words = SplitWords(fragments);
    reference::ApplyIgnoreList(Cp1251(), ignoreEntries, words);
    EditWordCharacters(words);
    ResultTable table;
    reference::GroupWords(Cp1251(), words, table);
    return table.RowTexts();
}

TEST(CalculateWords, AgreesWithTheReferenceOnRandomFragmentsAndIgnoreLists) {
    std::mt19937 random(7);
    TempDir dir;
    for (int round = 0; round < 100; ++round) {
        const Words words = RandomWords(random, 1 + random() % 400);
        Words entries;
        std::string ignoreFile;
        // Up to five entries are drawn from the words themselves, so they do remove something; a
        // repeated entry is possible, and the line ends are mixed to try both kinds within one
        // file.
        for (auto i = random() % 6; i > 0; --i) {
            entries.push_back(words[random() % words.size()]);
            ignoreFile += entries.back() + (random() % 2 ? "\r\n" : "\n");
        }
        const std::string ignore = dir.Write("IgnoreList.txt", ignoreFile);
        FragmentList fragments;
        std::vector<std::string> lines;
        // The inner loop advances i. As n starts at one or more, each line takes at least one word
        // and the outer loop ends.
        for (std::size_t i = 0; i < words.size();) {
            std::string line;
            for (std::size_t n = 1 + random() % 8; n > 0 && i < words.size(); --n, ++i) {
                // A double blank now and then checks that an empty stretch between words is
                // treated alike on both sides.
                line += words[i] + (random() % 5 ? " " : "  ");
            }
            lines.push_back(line);
        }
        fragments.AppendLines(std::vector<std::string>(lines));
        ResultTable product;
        CalculateWords(Cp1251(), fragments, product, ignore);
        // The reference reads the ignore entries from the file's text, not from the words drawn,
        // so both sides start from the same lines.
        ASSERT_EQ(product.RowTexts(),
                  ReferenceTable(fragments.Lines(), SplitTextLinesOf(ignoreFile)))
            << "round " << round;
    }
}

TEST(CalculateWords, AgreesWithTheReferenceOnTheSamplePages) {
    const std::string examples = LEXOSCOPE_EXAMPLES;
    const std::vector<std::string> pages = {examples + "/compost.htm", examples + "/index.html",
                                            examples + "/planting.html"};
    Buffers buffers(Cp1251());
    // The reference below is given no ignore entries, so this path must not bring any in either.
    const RunRequest request{.keywords = true, .ignoreListPath = examples + "/no-ignore-list"};
    std::vector<FileEntry> entries;
    for (const std::string& page : pages) {
        entries.push_back({page, true});
    }
    testing::RunCheckedFilesInOrder(entries, request, {.codePage = Cp1251(), .buffers = buffers});
    // The reference starts from the fragments the run has collected, so this compares the word
    // step and says nothing about how the pages were read.
    EXPECT_EQ(buffers.table.RowTexts(), ReferenceTable(buffers.fragments.Lines(), {}));
    // Two empty tables would agree as well; this makes sure that the pages gave enough rows for
    // the comparison to mean something.
    EXPECT_GT(buffers.table.Count(), 10u);
}

// ---- The group a word belongs to ----

struct WordLookupCase {
    const char* name;
    std::string word;
    std::string head;  // of its group; empty: no group
};

void PrintTo(const WordLookupCase& c, std::ostream* out) {
    *out << c.name;
}

class GroupOfWordTest : public ::testing::TestWithParam<std::tuple<WordLookupCase, Reading::Kind>> {
};

TEST_P(GroupOfWordTest, FindsTheGroupAsTheGroupingWould) {
    const auto& [c, kind] = GetParam();
    WordGrouper grouper(ReadingOf(kind));
    // The order matters: garden takes in Gardens, plan9 comes before plan and so becomes its head,
    // and seed comes last, after the digit words.
    for (const char* word : {"garden", "Gardens", "plan9", "plan", "the", "mp3s", "mp3s", "seed"}) {
        grouper.Add(word);
    }
    const std::int32_t group = grouper.GroupOfWord(c.word);
    // GroupAt is asked only for a group that exists; kNone is turned into the empty head that
    // stands for no group in the cases.
    EXPECT_EQ(group == WordGrouper::kNone ? "" : grouper.GroupAt(group).head, c.head);
}

// In planseed two heads match: PLAN is left of plan9 when cut by one, and SEED lies within the
// word whole. The answer is plan9, as it came first. The word seed2 finds nothing although seed is
// a head, because a new word with a digit cannot join, whereas PLAN9 and mp3s are found as words
// already added.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupOfWordTest,
    ::testing::Combine(
        ::testing::Values(WordLookupCase{"AMemberInAnyLetterCase", "GARDENS", "garden"},
                          WordLookupCase{"ANewWordByTheStemRule", "gardening", "garden"},
                          WordLookupCase{"TheFirstHeadItWouldJoin", "planseed", "plan9"},
                          WordLookupCase{"ADigitHead", "PLAN9", "plan9"},
                          WordLookupCase{"AWordJoinedToADigitHead", "Plan", "plan9"},
                          WordLookupCase{"ADigitHeadSeenAgain", "mp3s", "mp3s"},
                          WordLookupCase{"ANewWordWithADigit", "seed2", ""},
                          WordLookupCase{"AShortWord", "the", ""},
                          WordLookupCase{"ANewWordJoiningNoHead", "zebra", ""}),
        ::testing::ValuesIn(kReadings)),
    [](const auto& testInfo) {
        return std::string(std::get<0>(testInfo.param).name) + "_" +
               NameOf(std::get<1>(testInfo.param));
    });

}  // namespace

// The readings as the test lists show them.
static void PrintTo(Reading::Kind kind, std::ostream* out) {
    *out << NameOf(kind);
}

}  // namespace lexoscope
