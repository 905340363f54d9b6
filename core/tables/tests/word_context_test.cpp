/*
 * Checks that the places found for a word are the same occurrences that the analysis counted in
 * the word's group, with the right line and surrounding text. Each lookup test follows a word
 * through a real run, then gives the followed group and the page list of the details to
 * FindWordContexts. The lookup is told the reading, the ignore list and the kind of run, which
 * must match the run before it, or lines and counts could differ. It reads the page files again,
 * so the temporary directory has to live until it is done.
 */
#include "core/tables/word_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/runs/checked_run.h"
#include "core/runs/runs.h"
#include "core/text/error.h"
#include "testing/run_support.h"
#include "testing/test_support.h"

namespace lexoscope {
namespace {

using testing::Cp1251;
using testing::OfEntries;
using testing::OfFile;
using testing::Ru;
using testing::TempDir;
using Pages = std::vector<std::string>;

// The expected texts carry the page, the line and both sides of the word, so one string shows a
// wrong cut, a wrong line and a wrong order alike.
struct ContextCase {
    const char* name;
    Pages pages;  // named 0.html, 1.html, ...
    // The content of the list, not its path; the test writes it to a file. Empty text gives an
    // empty file, so nothing is ignored.
    std::string ignoreList;
    PageReading reading;
    std::string word;
    // Most characters shown on each side of the word, blanks included. The side is shorter where
    // the text of the page begins or ends.
    std::size_t width;
    // Each occurrence as "page:line:[left|word|right]".
    std::vector<std::string> found;
};

void PrintTo(const ContextCase& c, std::ostream* out) {
    *out << c.name;
}

class WordContextTest : public ::testing::TestWithParam<ContextCase> {};

// Runs the analysis the way the case reads its pages, then looks up the word.
TEST_P(WordContextTest, FindsEveryOccurrenceTheGroupCounted) {
    const ContextCase& c = GetParam();
    TempDir dir;
    const std::string ignoreList = dir.Write("IgnoreList.txt", c.ignoreList);
    std::vector<FileEntry> entries;
    for (std::size_t i = 0; i < c.pages.size(); ++i) {
        entries.push_back({dir.Write(std::to_string(i) + ".html", c.pages[i]), true});
    }
    GroupDetails details;
    // The word has to be known before the run, as the details are filled while it goes through the
    // pages.
    details.Follow(c.word);
    const RunRequest settings{.ignoreListPath = ignoreList, .details = true};
    Buffers buffers(Cp1251());
    const RunPlaces places{.codePage = Cp1251(), .buffers = buffers, .details = &details};
    // The single-file run takes the first page alone, so a case for it should have just one.
    if (c.reading == PageReading::SingleFile) {
        RunSingleFile(OfFile(settings, entries.front().path), places);
    } else {
        RunCheckedPages(OfEntries(settings, entries), places);
    }
    // Must stop the test if there is no group, because the lookup below dereferences the result.
    ASSERT_TRUE(details.Followed());

    const std::vector<WordContext> contexts =
        FindWordContexts(*details.Followed(), details.Pages(),
                         {.reading = Reading::OfCodePage(Cp1251()),
                          .keywords = false,
                          .ignoreListPath = ignoreList,
                          .run = c.reading,
                          .width = c.width});
    std::vector<std::string> found;
    for (const WordContext& context : contexts) {
        // Takes one character after the last slash, so "0.html" gives "0". This fits cases of up
        // to ten pages; from 10.html on, different pages would look alike.
        const std::string page = details.Pages()[context.page];
        found.push_back(page.substr(page.rfind('/') + 1, 1) + ":" + std::to_string(context.line) +
                        ":[" + context.left + "|" + context.word + "|" + context.right + "]");
    }
    EXPECT_EQ(found, c.found);
    // Ties the lookup to the analysis: it may neither find a place the group did not count nor
    // miss one, even if the expected texts were written wrongly.
    EXPECT_EQ(static_cast<std::int64_t>(contexts.size()), details.Followed()->count);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordContextTest,
    ::testing::Values(
        ContextCase{"NeighbouringFragmentsJoinedByABlank",
                    {"<p>First <b>bold</b> line.</p>"},
                    "",
                    PageReading::Checked,
                    "bold",
                    10,
                    {"0:1:[First |bold| line]"}},
        ContextCase{"TheWidthCutsBothSides",
                    {"<p>aaaa bbbb garden cccc dddd</p>"},
                    "",
                    PageReading::Checked,
                    "garden",
                    6,
                    {"0:1:[ bbbb |garden| cccc ]"}},
        ContextCase{"LinesAsTheRunCutsThem",
                    {"<html>\r\n<title>Garden</title>\r\n\r\n<p>more\rgarden text</p>\n"},
                    "",
                    PageReading::Checked,
                    "gardens",
                    40,
                    {"0:2:[|Garden| more garden text]", "0:5:[Garden more |garden| text]"}},
        ContextCase{"OnlyThePagesOfTheGroupInPageOrder",
                    {"<p>gardens</p>", "<p>nothing here</p>", "<p>a garden</p>"},
                    "",
                    PageReading::Checked,
                    "garden",
                    40,
                    {"0:1:[|gardens|]", "2:1:[a |garden|]"}},
        ContextCase{"IgnoredWordsAreNotCounted",
                    {"<p>garden Garden gardens</p>"},
                    "GARDEN\n",
                    PageReading::Checked,
                    "gardens",
                    40,
                    {"0:1:[garden Garden |gardens|]"}},
        // The word as it stands, before "@" became a blank.
        ContextCase{"AWordBeforeTheCharacterEdits",
                    {"<p>garden@home gardens</p>"},
                    "",
                    PageReading::Checked,
                    "gardens",
                    40,
                    {"0:1:[|garden@home| gardens]", "0:1:[garden@home |gardens|]"}},
        ContextCase{"ADigitHeadOnlyWhereItCounts",
                    {"<p>plan9 plan plan9 plan</p>"},
                    "",
                    PageReading::Checked,
                    "plan",
                    5,
                    {"0:1:[|plan9| plan]", "0:1:[lan9 |plan| plan]", "0:1:[lan9 |plan|]"}},
        // The single-file run converts a page that declares UTF-8; the
        // checked run would read its bytes as they are.
        ContextCase{"TheSingleFileRunReadsAsItDoes",
                    {"<meta charset=\"utf-8\">\n<p>"
                     "\xD1\x81\xD0\xB0\xD0\xB4\xD0\xBE\xD0\xB2\xD0\xBD\xD0\xB8\xD0\xBA</p>\n"},
                    "",
                    PageReading::SingleFile,
                    Ru("САДОВНИКИ"),
                    40,
                    {"0:2:[|" + Ru("садовник") + "|]"}}),
    [](const auto& testInfo) { return testInfo.param.name; });

// One page per case is enough here, since what differs from the code page reading is how the bytes
// become characters and lines.
struct UnicodeContextCase {
    const char* name;
    std::string page;  // the bytes of 0.html
    std::string word;  // UTF-8
    std::size_t width;
    std::vector<std::string> found;  // as in ContextCase, in UTF-8
};

void PrintTo(const UnicodeContextCase& c, std::ostream* out) {
    *out << c.name;
}

class UnicodeWordContextTest : public ::testing::TestWithParam<UnicodeContextCase> {};

// Both runs decode a page alike in the Unicode reading, so both find the same.
TEST_P(UnicodeWordContextTest, FindsTheOccurrencesInTheDecodedPage) {
    // The same expected texts serve both kinds of run. Details and buffers are made anew inside
    // the loop, so the second run does not add to the counts of the first.
    const UnicodeContextCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.Write("0.html", c.page);
    // No file of this name is written, so these cases work without ignored words.
    const std::string ignoreList = dir.Path() + "/none.txt";
    for (const PageReading reading : {PageReading::SingleFile, PageReading::Checked}) {
        GroupDetails details;
        details.Follow(c.word);
        const RunRequest settings{
            .readingKind = Reading::Kind::Unicode, .ignoreListPath = ignoreList, .details = true};
        Buffers buffers(Cp1251());
        const RunPlaces places{.codePage = Cp1251(), .buffers = buffers, .details = &details};
        if (reading == PageReading::SingleFile) {
            RunSingleFile(OfFile(settings, path), places);
        } else {
            RunCheckedPages(OfEntries(settings, {{path, true}}), places);
        }
        ASSERT_TRUE(details.Followed());
        // The reading has to be the Unicode one here as well; the code page inside it is the same
        // that the run was given.
        const std::vector<WordContext> contexts =
            FindWordContexts(*details.Followed(), details.Pages(),
                             {.reading = Reading::Unicode(Cp1251()),
                              .keywords = false,
                              .ignoreListPath = ignoreList,
                              .run = reading,
                              .width = c.width});
        std::vector<std::string> found;
        for (const WordContext& context : contexts) {
            // Prints the page index itself and not a digit from the file name. With one page it is
            // 0.
            found.push_back(std::to_string(context.page) + ":" + std::to_string(context.line) +
                            ":[" + context.left + "|" + context.word + "|" + context.right + "]");
        }
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(static_cast<std::int64_t>(contexts.size()), details.Followed()->count);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnicodeWordContextTest,
                         ::testing::Values(
                             // The text keeps its punctuation; the words do not.
                             UnicodeContextCase{"PunctuationStaysInTheText",
                                                "<p>\u00ABДома\u00BB и дома</p>",
                                                "ДОМА",
                                                3,
                                                {"0:1:[\u00AB|Дома|\u00BB и]", "0:1:[ и |дома|]"}},
                             UnicodeContextCase{
                                 "TheWidthCountsCharacters",
                                 "<p>Садовник и садовники</p>",
                                 "садовник",
                                 5,
                                 {"0:1:[|Садовник| и са]", "0:1:[ик и |садовники|]"}},
                             // "Дома / у моря" in KOI8-R, which the page declares.
                             UnicodeContextCase{"ADeclaredCharset",
                                                "<meta charset=\"koi8-r\">\n<p>\xE4\xCF\xCD\xC1\r\n"
                                                "\xD5 \xCD\xCF\xD2\xD1</p>",
                                                "дома",
                                                40,
                                                {"0:2:[|Дома| у моря]"}},
                             UnicodeContextCase{"LinesOfTheDecodedPage",
                                                "<p>one\u2028garden\r\ntwo\rgardens</p>",
                                                "garden",
                                                4,
                                                {"0:2:[one |garden| two]", "0:4:[two |gardens|]"}}),
                         [](const auto& testInfo) { return testInfo.param.name; });

// A word that is not UTF-8 (here windows-1251 bytes of a word of the page)
// decodes to fewer characters than it has bytes: no group holds it, in
// either run, and asking must not read past the grouping's index.
TEST(UnicodeWordContext, AWordThatIsNotUtf8BelongsToNoGroup) {
    TempDir dir;
    const std::string path = dir.Write("0.html", "<p>Садовник садовника садовнику</p>");
    for (const bool checked : {false, true}) {
        SCOPED_TRACE(checked ? "checked" : "single file");
        GroupDetails details;
        // Written as single bytes so that the source file, which is UTF-8, cannot turn the word
        // into valid text.
        details.Follow("\xD1\xE0\xE4\xEE\xE2\xED\xE8\xEA");
        const RunRequest settings{.readingKind = Reading::Kind::Unicode,
                                  .ignoreListPath = dir.Path() + "/none.txt",
                                  .details = true};
        Buffers buffers(Cp1251());
        const RunPlaces places{.codePage = Cp1251(), .buffers = buffers, .details = &details};
        if (checked) {
            RunCheckedPages(OfEntries(settings, {{path, true}}), places);
        } else {
            RunSingleFile(OfFile(settings, path), places);
        }
        // Shows that the run itself grouped the three words as usual. The missing followed group
        // is then due to the word asked for and not to an empty run.
        EXPECT_EQ(buffers.table.RowTexts(),
                  std::vector<std::string>{"Садовник садовника садовнику=3"});
        EXPECT_FALSE(details.Followed());
    }
}

// Builds the group by hand instead of running an analysis: one "garden", counted once on page 0.
// That entry makes the lookup open page 0 of the list.
TEST(WordContext, APageThatCannotBeReadAgainIsAnError) {
    TempDir dir;
    const std::string path = dir.Write("a.html", "<p>garden</p>");
    GroupDetail group{"garden", 1, {{"garden", 1}}, {{0, 1}}};
    // The page was written under another name, so the directory exists but this file does not, as
    // if it had been removed after the run. The lookup must throw and not return an empty list,
    // which would look like a word without occurrences.
    const Pages pages = {path + ".gone"};
    EXPECT_THROW(FindWordContexts(group, pages,
                                  {.reading = Reading::OfCodePage(Cp1251()),
                                   .keywords = false,
                                   .ignoreListPath = kIgnoreListName,
                                   .run = PageReading::Checked,
                                   .width = 40}),
                 Error);
}

}  // namespace
}  // namespace lexoscope
