/*
 * Follows a page from its bytes to the lines the program reads: cutting at line breaks, the
 * charset sniff, UTF-8 decoding, and PageLines, which picks a decoder by the byte-order mark and
 * gives the lines out as windows-1251 bytes. The conversions are tested through tables of inputs
 * and results, the loading through files in a temporary folder. The later tests cover the length
 * limits on reading lines back and the existence test, which judges a path by its kind and its
 * modification year.
 */
#include "core/reading/page_loading.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cerrno>
#include <ctime>

#include "core/reading/buffers.h"
#include "core/text/error.h"
#include "testing/test_support.h"

namespace lexoscope {
namespace {

using testing::Cp1251;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Ru;
using testing::TempDir;
using Lines = std::vector<std::string>;

// ---- Cutting 8-bit content into lines ----

struct SplitCase {
    std::string content;
    Lines lines;
};

void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << testing::Printable(c.content);
}

class SplitTextLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextLinesTest, CutsAtCrLfOrCrLf) {
    EXPECT_EQ(SplitTextLines(GetParam().content), GetParam().lines);
}

// A break ends a line and does not open another, so "a\r\n" is one line, while "\n" is one empty
// line. The contents holding a NUL are built with an explicit length, since a plain literal would
// be cut at the NUL before it reached the function.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTextLinesTest,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"a", {"a"}}, SplitCase{"a\r\n", {"a"}},
                      SplitCase{"a\rb", {"a", "b"}}, SplitCase{"a\nb\n", {"a", "b"}},
                      SplitCase{"a\n\rb", {"a", "", "b"}},    // LF CR is two breaks
                      SplitCase{"a\r\r\nb", {"a", "", "b"}},  // so is CR CR LF
                      SplitCase{"\n", {""}}, SplitCase{"\r\n\r\n", {"", ""}},
                      SplitCase{std::string("ab\0cd\nef", 8), {"ab"}},  // NUL ends it
                      SplitCase{std::string("\0abc", 4), {}},
                      SplitCase{"\xEF\xBB\xBFx", {"\xEF\xBB\xBFx"}},  // no BOM handling
                      SplitCase{" a \t", {" a \t"}}));

TEST(ReadTextLines, ReportsTheFullPathAndTheReason) {
    TempDir dir;
    const std::string missing = dir.Path() + "/missing.html";
    try {
        ReadTextLines(missing);
        // Reached only when nothing was thrown; without it the test would pass on a read that
        // succeeds.
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot open file \"" + missing + "\". No such file or directory");
    }
}

TEST(ReadTextLines, ReportsARelativePathAsAFullOne) {
    TempDir dir;
    // The temporary folder becomes the current directory, so the bare name must come back in the
    // message with that folder in front.
    testing::CurrentDirectory inDir(dir.Path());
    EXPECT_THROW(
        {
            try {
                ReadTextLines("nothing.txt");
            } catch (const Error& error) {
                EXPECT_THAT(error.what(), ::testing::StartsWith("Cannot open file \"" + dir.Path() +
                                                                "/nothing.txt\". "));
                // Thrown again so that EXPECT_THROW sees the error; if it stopped at this handler,
                // the outer check would report that nothing was thrown.
                throw;
            }
        },
        Error);
}

// ---- The charset sniff ----

TEST(SniffUtf8Charset, NeedsBothMarksOnOneOfTheFirst21Lines) {
    const CodePage& cp = Cp1251();
    // The marks are "charset" and "utf" in any case. The value is not parsed, so UTF-16 counts
    // just as UTF-8 does, but the two marks on different lines do not.
    EXPECT_TRUE(SniffUtf8Charset(cp, {"<meta charset=\"utf-8\">"}));
    EXPECT_TRUE(SniffUtf8Charset(cp, {"content=\"text/html; Charset=UTF-16\""}));
    EXPECT_TRUE(SniffUtf8Charset(cp, {"charset=windows-1251 outfit"}));  // OUTFIT holds UTF
    EXPECT_FALSE(SniffUtf8Charset(cp, {"charset=windows-1251", "utf"}));
    EXPECT_FALSE(SniffUtf8Charset(cp, {}));

    // Twenty fillers put the mark at index 20, the last line looked at; one more filler in front
    // moves it to index 21, out of reach.
    Lines lines(20, "x");
    lines.push_back("charset=utf-8");  // line 21
    EXPECT_TRUE(SniffUtf8Charset(cp, lines));
    lines.insert(lines.begin(), "x");  // now line 22
    EXPECT_FALSE(SniffUtf8Charset(cp, lines));
}

// ---- UTF-8 decoding ----

struct DecodeCase {
    std::string bytes;
    // No value means malformed bytes, which is different from the empty text that empty input
    // gives.
    std::optional<std::u16string> text;
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << testing::Printable(c.bytes);
}

class DecodeUtf8Test : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8Test, DecodesTheLenientSixteenBitForm) {
    EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().text);
}

// The lead byte gives the length and its low bits, and each continuation adds six: D0 96 is 0x10
// << 6 | 0x16 = 0x0416. Nothing checks the result, so C0 8A gives 0x0A and ED A0 80 gives the lone
// surrogate 0xD800. Strings of one NUL are built by count because u"\0" would convert to an empty
// string.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeUtf8Test,
    ::testing::Values(DecodeCase{"", u""}, DecodeCase{"abc", u"abc"},
                      DecodeCase{"\xD0\x96", u"\u0416"},  // Ж
                      DecodeCase{"\xE2\x80\xA8", u"\u2028"},
                      DecodeCase{"\xC0\x8A", u"\n"},  // overlong accepted
                      DecodeCase{"\xC0\x80", std::u16string(1, u'\0')},
                      DecodeCase{"\xED\xA0\x80", std::u16string(1, char16_t(0xD800))},
                      DecodeCase{"\x80\x80", std::u16string(1, u'\0')},      // 0x80 leads two bytes
                      DecodeCase{"\xA0\x80\x80", std::u16string(1, u'\0')},  // 0xA0 leads three
                      DecodeCase{"\xD0", std::nullopt},                      // cut short
                      DecodeCase{"\xE2\x80", std::nullopt},
                      DecodeCase{"\xD0\x41", std::nullopt},  // not a continuation
                      DecodeCase{"a\xE0\x41\x80", std::nullopt},
                      DecodeCase{"\xF0\x9F\x98\x80", std::nullopt},  // four bytes fail
                      DecodeCase{"\xC8", std::nullopt}));            // a windows-1251 letter

TEST(Utf8LineToCodePage, NarrowsOrEmptiesTheLine) {
    EXPECT_EQ(Utf8LineToCodePage(Cp1251(), "\xD0\x9C\xD0\xB8\xD1\x80"), Ru("Мир"));
    EXPECT_EQ(Utf8LineToCodePage(Cp1251(), "plain ascii"), "plain ascii");
    // These are windows-1251 bytes, not UTF-8, so decoding fails and the line becomes empty
    // instead of passing through unchanged.
    EXPECT_EQ(Utf8LineToCodePage(Cp1251(), Ru("Мир")), "");
    // One bad sequence costs the whole line: the readable "x " in front of it is not kept.
    EXPECT_EQ(Utf8LineToCodePage(Cp1251(), "x \xF0\x9F\x98\x80"), "");
}

// ---- Loading a page file by its byte-order mark ----

struct LoadCase {
    const char* name;
    std::string bytes;
    Lines lines;  // windows-1251 bytes
};

void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

class LoadPageFileTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadPageFileTest, DecodesByTheByteOrderMarkAlone) {
    TempDir dir;
    PageLines page(Cp1251());
    page.LoadPageFile(dir.Write("page.html", GetParam().bytes));
    EXPECT_EQ(page.NarrowLines(), GetParam().lines);
}

// Writes each code unit with its low byte first, after the mark FF FE: U+0416 becomes 16 04. A
// character beyond U+FFFF is already two units in the string and goes out as two pairs.
std::string Utf16Le(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// The same with the high byte first, after the mark FE FF: U+0416 becomes 04 16.
std::string Utf16Be(const std::u16string& text) {
    std::string bytes = "\xFE\xFF";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c >> 8));
        bytes.push_back(static_cast<char>(c & 0xFF));
    }
    return bytes;
}

// With the UTF-8 mark the content is decoded as a whole, so one bad byte on the second line also
// loses "good" on the first. U+2028 breaks lines in decoded text. In UTF-16 a last odd byte is
// dropped, and a surrogate pair narrows to a single '?'. The literal "\xFF\xFE" stands apart from
// "a" because the hex escape would otherwise take in the letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadPageFileTest,
    ::testing::Values(
        LoadCase{"EightBit", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        LoadCase{"EightBitLfCr", "a\n\rb", {"a", "", "b"}},
        LoadCase{"EightBitNul", std::string("ab\0cd", 5), {"ab"}},
        LoadCase{"EightBitUtf8Bytes", "\xD0\x96", {"\xD0\x96"}},  // no sniffing here
        LoadCase{"Utf8Bom", "\xEF\xBB\xBF\xD0\x96\xD0\xB8\xE2\x80\xA8z\r\n", {Ru("Жи"), "z"}},
        LoadCase{"Utf8BomMalformed", "\xEF\xBB\xBFgood\nbad\xC8", {}},
        LoadCase{"Utf8BomOnly", "\xEF\xBB\xBF", {}},
        LoadCase{"Utf16Le", Utf16Le(u"Жи\r\nx\u2028y\n"), {Ru("Жи"), "x", "y"}},
        LoadCase{"Utf16LeNul", Utf16Le(std::u16string(u"ab\0cd", 5)), {"ab"}},
        LoadCase{"Utf16LeOddByte", Utf16Le(u"ab") + "c", {"ab"}},
        LoadCase{"Utf16LeOneByte",
                 "\xFF\xFE"
                 "a",
                 {}},
        LoadCase{"Utf16Be", Utf16Be(u"Жи\rq"), {Ru("Жи"), "q"}},
        LoadCase{"Utf16LeEmoji", Utf16Le(u"a\U0001F600"), {"a?"}}, LoadCase{"Empty", "", {}}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(LoadPageFile, KeepsThePreviousPageWhenTheFileCannotBeOpened) {
    TempDir dir;
    PageLines page(Cp1251());
    page.LoadPageFile(dir.Write("a.html", "first\nsecond"));
    // The load has to fail before it touches the stored lines, or the page shown until now would
    // be lost.
    EXPECT_THROW(page.LoadPageFile(dir.Path() + "/gone.html"), Error);
    EXPECT_THAT(page.NarrowLines(), ElementsAre("first", "second"));
}

// ---- The line limit of the 8-bit view ----

TEST(PageLines, ALineOfMoreThan65535CodeUnitsCannotBeRead) {
    PageLines page(Cp1251());
    // 65,535 is the longest line that can still be read, so this length must pass.
    page.AppendLines({std::string(65535, 'a'), "short"});
    EXPECT_EQ(page.NarrowLines()[0].size(), 65535u);

    page.AppendLines({std::string(65536, 'b')});
    EXPECT_EQ(page.Count(), 3u);
    EXPECT_EQ(page.NarrowLine(1), "short");
    try {
        page.NarrowLines();
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Line too long");
    }
}

TEST(PageLines, TheLimitCountsUnicodeCodeUnitsNotNarrowedBytes) {
    TempDir dir;
    PageLines page(Cp1251());
    // 32,768 emoji are 65,536 code units though they narrow to 32,768 bytes.
    std::u16string emoji;
    for (int i = 0; i < 32768; ++i) {
        emoji += u"\U0001F600";
    }
    page.LoadPageFile(dir.Write("p.html", Utf16Le(emoji)));
    // 65,536 units are one over the limit, so the length must be taken from the stored text,
    // before narrowing.
    EXPECT_THROW(page.NarrowLines(), Error);
}

// ---- Fragments read back at most 4,096 characters ----

TEST(FragmentList, AFragmentReadsBackAsItsFirst4096Characters) {
    FragmentList fragments;
    fragments.AppendLines({std::string(5000, 'x'), "ok"});
    // The last 904 characters are left out on reading; the rest does not spill into the next
    // fragment.
    EXPECT_EQ(fragments.Lines()[0], std::string(4096, 'x'));
    EXPECT_EQ(fragments.Lines()[1], "ok");
}

// ---- The existence test ----

void SetModified(const std::string& path, int year) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = 5;
    local.tm_mday = 15;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    const utimbuf times{std::mktime(&local), std::mktime(&local)};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
}

TEST(ExistenceTest, PassesRegularFilesDatedFrom1980To2107) {
    TempDir dir;
    const std::string file = dir.Write("a.html", "x");
    EXPECT_TRUE(PassesExistenceTest(file));
    EXPECT_FALSE(PassesExistenceTest(dir.Path()));
    EXPECT_FALSE(PassesExistenceTest(dir.Path() + "/missing.html"));

    struct Case {
        int year;
        bool passes;
    };
    for (const Case c :
         {Case{1979, false}, Case{1980, true}, Case{2107, true}, Case{2108, false}}) {
        SetModified(file, c.year);
        EXPECT_EQ(PassesExistenceTest(file), c.passes) << c.year;
    }

    // The loop leaves the file dated 2108, which would make the link fail for its date.
    SetModified(file, 2000);
    const std::string link = dir.Path() + "/link.html";
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    EXPECT_TRUE(PassesExistenceTest(link));
    // Without its target the link fails, which shows that the test looks at the file behind a link
    // and not at the link.
    std::remove(file.c_str());
    EXPECT_FALSE(PassesExistenceTest(link));
}

// Each way of failing the test is told apart, for the user to be told why
// a page was passed over.
TEST(ExistenceTest, TellsWhichRuleAPathFails) {
    TempDir dir;
    const std::string page = dir.Write("page.html", "x");
    // Opening a FIFO for reading waits for a writer, so a check that opened the path would hang on
    // this one.
    const std::string fifo = dir.Path() + "/pipe.html";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string old = dir.Write("old.html", "x");
    SetModified(old, 1979);
    const std::string late = dir.Write("late.html", "x");
    SetModified(late, 2108);
    const std::string dangling = dir.Path() + "/dangling.html";
    ASSERT_EQ(symlink((dir.Path() + "/gone.html").c_str(), dangling.c_str()), 0);

    struct Case {
        std::string path;
        ExistenceFailure failure;
        // The errno value when the path could not be examined, 0 when it was examined and passed
        // or broke a rule.
        int error;
    };
    // The last path goes through a regular file as if it were a folder; ENOTDIR counts as Missing
    // too, since no such page can exist.
    for (const Case& c : {
             Case{page, ExistenceFailure::None, 0},
             Case{fifo, ExistenceFailure::NotRegularFile, 0},
             Case{dir.Path(), ExistenceFailure::NotRegularFile, 0},
             Case{old, ExistenceFailure::DatedBefore1980, 0},
             Case{late, ExistenceFailure::DatedAfter2107, 0},
             Case{dir.Path() + "/missing.html", ExistenceFailure::Missing, ENOENT},
             Case{dangling, ExistenceFailure::Missing, ENOENT},
             Case{page + "/below.html", ExistenceFailure::Missing, ENOTDIR},
         }) {
        const ExistenceCheck check = CheckExistence(c.path);
        EXPECT_EQ(check.failure, c.failure) << c.path;
        EXPECT_EQ(check.error, c.error) << c.path;
        // Keeps the yes-or-no form in step with the detailed one.
        EXPECT_EQ(PassesExistenceTest(c.path), c.failure == ExistenceFailure::None) << c.path;
    }
}

TEST(ExistenceTest, APageInAFolderThatCannotBeSearchedIsUnreadable) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root searches a folder of mode 000";
    }
    TempDir dir;
    ASSERT_EQ(mkdir((dir.Path() + "/locked").c_str(), 0700), 0);
    const std::string page = dir.Write("locked/page.html", "x");
    // The page is made while the folder is still open to its owner. The mode is 0 only during the
    // check and is restored before the expectations, so that the folder can be emptied afterwards.
    ASSERT_EQ(chmod((dir.Path() + "/locked").c_str(), 0), 0);
    const ExistenceCheck check = CheckExistence(page);
    chmod((dir.Path() + "/locked").c_str(), 0700);
    // Without search permission the system cannot tell whether the page exists, so this is kept
    // apart from Missing.
    EXPECT_EQ(check.failure, ExistenceFailure::Unreadable);
    EXPECT_EQ(check.error, EACCES);
}

}  // namespace
}  // namespace lexoscope
