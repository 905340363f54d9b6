/*
 * Checks the code-page word list step by step and then whole: splitting, the ignore list, and the
 * builder that reads the list from a file. Splitting runs on a table of cases, and the ignore list
 * is also compared with a reference implementation. The builder tests write real files into a
 * temporary folder, as the outcome depends on what kind of file bears the list's name.
 */
#include "core/words/word_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/text/error.h"
#include "testing/reference.h"
#include "testing/test_support.h"

namespace lexoscope {
namespace {

using testing::Cp1251;
using testing::Ru;
using testing::TempDir;
using Words = std::vector<std::string>;

// ---- Splitting fragments into words ----

struct SplitCase {
    Words fragments;
    Words words;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside SplitCase; a
// failing case then shows its fragments.
void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << testing::Printable(c.fragments);
}

class SplitWordsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitWordsTest, Splits) {
    EXPECT_EQ(SplitWords(GetParam().fragments), GetParam().words);
}

// A piece before a space needs three bytes, while the last piece is kept at any length: "a big
// house" loses its "a" and "see a" keeps it. The cut at 4,096 bytes comes before the split, so
// 4,094 bytes, a space and "abc" leave just the "a" of "abc", which is then the last piece and
// stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitWordsTest,
    ::testing::Values(SplitCase{{"a big house"}, {"big", "house"}},
                      SplitCase{{"see a"}, {"see", "a"}}, SplitCase{{"ok"}, {"ok"}},
                      SplitCase{{"at the door"}, {"the", "door"}},
                      SplitCase{{"one\ttwo"}, {"one\ttwo"}},
                      SplitCase{{"one  two"}, {"one", "two"}},  // the empty piece is dropped
                      SplitCase{{"\t\t\t x"}, {"x"}},           // trimmed first
                      SplitCase{{"ab \t\t\t x"}, {"", "x"}},    // a piece of blanks is a word
                      SplitCase{{"  ", "", "one@two x"}, {"one@two", "x"}},
                      SplitCase{{std::string(5000, 'w')}, {std::string(4096, 'w')}},
                      SplitCase{{std::string(4094, 'w') + " abc"}, {std::string(4094, 'w'), "a"}}));

// ---- The ignore list ----

TEST(ApplyIgnoreList, RemovesEveryOccurrenceInAnyCase) {
    Words words = {"the", "theme", "THE", "other", "The", Ru("Дом"), Ru("дОМ"), ""};
    // Entries compare whole and untrimmed: "The" takes out three words but leaves "theme", and
    // "the " with its blank matches none of them.
    ApplyIgnoreList(Cp1251(), {"The", Ru("ДОМ"), "the "}, words);
    EXPECT_EQ(words, (Words{"theme", "other", ""}));
    ApplyIgnoreList(Cp1251(), {""}, words);  // an empty entry removes empty words
    EXPECT_EQ(words, (Words{"theme", "other"}));
}

TEST(ApplyIgnoreList, AgreesWithTheReference) {
    const Words entries = {"window", "A", "", Ru("Ёж"), "b\"c", "x y", "MIXed"};
    const Words original = {"windows", "Window", "a", "A",      "",       Ru("ёж"), "b\"C",
                            "mixed",   "x",      "y", "WINDOW", Ru("ЁЖ"), "ab"};
    // Both functions edit the vector in place, so each gets its own copy.
    Words product = original;
    Words reference = original;
    ApplyIgnoreList(Cp1251(), entries, product);
    reference::ApplyIgnoreList(Cp1251(), entries, reference);
    EXPECT_EQ(product, reference);
}

// ---- The whole builder ----

TEST(BuildWordList, ReadsTheIgnoreListThenEditsTheWords) {
    TempDir dir;
    const std::string ignore = dir.Write("IgnoreList.txt", "\"quoted\"\r\none@two\nmail");
    const Words fragments = {"\"quoted\" one@two x", "e@mail mail \"\""};
    // Entries match words that still have their quotes and "@" signs. "e@mail" differs from "mail"
    // when it is looked up, and the "e mail" it becomes is not split again. The last piece, two
    // quotes, is edited down to an empty word and stays in the list.
    EXPECT_EQ(BuildWordList(Cp1251(), fragments, ignore), (Words{"x", "e mail", ""}));
    // Without the file every word stays, edited.
    EXPECT_EQ(BuildWordList(Cp1251(), fragments, dir.Path() + "/none.txt"),
              (Words{"quoted", "one two", "x", "e mail", "mail", ""}));
}

TEST(BuildWordList, AByteOrderMarkSpoilsTheFirstEntryOnly) {
    TempDir dir;
    // The list is split as plain bytes, so the three bytes of the mark stay in front of "alpha"
    // and that entry equals no word.
    const std::string ignore = dir.Write("IgnoreList.txt",
                                         "\xEF\xBB\xBF"
                                         "alpha\nbeta");
    EXPECT_EQ(BuildWordList(Cp1251(), {"alpha beta gamma"}, ignore), (Words{"alpha", "gamma"}));
}

TEST(BuildWordList, AFolderOfThatNameCountsAsNoList) {
    TempDir dir;
    // A file below that name makes the name itself a folder, which is turned away before any
    // attempt to read it.
    dir.Write("IgnoreList.txt/inside", "x");
    EXPECT_EQ(BuildWordList(Cp1251(), {"abc def"}, dir.Path() + "/IgnoreList.txt"),
              (Words{"abc", "def"}));
}

TEST(BuildWordList, AListThatCannotBeOpenedIsAnError) {
    TempDir dir;
    // The name exists, so the failure to open it must come out as an error and not pass for an
    // empty list.
    const std::string ignore = testing::MakeUnopenableFile(dir.Path() + "/IgnoreList.txt");
    try {
        BuildWordList(Cp1251(), {"abc"}, ignore);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot open file \"" + ignore + "\". No such device or address");
    }
}

TEST(BuildWordList, AListThatIsAFifoIsAnErrorNotAWait) {
    TempDir dir;
    const std::string ignore = dir.Path() + "/IgnoreList.txt";
    // Opening a FIFO to read normally waits for a writer, and none comes here, so a plain open
    // would hang the test. The mode lets the owner read it, which leaves the kind of file as the
    // reason for the error.
    ASSERT_EQ(mkfifo(ignore.c_str(), 0600), 0);
    try {
        BuildWordList(Cp1251(), {"abc"}, ignore);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot open file \"" + ignore + "\". Not a regular file");
    }
}

}  // namespace
}  // namespace lexoscope
