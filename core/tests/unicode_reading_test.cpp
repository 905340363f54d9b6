#include <gtest/gtest.h>

#include <random>

#include "core/checked_run.h"
#include "core/error.h"
#include "core/fragment_cleaner.h"
#include "core/runs.h"
#include "core/unicode_run.h"
#include "core/unicode_text.h"
#include "core/unicode_words.h"
#include "core/word_groups.h"
#include "testing/reference.h"
#include "testing/test_support.h"

namespace lexoscope {
namespace {

using testing::Cp1251;
using testing::TempDir;
using Lines = std::vector<std::string>;

CheckedRunOptions Threads(unsigned threads) {
    CheckedRunOptions options;
    options.threads = threads;
    return options;
}

class UnicodeRunTest : public ::testing::Test {
  protected:
    RunSettings Settings(bool unicode = true) const {
        return {.codePage = Cp1251(),
                .keywords = false,
                .unicode = unicode,
                .ignoreListPath = dir_.Path() + "/IgnoreList.txt"};
    }

    // The table of one page by the single-file run, after checking that the
    // checked-files run, one page at a time and in parallel, gives the same.
    Lines TableOfBothRuns(const std::string& page) {
        const std::string path = dir_.Write("page.htm", page);
        Buffers single(Cp1251());
        RunSingleFile(path, Settings(), single);

        Buffers checked(Cp1251());
        RunCheckedFiles(
            1,
            [&](std::size_t) {
                return FileEntry{path, true};
            },
            {}, Settings(), checked);
        EXPECT_EQ(checked.table.RowTexts(), single.table.RowTexts());
        EXPECT_EQ(checked.fragments.Lines(), single.fragments.Lines());

        Buffers parallel(Cp1251());
        RunCheckedPages({{path, true}, {path, false}}, Settings(), parallel, Threads(2));
        EXPECT_EQ(parallel.table.RowTexts(), single.table.RowTexts());
        return single.table.RowTexts();
    }

    TempDir dir_;
};

// UTF-8 read as windows-1252 or -1251: the marks of text decoded twice.
bool LooksLikeMojibake(const std::string& text) {
    return text.find("Ã") != std::string::npos || text.find("â€") != std::string::npos ||
           text.find("Ð") != std::string::npos || !IsValidUtf8(text);
}

struct ScriptCase {
    const char* name;
    std::string text;  // the paragraph, UTF-8
    Lines rows;
};

std::ostream& operator<<(std::ostream& out, const ScriptCase& c) {
    return out << c.name;
}

class ScriptTest : public UnicodeRunTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptTest, BothRunsGiveTheGroupsOfTheScript) {
    const Lines rows =
        TableOfBothRuns("<html><body>\n<p>" + GetParam().text + "</p>\n</body></html>\n");
    EXPECT_EQ(rows, GetParam().rows);
    for (const std::string& row : rows) {
        EXPECT_FALSE(LooksLikeMojibake(row)) << row;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptTest,
    ::testing::Values(
        // Case folds over all letters; the listing of forms folds a to z only.
        ScriptCase{"LatinWithDiacritics", "Ärger ärger ÄRGER, café", {"Ärger ärger=3"}},
        ScriptCase{"Cyrillic", "Работа работа РАБОТА", {"Работа работа РАБОТА=3"}},
        ScriptCase{"Greek", "Λόγος λόγος ΛΌΓΟΣ λόγοι", {"Λόγος λόγος ΛΌΓΟΣ λόγοι=4"}},
        ScriptCase{"Arabic", "كتاب الكتاب كتابة", {"كتاب الكتاب كتابة=3"}},
        ScriptCase{"Hebrew", "שלום שלום! שלום.", {"שלום=3"}},
        ScriptCase{"Korean", "대한민국 대한민국의 대한민국", {"대한민국 대한민국의=3"}},
        // Written without spaces: ICU's word breaks, then the usual rules.
        ScriptCase{"Japanese",
                   "コンピューターとコンピューターを使うコンピューター。",
                   {"コンピューター=3"}},
        ScriptCase{"Thai", "ภาษาไทยภาษาไทยภาษาไทย", {"ภาษา=3"}},
        // Digits of any script keep a word out of every group.
        ScriptCase{"ArabicIndicDigits", "٢٠٢٤ ٢٠٢٤ ٢٠٢٤", {}}),
    [](const ::testing::TestParamInfo<ScriptCase>& param) { return param.param.name; });

Lines WordsOf(std::string_view fragment) {
    Lines words;
    ForEachUnicodeWordOf(fragment, [&](std::string_view word) { words.emplace_back(word); });
    return words;
}

class SpacelessSentenceTest : public ::testing::TestWithParam<std::string> {};

// Not one word a sentence: words of a few characters that give the sentence
// back, whatever ICU's dictionaries make of it.
TEST_P(SpacelessSentenceTest, GivesWordsOfAFewCharacters) {
    const std::string& sentence = GetParam();
    const Lines words = WordsOf(sentence);
    EXPECT_GE(words.size(), 3U);
    std::string joined;
    for (const std::string& word : words) {
        EXPECT_LE(Utf8Length(word), 5U) << word;
        joined += word;
    }
    EXPECT_EQ(joined, sentence);
}

INSTANTIATE_TEST_SUITE_P(Sentences, SpacelessSentenceTest,
                         ::testing::Values("私は東京の大学で日本語を勉強しています",
                                           "我爱北京天安门", "ภาษาไทยภาษาไทยภาษาไทย"));

TEST(UnicodeWordsTest, SplitsOnlyTheRunsWrittenWithoutSpaces) {
    // Latin stays as the space rule cut it; ideographic punctuation goes.
    EXPECT_EQ(WordsOf("e-mail@host iPhone用のアプリ。"),
              (Lines{"e-mail@host", "iPhone", "用", "の", "アプリ"}));
    // A word before a space needs three characters, counted as characters.
    EXPECT_EQ(WordsOf("ёж ёжик да"), (Lines{"ёжик", "да"}));
}

TEST_F(UnicodeRunTest, TheWordListAppliesTheCharacterEditsAfterTheSplit) {
    EXPECT_EQ(BuildUnicodeWordList(Cp1251(), {"ёж ёжик one@two \"кот\""},
                                   dir_.Path() + "/IgnoreList.txt"),
              (Lines{"ёжик", "one two", "кот"}));
}

TEST(UnicodeCleanerTest, WorksOnCharacters) {
    auto clean = [](std::string_view text) {
        std::string out;
        CleanUtf8FragmentInto(text, out);
        return out;
    };
    EXPECT_EQ(clean("«Цитата» „Zitat“ ”right”"), "Цитата Zitat ”right”");
    // Bytes of letters are never taken for the code page's quotation marks.
    EXPECT_EQ(clean("ЫЫ Ы"), "ЫЫ Ы");
    // The entity's reach counts characters: ';' is the seventh after '&'.
    EXPECT_EQ(clean("x &ЖЖЖЖЖЖ; y"), "x y");
    EXPECT_EQ(clean("x &ЖЖЖЖЖЖЖ; y"), "x &ЖЖЖЖЖЖЖ; y");
}

TEST_F(UnicodeRunTest, AOneMegabyteSingleLinePageIsRead) {
    std::string page = "<html><body>";
    while (page.size() < (std::size_t{1} << 20)) {
        page += "<p>Привет мир</p><div class=\"x\">世界</div>";
    }
    page += "</body></html>";
    const std::string path = dir_.Write("minified.htm", page);

    Buffers classic(Cp1251());
    EXPECT_THROW(RunSingleFile(path, Settings(false), classic), Error);

    Buffers unicode(Cp1251());
    RunSingleFile(path, Settings(), unicode);
    EXPECT_EQ(unicode.page.Count(), 1U);
    ASSERT_EQ(unicode.table.Count(), 1U);
    EXPECT_EQ(unicode.table.Rows()[0].key, "Привет");
}

TEST_F(UnicodeRunTest, AFragmentIsReadBackAs4096Characters) {
    std::string word;
    for (int i = 0; i < 5000; ++i) {
        word += "ж";
    }
    const std::string path = dir_.Write("long.htm", "<p>" + word + "</p>\n");
    Buffers buffers(Cp1251());
    RunSingleFile(path, Settings(), buffers);
    ASSERT_EQ(buffers.fragments.Count(), 1U);
    EXPECT_EQ(Utf8Length(buffers.fragments.Lines()[0]), 4096U);
    EXPECT_TRUE(IsValidUtf8(buffers.fragments.Lines()[0]));
}

TEST_F(UnicodeRunTest, TheIgnoreListIsReadAsUnicodeAndFoldsEveryLetter) {
    // A byte-order mark spoils no entry in this reading.
    dir_.Write("IgnoreList.txt", "\xEF\xBB\xBFРАБОТА\r\nΛΌΓΟΣ\r\n");
    EXPECT_EQ(TableOfBothRuns("<p>работа работа работа λόγος λόγος λόγος дома дома дома</p>"),
              Lines{"дома=3"});
}

// Words that hold one another under the cuts, in several scripts, so that
// which of them heads a group depends on which comes first.
TEST(UnicodeGroupingTest, AgreesWithThePlainWalk) {
    const Lines stems = {"дом",     "дома",      "ДОМАШНИЙ", "домашняя",   "λόγος",
                         "ΛΌΓΟΙ",   "λογικά",    "house",    "HOUSES",     "housing",
                         "Ärger",   "ärgerlich", "カタカナ", "カタカナ語", "ภาษา",
                         "ภาษาไทย", "abc1",      "port",     "report",     "sport",
                         "٢٠٢٤",    "ab",        "中华人民", "人民共和国"};
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        Lines words;
        for (int i = 0; i < 300; ++i) {
            std::string word = stems[random() % stems.size()];
            if (random() % 6 == 0) {
                word += stems[random() % stems.size()];
            }
            words.push_back(word);
        }
        ResultTable fast;
        WordGrouper grouper(Cp1251(), true);
        for (const std::string& word : words) {
            grouper.Add(word);
        }
        grouper.AppendRows(fast);
        ResultTable plain;
        reference::GroupUtf8Words(words, plain);
        ASSERT_EQ(fast.RowTexts(), plain.RowTexts()) << "round " << round;
    }
}

}  // namespace
}  // namespace lexoscope
