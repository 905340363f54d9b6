// The phrase table of whole runs: the single-file run and the checked-files
// run on one and on two threads give the table of the plain count, in the
// code page and in the Unicode reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/runs/checked_run.h"
#include "core/runs/runs.h"
#include "core/tables/group_details.h"
#include "core/tables/phrase_counts.h"
#include "testing/reference.h"
#include "testing/run_support.h"
#include "testing/test_support.h"

namespace lexoscope {
namespace {

using testing::Cp1251;
using testing::OfEntries;
using testing::OfFile;
using testing::Ru;
using testing::TempDir;
using Lines = std::vector<std::string>;

// The defaulted comparison takes in the order of the rows as well as both totals, so two tables
// with the same phrases in another order are unequal.
struct Phrases {
    Lines rows;
    std::int64_t counted = 0;
    std::int64_t distinct = 0;
    bool operator==(const Phrases&) const = default;
};

void PrintTo(const Phrases& phrases, std::ostream* out) {
    *out << ::testing::PrintToString(phrases.rows) << " of " << phrases.counted << " ("
         << phrases.distinct << " distinct)";
}

// Turns the table of a run into the form the plain count uses, so that the two can be compared
// directly. A missing table is reported as a failure and gives empty phrases; ADD_FAILURE is used
// because the fatal assertions need a function that returns void.
Phrases PhrasesOf(const GroupDetails& details) {
    Phrases phrases;
    if (!details.Phrases()) {
        ADD_FAILURE() << "no phrase table";
        return phrases;
    }
    for (const PhraseRow& row : details.Phrases()->rows) {
        phrases.rows.push_back(row.text + "=" + std::to_string(row.count));
    }
    phrases.counted = details.Phrases()->counted;
    phrases.distinct = details.Phrases()->distinct;
    return phrases;
}

// The fragments come from the run under test, so a comparison with this checks how phrases are
// counted and not how the page was read.
Phrases Reference(const Lines& fragments, const Lines& ignored, int words, bool unicode) {
    const reference::PhraseRows plain =
        reference::CountPhrases(Cp1251(), fragments, ignored, words, unicode);
    return {plain.rows, plain.counted, plain.distinct};
}

class PhraseRunTest : public ::testing::Test {
  protected:
    // The ignore list path is fixed here, so a test that wants ignored words calls WriteIgnoreList
    // before it starts a run; otherwise the path names a file that was not written.
    RunRequest Settings(bool unicode, int words) const {
        return {.readingKind = unicode ? Reading::Kind::Unicode : Reading::Kind::CodePage,
                .keywords = true,
                .ignoreListPath = dir_.Path() + "/IgnoreList.txt",
                .phrases = words,
                .details = true};
    }

    // The ignore list as the run reads it: UTF-8 with its mark, or code page
    // bytes.
    void WriteIgnoreList(const Lines& entries, bool unicode) const {
        // Entries are written as they come. For the code page reading the caller must already have
        // them in code page bytes, as the generated test does with Ru.
        std::string text = unicode ? "\xEF\xBB\xBF" : "";
        for (const std::string& entry : entries) {
            text += entry + "\r\n";
        }
        dir_.Write("IgnoreList.txt", text);
    }

    // The phrases of the pages by the checked-files run, and the fragments it
    // read them from.
    Phrases CheckedRun(const Lines& pages, bool unicode, int words, unsigned threads,
                       Lines* fragments = nullptr, int dropRepeatedShare = 0) const {
        GroupDetails details;
        Buffers buffers(Cp1251());
        std::vector<FileEntry> entries;
        for (const std::string& page : pages) {
            entries.push_back({page, true});
        }
        CheckedRunOptions options;
        // Keeping the fragments is asked for just when the caller passes a place for them, and
        // they are read from the buffers under the same condition.
        options.keepFragments = fragments != nullptr;
        RunRequest request = OfEntries(Settings(unicode, words), entries);
        request.threads = threads;
        request.dropRepeatedShare = dropRepeatedShare;
        EXPECT_EQ(RunCheckedPages(request, {Cp1251(), buffers, &details}, options),
                  RunOutcome::Finished);
        if (fragments != nullptr) {
            *fragments = buffers.fragments.Lines();
        }
        return PhrasesOf(details);
    }

    // Takes no options for the fragments: they are read straight from the buffers after the run.
    // The caller's lines are replaced, not added to.
    Phrases SingleFileRun(const std::string& page, bool unicode, int words,
                          Lines* fragments = nullptr) const {
        GroupDetails details;
        Buffers buffers(Cp1251());
        RunSingleFile(OfFile(Settings(unicode, words), page), {Cp1251(), buffers, &details});
        if (fragments != nullptr) {
            *fragments = buffers.fragments.Lines();
        }
        return PhrasesOf(details);
    }

    TempDir dir_;
};

// ---- The Unicode reading: its words, its upper case, its order ----

struct UnicodePhraseCase {
    const char* name;
    int words;
    std::string body;  // UTF-8
    Lines ignored;
    Lines rows;
    // Counts also the phrases met too seldom to have a row, so it can be larger than the sum of
    // the rows.
    std::int64_t counted;
};

class UnicodePhraseTest : public PhraseRunTest,
                          public ::testing::WithParamInterface<UnicodePhraseCase> {};

// The page declares utf-8 and the ignore list is written with its mark, even when it has no
// entries. The same rows and total are expected from the single-file run and from the checked run
// on one and two threads.
TEST_P(UnicodePhraseTest, EveryRunCountsThePhrasesOfTheUnicodeReading) {
    const UnicodePhraseCase& test = GetParam();
    WriteIgnoreList(test.ignored, true);
    const std::string page =
        dir_.Write("page.htm", "<html><head><meta charset=\"utf-8\"></head><body>\n" + test.body +
                                   "</body></html>\n");
    const auto expectRows = [&](const Phrases& phrases) {
        EXPECT_EQ(phrases.rows, test.rows);
        EXPECT_EQ(phrases.counted, test.counted);
    };
    {
        SCOPED_TRACE("single file");
        expectRows(SingleFileRun(page, true, test.words));
    }
    for (const unsigned threads : {1u, 2u}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        expectRows(CheckedRun({page}, true, test.words, threads));
    }
}

// In the first case "Зелёный чай зелёный ЧАЙ" holds three pairs and the second paragraph one, so 4
// are counted; "чай зелёный" is met once and has no row. The nine Japanese words make 8 pairs
// across the full stops: two rows of 3, and "文章 日本語" twice, which is too few for a row. With "или"
// ignored, each pair of "Чай ИЛИ кофе" begins or ends with it, so 0 are counted, while the
// three-word phrase has it inside and counts once per paragraph.
INSTANTIATE_TEST_SUITE_P(
    Unicode, UnicodePhraseTest,
    ::testing::Values(
        // Cyrillic is upper-cased in UTF-8 as the code page would; the first
        // spelling is shown.
        UnicodePhraseCase{"CyrillicCaseFolds",
                          2,
                          "<p>Зелёный чай зелёный ЧАЙ</p>\n<p>ЗЕЛЁНЫЙ Чай</p>\n",
                          {},
                          {"Зелёный чай=3"},
                          4},
        // Written without spaces: the words of ICU's breaks, joined by blanks.
        UnicodePhraseCase{"Japanese",
                          2,
                          "<p>日本語の文章。日本語の文章。日本語の文章。</p>\n",
                          {},
                          {"日本語 の=3", "の 文章=3"},
                          8},
        UnicodePhraseCase{"IgnoredFirstOrLastWordIsNotCounted",
                          2,
                          "<p>Чай ИЛИ кофе</p>\n<p>чай или кофе</p>\n<p>ЧАЙ или КОФЕ</p>\n",
                          {"или"},
                          {},
                          0},
        UnicodePhraseCase{"IgnoredInsideIsCounted",
                          3,
                          "<p>Чай ИЛИ кофе</p>\n<p>чай или кофе</p>\n<p>ЧАЙ или КОФЕ</p>\n",
                          {"или"},
                          {"Чай ИЛИ кофе=3"},
                          3}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---- Generated pages against the plain count ----

// Words that differ in letter case, short ones, ignored ones and ones the
// edits change ("e@mail" leaves a blank inside a word), so that phrases meet
// again in other spellings.
std::string RandomWord(std::mt19937& random, bool unicode) {
    static const Lines common = {"tea", "Tea", "TEA",  "green",  "Green",  "black",   "the",
                                 "a",   "at",  "mail", "e@mail", "mail@e", "\"tea\"", "cup"};
    static const Lines cyrillic = {"чай", "Чай", "ЧАЙ", "зелёный", "ЗЕЛЁНЫЙ", "и"};
    static const Lines japanese = {"日本語の文章。", "日本語", "文章"};
    // Picks 0 to 5 give a common word and 6 to 9 a Cyrillic one; in the Unicode reading 9 gives a
    // Japanese one instead. The code page reading never gets Japanese.
    const std::size_t pick = random() % 10;
    if (pick < 6) {
        return common[random() % common.size()];
    }
    const std::string word = cyrillic[random() % cyrillic.size()];
    if (!unicode) {
        return Ru(word);
    }
    return pick < 9 ? word : japanese[random() % japanese.size()];
}

std::string RandomPage(std::mt19937& random, bool unicode) {
    std::string page =
        unicode ? "<html><head><meta charset=\"utf-8\"></head><body>\n" : "<html><body>\n";
    for (std::size_t p = 1 + random() % 20; p > 0; --p) {
        // The opening here and the ending below are drawn separately, so a paragraph can end like
        // an attribute and an alt text can stay open past its line. The quoted "tea" can also end
        // an alt text early. Such pages are fine for the comparison, because the reference counts
        // whatever fragments the run itself read.
        page += random() % 4 == 0 ? "<img src=\"a.png\" alt=\"" : "<p>";
        for (std::size_t w = 1 + random() % 8; w > 0; --w) {
            page += RandomWord(random, unicode) + (random() % 5 == 0 ? "  " : " ");
        }
        page += random() % 4 == 0 ? "\">\n" : "</p>\n";
    }
    return page + "</body></html>\n";
}

// The ignored words are in upper case while the pages mostly hold them in lower case, so matching
// has to disregard case. The same list goes to the file and to the reference; if the two differed,
// the counts would too.
TEST_F(PhraseRunTest, EveryRunAgreesWithThePlainCountOnGeneratedPages) {
    // A fixed seed, so that a failure comes back when the same build is run again.
    std::mt19937 random(20261216);
    int shown = 0;  // rows compared: the pages must make phrases to compare
    for (const bool unicode : {false, true}) {
        const Lines ignored = {"THE", unicode ? "И" : Ru("И")};
        WriteIgnoreList(ignored, unicode);
        for (int round = 0; round < 6; ++round) {
            Lines pages;
            for (int i = 0; i < 5; ++i) {
                // The five file names are used again in each round, so the runs of a round have to
                // be done before the next pages are written.
                pages.push_back(
                    dir_.Write("page" + std::to_string(i) + ".htm", RandomPage(random, unicode)));
            }
            for (const int words : {2, 3}) {
                SCOPED_TRACE(std::string(unicode ? "unicode" : "code page") + ", round " +
                             std::to_string(round) + ", " + std::to_string(words) + " words");
                Lines fragments;
                const Phrases single = SingleFileRun(pages[0], unicode, words, &fragments);
                EXPECT_EQ(single, Reference(fragments, ignored, words, unicode));
                shown += static_cast<int>(single.rows.size());
                for (const unsigned threads : {1u, 2u}) {
                    // Each run overwrites the fragments, so the reference on the next line has to
                    // be computed right after the run it is compared with.
                    const Phrases checked = CheckedRun(pages, unicode, words, threads, &fragments);
                    EXPECT_EQ(checked, Reference(fragments, ignored, words, unicode))
                        << threads << " threads";
                    shown += static_cast<int>(checked.rows.size());
                }
            }
        }
    }
    // Two empty tables would agree as well. Two readings, six rounds, two phrase lengths and three
    // runs make 72 comparisons, so more than 100 rows means over one row for each on average.
    EXPECT_GT(shown, 100);
}

// ---- Page furniture left out ----

const char* const kMenu = "<ul><li>Home</li><li>Gardens</li><li>Contact</li></ul>\n";
const char* const kFooter = "<p>Copyright Gardening Club, gardens since 1990</p>\n";

struct FurnitureCase {
    const char* name;
    // The footer goes on pages with an index below this: 2 puts it on pages 0 and 1 and leaves
    // page 2 without.
    int footerOn;  // of three pages, the first ones
    bool footerLeftOut;
};

class FurniturePhraseTest : public PhraseRunTest,
                            public ::testing::WithParamInterface<FurnitureCase> {};

// The phrases of a site with its furniture left out are those of the same
// site written without it.
TEST_P(FurniturePhraseTest, APhraseOfFurnitureIsNotCounted) {
    const FurnitureCase& test = GetParam();
    Lines pages;
    Lines barePages;
    for (int i = 0; i < 3; ++i) {
        // The page number makes these paragraphs differ from page to page, so they are not
        // repeated text themselves. Phrases inside them, such as "Tomatoes like", still recur and
        // fill the table.
        const std::string own = "<p>Tomatoes like warm gardens, tomatoes like water " +
                                std::to_string(i) + "</p>\n<p>Roses and rosehips, page " +
                                std::to_string(i) + "</p>\n";
        const std::string footer = i < test.footerOn ? kFooter : "";
        pages.push_back(
            dir_.Write(std::to_string(i) + ".html",
                       "<html><body>\n" + std::string(kMenu) + own + footer + "</body></html>\n"));
        // The bare site never has the menu, and keeps the footer just where the filter is expected
        // to leave it, on the same pages as the full site.
        barePages.push_back(dir_.Write(
            "bare" + std::to_string(i) + ".html",
            "<html><body>\n" + own + (test.footerLeftOut ? "" : footer) + "</body></html>\n"));
    }
    for (const int words : {2, 3}) {
        // Runs with the default share of 0, so the expected table comes from pages on which
        // nothing is filtered.
        const Phrases bare = CheckedRun(barePages, false, words, 1);
        // Guards the comparison below, which would also hold if both tables were empty.
        EXPECT_FALSE(bare.rows.empty());
        for (const unsigned threads : {1u, 3u}) {
            SCOPED_TRACE(std::to_string(words) + " words, " + std::to_string(threads) + " threads");
            EXPECT_EQ(CheckedRun(pages, false, words, threads, nullptr, 50), bare);
        }
    }
    // Without the filter the footer's phrases are shown.
    const Phrases all = CheckedRun(pages, false, 2, 1);
    // The string carries the count, so it matches just when the phrase was met three times. With
    // the footer on two pages there is no such row, and 0 is expected.
    EXPECT_EQ(std::count(all.rows.begin(), all.rows.end(), "Copyright Gardening=3"),
              test.footerOn == 3 ? 1 : 0);
}

// In the second case two of the three pages hold the footer and it must still stay, while the menu
// on all three goes.
INSTANTIATE_TEST_SUITE_P(Sites, FurniturePhraseTest,
                         ::testing::Values(FurnitureCase{"FooterOnEveryPage", 3, true},
                                           FurnitureCase{"FooterOnTooFewPages", 2, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace lexoscope
