#include <gtest/gtest.h>

#include <random>

#include "core/grouping/word_groups.h"
#include "core/runs/checked_run.h"
#include "core/runs/runs.h"
#include "core/runs/unicode_run.h"
#include "core/stripping/fragment_cleaner.h"
#include "core/tables/group_details.h"
#include "core/text/error.h"
#include "core/text/unicode_text.h"
#include "core/words/unicode_words.h"
#include "testing/checked_files_in_order.h"
#include "testing/reference.h"
#include "testing/run_support.h"
#include "testing/test_support.h"

namespace lexoscope {
namespace {

using testing::Cp1251;
using testing::Detailed;
using testing::OfEntries;
using testing::OfFile;
using testing::TempDir;
using Lines = std::vector<std::string>;

// The request for the checked-files run of the entries on two threads.
RunRequest OnTwoThreads(RunRequest request, std::vector<FileEntry> entries) {
    request = OfEntries(std::move(request), std::move(entries));
    request.threads = 2;
    return request;
}

class UnicodeRunTest : public ::testing::Test {
  protected:
    RunRequest Settings(bool unicode = true) const {
        return {.readingKind = unicode ? Reading::Kind::Unicode : Reading::Kind::CodePage,
                .keywords = false,
                .ignoreListPath = dir_.Path() + "/IgnoreList.txt"};
    }

    // The table of one page by the single-file run, after checking that the
    // checked-files run, one page at a time and in parallel, gives the same.
    Lines TableOfBothRuns(const std::string& page) {
        const std::string path = dir_.Write("page.htm", page);
        Buffers single(Cp1251());
        RunSingleFile(OfFile(Settings(), path), {.codePage = Cp1251(), .buffers = single});

        Buffers checked(Cp1251());
        testing::RunCheckedFilesInOrder({{path, true}}, Settings(),
                                        {.codePage = Cp1251(), .buffers = checked});
        EXPECT_EQ(checked.table.RowTexts(), single.table.RowTexts());
        EXPECT_EQ(checked.fragments.Lines(), single.fragments.Lines());

        Buffers parallel(Cp1251());
        RunCheckedPages(OnTwoThreads(Settings(), {{path, true}, {path, false}}),
                        {.codePage = Cp1251(), .buffers = parallel});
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
        ScriptCase{"Thai", "ภาษาไทยภาษาไทยภาษาไทย", {"ภาษา=3", "ไทย=3"}},
        // Words of those scripts count whatever their length, one a group.
        ScriptCase{"JapaneseShortWords",
                   "日本語の文章。日本語の文章。日本語の文章。",
                   {"日本語=3", "文章=3", "の=3"}},
        ScriptCase{"Chinese", "我爱北京。我爱北京。我爱北京。", {"爱=3", "我=3", "北京=3"}},
        // Before a space too, where other words need three characters.
        ScriptCase{"ChineseBetweenSpaces", "中国 人民 中国 人民 中国 人民", {"人民=3", "中国=3"}},
        // Latin words keep their rules beside them: "abc" stays out.
        ScriptCase{"LatinAndJapanese",
                   "Tokyo 東京、Tokyo 東京、Tokyo 東京。iPhone用 iPhone用 iPhone用 abc abc abc",
                   {"用=3", "東京=3", "Tokyo=3", "iPhone=3"}},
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

struct SpacelessCase {
    const char* word;
    bool spaceless;
};

TEST(UnicodeWordsTest, TellsTheWordsOfTheScriptsWrittenWithoutSpaces) {
    for (const SpacelessCase& c : {
             SpacelessCase{"日本語", true},
             SpacelessCase{"の", true},
             SpacelessCase{"食べる", true},    // Han and Hiragana
             SpacelessCase{"コーヒー", true},  // the prolonged sound mark is of both kana
             SpacelessCase{"か\u3099", true},  // a combining voiced sound mark
             SpacelessCase{"ภาษา", true},
             SpacelessCase{"ລາວ", true},
             SpacelessCase{"ភាសា", true},
             SpacelessCase{"မြန်မာ", true},
             SpacelessCase{"", false},
             SpacelessCase{"abc", false},
             SpacelessCase{"ёж", false},
             SpacelessCase{"대한", false},    // Hangul is written with spaces
             SpacelessCase{"東京2", false},   // a digit
             SpacelessCase{"๒๐๒๔", false},    // Thai digits
             SpacelessCase{"。", false},      // ideographic punctuation
             SpacelessCase{"\u0301", false},  // a mark alone
             SpacelessCase{"用x", false},
             SpacelessCase{"\xE6\x97", false},  // malformed
         }) {
        EXPECT_EQ(IsSpacelessWord(c.word), c.spaceless) << c.word;
    }
}

TEST(UnicodeWordsTest, CutsEveryScriptAtWordBoundaries) {
    // Latin is cut at the hyphen as the ideographs are cut at their
    // punctuation; "@" holds an address together.
    EXPECT_EQ(WordsOf("e-mail@host iPhone用のアプリ。"),
              (Lines{"e", "mail@host", "iPhone", "用", "の", "アプリ"}));
    // Every word is handed on; which of them count is the counting's choice.
    EXPECT_EQ(WordsOf("ёж ёжик да"), (Lines{"ёж", "ёжик", "да"}));
}

TEST_F(UnicodeRunTest, TheWordListAppliesTheCharacterEditsAfterTheSplit) {
    EXPECT_EQ(BuildUnicodeWordList(Cp1251(), {"ёж ёжик one@two \"кот\""},
                                   dir_.Path() + "/IgnoreList.txt"),
              (Lines{"ёж", "ёжик", "one two", "кот"}));
}

TEST_F(UnicodeRunTest, AOneMegabyteSingleLinePageIsRead) {
    std::string page = "<html><body>";
    while (page.size() < (std::size_t{1} << 20)) {
        page += "<p>Привет мир</p><div class=\"x\">世界</div>";
    }
    page += "</body></html>";
    const std::string path = dir_.Write("minified.htm", page);

    Buffers classic(Cp1251());
    EXPECT_THROW(
        RunSingleFile(OfFile(Settings(false), path), {.codePage = Cp1251(), .buffers = classic}),
        Error);

    Buffers unicode(Cp1251());
    RunSingleFile(OfFile(Settings(), path), {.codePage = Cp1251(), .buffers = unicode});
    EXPECT_EQ(unicode.page.Count(), 1U);
    // 世界 is a word of a script written without spaces, counted however short.
    ASSERT_EQ(unicode.table.Count(), 2U);
    EXPECT_EQ(unicode.table.Rows()[0].key, "世界");
    EXPECT_EQ(unicode.table.Rows()[1].key, "Привет");
    EXPECT_EQ(unicode.table.Rows()[0].value, unicode.table.Rows()[1].value);
}

// Line breaks between tags change nothing a browser shows: a page minified
// onto one line gives the table of the same page written over many lines.
TEST_F(UnicodeRunTest, AMinifiedPageGivesTheTableOfTheSamePageOverLines) {
    const std::string head =
        "<!DOCTYPE html><html lang=\"ru\"><head><meta charset=\"utf-8\"><title>Сад и "
        "огород</title><link rel=\"stylesheet\" href=\"a.css\"><meta name=\"description\" "
        "content=\"Всё о саде\"><script>var a = \"<p>сад</p>\"; if (a < 1) {}</script><style>p "
        "{ color: red }</style></head><body><nav><ul><li><a href=\"/\">Главная</a></li><li><a "
        "href=\"/garden\">Сады</a></li></ul></nav>";
    const std::string block =
        "<article><h2>Садовые <b>инструменты</b></h2><p>Лопата, грабли и <i>сек</i>атор — "
        "инструменты садовника. See the <a href=\"http://example.com\">HTTP</a> guide.</p><!-- "
        "<p>скрыто</p> --><div hidden>тайна</div><img src=\"a.png\" alt=\"Садовник с "
        "лопатой\"><table><tr><td>Сады</td><td>Огороды</td></tr></table></article>";
    std::string body;
    while (body.size() < (std::size_t{1} << 20)) {
        body += block;
    }
    const std::string minified = head + body + "</body></html>";
    std::string overLines;
    for (std::size_t i = 0; i < minified.size(); ++i) {
        overLines += minified[i];
        if (minified[i] == '>' && i + 1 < minified.size() && minified[i + 1] == '<') {
            overLines += "\r\n";
        }
    }
    const Lines table = TableOfBothRuns(minified);
    // The title, the description, the navigation, the alt text, every block
    // and a word split by an inline element; nothing hidden, nothing of the
    // script, style or comment.
    const std::size_t copies = body.size() / block.size();
    const auto count = [](std::size_t n) { return std::to_string(n); };
    EXPECT_EQ(table,
              (Lines{"Садовые садовника Садовник=" + count(3 * copies),
                     "Лопата лопатой=" + count(2 * copies), "инструменты=" + count(2 * copies),
                     "Сады=" + count(copies + 1), "огород Огороды=" + count(copies + 1),
                     "секатор=" + count(copies), "грабли=" + count(copies), "HTTP=" + count(copies),
                     "guide=" + count(copies)}));
    EXPECT_EQ(TableOfBothRuns(overLines), table);
}

// A text longer than the 4,096 characters a fragment reads back is cut into
// fragments, so none of it is lost.
TEST_F(UnicodeRunTest, ALongTextIsCutInto4096CharacterFragments) {
    std::string word;
    for (int i = 0; i < 5000; ++i) {
        word += "ж";
    }
    const std::string path = dir_.Write("long.htm", "<p>" + word + "</p>\n");
    Buffers buffers(Cp1251());
    RunSingleFile(OfFile(Settings(), path), {.codePage = Cp1251(), .buffers = buffers});
    ASSERT_EQ(buffers.fragments.Count(), 2U);
    EXPECT_EQ(Utf8Length(buffers.fragments.Lines()[0]), 4096U);
    EXPECT_EQ(Utf8Length(buffers.fragments.Lines()[1]), 904U);
    EXPECT_TRUE(IsValidUtf8(buffers.fragments.Lines()[0]));
}

TEST_F(UnicodeRunTest, TheIgnoreListIsReadAsUnicodeAndFoldsEveryLetter) {
    // A byte-order mark spoils no entry in this reading.
    dir_.Write("IgnoreList.txt", "\xEF\xBB\xBFРАБОТА\r\nΛΌΓΟΣ\r\n");
    EXPECT_EQ(TableOfBothRuns("<p>работа работа работа λόγος λόγος λόγος дома дома дома</p>"),
              Lines{"дома=3"});
}

// The stem rule would join these to the first of each pair; words of
// scripts written without spaces group only with their own spelling.
TEST(UnicodeGroupingTest, ASpacelessWordJoinsNoWordSharingItsBeginning) {
    const Lines words = {"中华人民", "中华人民共和国", "コンピューター", "コンピュータ",
                         "中华",     "中华人民",       "中华人民共和国", "コンピュータ",
                         "中华",     "コンピューター", "中华人民共和国", "中华人民",
                         "中华",     "コンピューター", "コンピュータ",   "中华人民ABCD"};
    WordGrouper grouper(Reading::Unicode(Cp1251()));
    for (const std::string& word : words) {
        grouper.Add(word);
    }
    ResultTable table;
    grouper.AppendRows(table);
    const Lines rows = {"中华人民共和国=3", "中华人民=3", "中华=3", "コンピューター=3",
                        "コンピュータ=3"};
    EXPECT_EQ(table.RowTexts(), rows);
    ResultTable plain;
    reference::GroupUtf8Words(words, plain);
    EXPECT_EQ(plain.RowTexts(), rows);
    // Asked for a word, the grouping answers with its spelling's group alone.
    EXPECT_NE(grouper.GroupOfWord("中华人民共和国"), grouper.GroupOfWord("中华人民"));
    EXPECT_EQ(grouper.GroupOfWord("中华"), grouper.GroupOf("中华"));
    EXPECT_EQ(grouper.GroupOfWord("中华人"), WordGrouper::kNone);
}

// The groups with their members and pages, and the totals.
Lines DetailTexts(const GroupDetails& details) {
    Lines texts = {"words=" + std::to_string(details.Totals().words) +
                   " spellings=" + std::to_string(details.Totals().spellings)};
    for (const GroupDetail& group : details.Groups()) {
        std::string text = group.head + "=" + std::to_string(group.count) + ":";
        for (const GroupMember& member : group.members) {
            text += " " + member.spelling + "=" + std::to_string(member.count);
        }
        for (const PageCount& page : group.pages) {
            text += " p" + std::to_string(page.page) + "=" + std::to_string(page.count);
        }
        texts.push_back(text);
    }
    return texts;
}

TEST_F(UnicodeRunTest, TheDetailsCountSpacelessWordsAlikeInEveryRun) {
    const std::string path =
        dir_.Write("ja.htm", "<p>日本語の文章。日本語の文章。日本語の文章。我爱北京。</p>");
    const Lines expected = {"words=12 spellings=6", "日本語=3: 日本語=3 p0=3",
                            "文章=3: 文章=3 p0=3", "の=3: の=3 p0=3"};
    const RunRequest request = Detailed(Settings());

    GroupDetails single;
    Buffers singleBuffers(Cp1251());
    RunSingleFile(OfFile(request, path),
                  {.codePage = Cp1251(), .buffers = singleBuffers, .details = &single});
    EXPECT_EQ(DetailTexts(single), expected);

    GroupDetails checked;
    Buffers checkedBuffers(Cp1251());
    testing::RunCheckedFilesInOrder(
        {{path, true}}, request,
        {.codePage = Cp1251(), .buffers = checkedBuffers, .details = &checked});
    EXPECT_EQ(DetailTexts(checked), expected);

    GroupDetails parallel;
    Buffers parallelBuffers(Cp1251());
    RunCheckedPages(OnTwoThreads(request, {{path, true}}),
                    {.codePage = Cp1251(), .buffers = parallelBuffers, .details = &parallel});
    EXPECT_EQ(DetailTexts(parallel), expected);
}

// Pages worked on in parallel look their spellings up in tables of those
// already resolved; a spaceless spelling found there is its own group too.
TEST_F(UnicodeRunTest, ThePagesInParallelGroupSpacelessWordsAsOneAtATime) {
    const Lines texts = {"日本語の文章を読む。", "我爱北京天安门。", "Tokyo 東京、東京都。",
                         "ภาษาไทยภาษาไทย", "コンピューターとコンピュータ。"};
    std::mt19937 random(11);
    std::vector<FileEntry> entries;
    for (int i = 0; i < 40; ++i) {
        std::string text = "<p>";
        for (int w = 0; w < 6; ++w) {
            text += texts[random() % texts.size()];
        }
        entries.push_back({dir_.Write(std::to_string(i) + ".htm", text + "</p>"), true});
    }
    GroupDetails plainDetails;
    Buffers plain(Cp1251());
    testing::RunCheckedFilesInOrder(
        entries, Detailed(Settings()),
        {.codePage = Cp1251(), .buffers = plain, .details = &plainDetails});
    ASSERT_GT(plain.table.Count(), 10U);

    GroupDetails details;
    Buffers buffers(Cp1251());
    CheckedRunOptions options;
    options.publishSpellingsAfter = 1;  // a table after every page
    ASSERT_EQ(
        RunCheckedPages(OnTwoThreads(Detailed(Settings()), entries),
                        {.codePage = Cp1251(), .buffers = buffers, .details = &details}, options),
        RunOutcome::Finished);
    EXPECT_EQ(buffers.table.RowTexts(), plain.table.RowTexts());
    EXPECT_EQ(DetailTexts(details), DetailTexts(plainDetails));
}

// Words that hold one another under the cuts, in several scripts, so that
// which of them heads a group depends on which comes first.
TEST(UnicodeGroupingTest, AgreesWithThePlainWalk) {
    const Lines stems = {"дом",      "дома",       "ДОМАШНИЙ", "домашняя", "λόγος",    "ΛΌΓΟΙ",
                         "λογικά",   "house",      "HOUSES",   "housing",  "Ärger",    "ärgerlich",
                         "カタカナ", "カタカナ語", "ภาษา",     "ภาษาไทย",  "abc1",     "port",
                         "report",   "sport",      "٢٠٢٤",     "ab",       "中华人民", "人民共和国",
                         "北京",     "の"};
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
        WordGrouper grouper(Reading::Unicode(Cp1251()));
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
