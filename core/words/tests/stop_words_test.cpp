/*
 * Checks the stop words from the language a page declares up to the finished table. The first
 * tests take DeclaredLanguage, the built-in lists and the parsing of a choice one by one. The
 * later ones write a small German page to a temporary directory, run it with different choices and
 * compare the rows of the table, once through the single-file run and, in GermanPageTest, also
 * through the checked run with one and with three threads.
 */
#include "core/words/stop_words.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/reading/page_language.h"
#include "core/runs/checked_run.h"
#include "core/runs/runs.h"
#include "core/text/error.h"
#include "testing/run_support.h"
#include "testing/test_support.h"

namespace lexoscope {
namespace {

using testing::Cp1251;
using testing::Cp1252;
using testing::OfEntries;
using testing::OfFile;
using testing::TempDir;
using Lines = std::vector<std::string>;

struct LanguageCase {
    // Becomes the last part of the test's name, so it has to be unique among the cases and hold no
    // blanks or punctuation.
    const char* name;
    std::string page;
    // The expected result, in lower case; empty when the page declares nothing.
    std::string language;
};

class DeclaredLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(DeclaredLanguageTest, IsThePrimarySubtag) {
    EXPECT_EQ(DeclaredLanguage(GetParam().page), GetParam().language);
}

// The cases fix these rules: a region after "-" or "_" is cut off, so "de-AT" gives "de"; the html
// tag wins over a meta tag; of several languages in a meta tag the first counts; and a meta tag
// after the body tag is not read. The result need not be a two-letter code, as "swedish" shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeclaredLanguageTest,
    ::testing::Values(
        LanguageCase{"HtmlLang", "<!DOCTYPE html>\n<html lang=\"de\">\n<body>", "de"},
        LanguageCase{"RegionSubtag", "<html class=x lang='de-AT'>", "de"},
        LanguageCase{"UpperCaseUnquoted", "<HTML LANG=PT_br>", "pt"},
        LanguageCase{"XmlLang", "<html xmlns=\"x\" xml:lang=\"fr\">", "fr"},
        LanguageCase{"NoneAtAll", "<html><head><title>lang=de</title></head>", ""},
        LanguageCase{"EmptyLang", "<html lang=\"\"><body>", ""},
        LanguageCase{"ContentLanguage",
                     "<html><meta http-equiv=\"Content-Language\" content=\"ru, en\">", "ru"},
        LanguageCase{"MetaNameLanguage", "<meta name=\"language\" content=\"Swedish\">", "swedish"},
        LanguageCase{"HtmlLangBeforeMeta",
                     "<html lang=\"es\"><meta http-equiv=\"content-language\" content=\"it\">",
                     "es"},
        LanguageCase{"NothingAfterTheBody", "<html><body><meta name=language content=nl>", ""},
        LanguageCase{"OtherMetaIgnored", "<meta name=\"description\" content=\"en\">", ""},
        // What a browser never reads as a tag declares nothing.
        LanguageCase{"CommentedOutHtmlLang", "<!-- <html lang=\"de\"> -->\n<html lang=\"fr\">",
                     "fr"},
        LanguageCase{"OnlyACommentedOutHtmlLang", "<!--<HTML LANG=de>-->\n<html><body>", ""},
        LanguageCase{"CommentedOutMeta",
                     "<head><!--\n<meta name=\"language\" content=\"de\">\n--></head>", ""},
        LanguageCase{"AnUnclosedComment", "<!-- <html lang=de>\n<body>", ""},
        LanguageCase{"AnAbruptlyClosedComment", "<!--><html lang=it>", "it"},
        LanguageCase{"CommentClosedByDashDashBang", "<!-- x --!><html lang=nl>", "nl"},
        LanguageCase{"HtmlLangInAScript",
                     "<SCRIPT>document.write('<html lang=\"de\">')</Script>\n<html lang=en>", "en"},
        LanguageCase{"MetaInAStyle", "<style>/* <meta name=language content=de> */</style>", ""},
        LanguageCase{"AnUnclosedScript", "<script>var s = '<html lang=de>';", ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(StopWordListsTest, EveryLanguageIsThereWithItsWordsInItsCodePage) {
    const Lines languages = StopWordLanguages();
    for (const char* language :
         {"en", "ru", "de", "fr", "es", "it", "pt", "nl", "sv", "pl", "uk"}) {
        // Looks for each code on its own, so adding another language does not break the test.
        EXPECT_NE(std::find(languages.begin(), languages.end(), language), languages.end())
            << language;
    }
    const Lines german = StopWordsOf(Reading::OfCodePage(Cp1252()), "de");
    // The entry must be in the bytes of windows-1252, where ü is the single byte FC, since it is
    // compared with page words in that code page.
    EXPECT_NE(std::find(german.begin(), german.end(), "f\xFCr"), german.end()) << "für";
    const Lines russian = StopWordsOf(Reading::OfCodePage(Cp1251()), "ru");
    EXPECT_NE(std::find(russian.begin(), russian.end(), testing::Ru("когда")), russian.end());
    // windows-1252 holds no Cyrillic: every Russian word is skipped, none
    // turns into question marks that would remove other words.
    EXPECT_TRUE(StopWordsOf(Reading::OfCodePage(Cp1252()), "ru").empty());
    // Polish words without their own letters still fit windows-1251.
    const Lines polish = StopWordsOf(Reading::OfCodePage(Cp1251()), "pl");
    // Plain ASCII, so it fits any of these code pages.
    EXPECT_NE(std::find(polish.begin(), polish.end(), "tylko"), polish.end());
    // What a word like "że" would become if the letter missing from windows-1251 were replaced by
    // a question mark.
    EXPECT_EQ(std::find(polish.begin(), polish.end(), "?e"), polish.end());
}

TEST(StopWordChoiceTest, ParsesListsAndAutoAndNamesTheLanguagesOnAMistake) {
    EXPECT_TRUE(ParseStopWordChoice("auto").byPageLanguage);
    EXPECT_EQ(ParseStopWordChoice("de,en,de").languages, (Lines{"de", "en"}));
    // In turn: an empty code, a code without a list, an empty code after the last comma, a code in
    // the wrong letter case, and "auto" together with another language.
    for (const char* wrong : {"", "xx", "de,", "DE", "auto,de"}) {
        EXPECT_THROW(ParseStopWordChoice(wrong), Error) << wrong;
    }
}

// A German page (windows-1252) whose words would head the table.
std::string GermanPage(const std::string& htmlTag) {
    std::string page = htmlTag + "\n<body>\n";
    // Three lines, because a group needs three occurrences to be shown. Garten stands twice in
    // each line and so reaches 6; Rosen, alle and jeden reach exactly 3.
    for (int i = 0; i < 3; ++i) {
        page += "<p>Der Garten und die Rosen, f\xFCr alle und f\xFCr jeden Garten</p>\n";
    }
    return page + "</body></html>\n";
}

// One choice of stop words on one html tag. The table holds the rows for a single pass over the
// page.
struct GermanCase {
    const char* name;
    std::string htmlTag;
    std::string stopWords;  // empty: none
    Lines table;
};

class GermanPageTest : public ::testing::TestWithParam<GermanCase> {
  protected:
    TempDir dir_;
};

// Der, und, die and für are missing even without stop words, since words of three characters or
// fewer are not grouped. That leaves alle and jeden as the words whose absence shows that the
// German list was used. Rows with equal counts stand in descending order of their texts.
const Lines kAllWords = {"Garten=6", "Rosen=3", "jeden=3", "alle=3"};
const Lines kWithoutStopWords = {"Garten=6", "Rosen=3"};

TEST_P(GermanPageTest, SingleAndCheckedRunsLeaveOutTheStopWords) {
    const GermanCase& c = GetParam();
    const std::string path = dir_.Write("page.html", GermanPage(c.htmlTag));
    // No test case writes this ignore list, so the stop words alone decide what is left out.
    RunRequest settings{.keywords = false, .ignoreListPath = dir_.Path() + "/IgnoreList.txt"};
    // An empty text must not reach ParseStopWordChoice, which throws for it.
    if (!c.stopWords.empty()) {
        settings.stopWords = ParseStopWordChoice(c.stopWords);
    }
    Buffers single(Cp1252());
    RunSingleFile(OfFile(settings, path), {.codePage = Cp1252(), .buffers = single});
    EXPECT_EQ(single.table.RowTexts(), c.table) << "single-file run";
    for (unsigned threads : {1u, 3u}) {
        // New buffers for each thread count, so that the rows of one round do not add to the next.
        Buffers checked(Cp1252());
        // The same page goes in twice, so every count has to double whatever the number of
        // threads.
        RunRequest request = OfEntries(settings, {{path, true}, {path, true}});
        request.threads = threads;
        RunCheckedPages(request, {.codePage = Cp1252(), .buffers = checked});
        Lines doubled;
        for (const std::string& row : c.table) {
            // Keeps the text up to and including the equals sign and doubles the number behind it:
            // "Garten=6" becomes "Garten=12". Equal counts stay equal, so the order of the rows
            // does not change.
            const std::size_t eq = row.find('=');
            doubled.push_back(row.substr(0, eq + 1) +
                              std::to_string(2 * std::stoi(row.substr(eq + 1))));
        }
        EXPECT_EQ(checked.table.RowTexts(), doubled) << threads << " threads";
    }
}

// A named language applies whatever the page declares, so "de" works on a bare html tag, while
// "en,fr" leaves the German words in. With "auto" the tag decides: de and de-AT use the German
// list, and a missing language or one without a list changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, GermanPageTest,
    ::testing::Values(GermanCase{"NoStopWords", "<html lang=\"de\">", "", kAllWords},
                      GermanCase{"German", "<html>", "de", kWithoutStopWords},
                      GermanCase{"OtherLanguage", "<html>", "en,fr", kAllWords},
                      GermanCase{"AutoDe", "<html lang=\"de\">", "auto", kWithoutStopWords},
                      GermanCase{"AutoDeAt", "<html lang=\"de-AT\">", "auto", kWithoutStopWords},
                      GermanCase{"AutoNoLanguage", "<html>", "auto", kAllWords},
                      GermanCase{"AutoUnknownLanguage", "<html lang=\"tlh\">", "auto", kAllWords}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(StopWordsWithIgnoreListTest, BothLeaveWordsOut) {
    TempDir dir;
    const std::string path = dir.Write("page.html", GermanPage("<html lang=\"de\">"));
    // Lower case and a Windows line end on purpose: the entry still has to match Rosen on the
    // page.
    dir.Write("IgnoreList.txt", "rosen\r\n");
    RunRequest settings{.keywords = false, .ignoreListPath = dir.Path() + "/IgnoreList.txt"};
    settings.stopWords = ParseStopWordChoice("auto");
    Buffers buffers(Cp1252());
    RunSingleFile(OfFile(settings, path), {.codePage = Cp1252(), .buffers = buffers});
    // The ignore list takes Rosen, the German stop words take alle and jeden, and only Garten is
    // left. Either source missing would leave more rows.
    EXPECT_EQ(buffers.table.RowTexts(), (Lines{"Garten=6"}));
}

}  // namespace
}  // namespace lexoscope
