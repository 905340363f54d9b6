// --context: every occurrence of a word's group, on a few tiny pages.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/tests/cli_fixture.h"

namespace {

// Four lines; the group of "garden" stands at the start of the first
// fragment, inside one, at the end of one and as a fragment of its own.
const char* const kFirstPage =
    "<title>Garden notes</title>\n"
    "<p>The garden gate,\n"
    "seeds and gardens.</p>\n"
    "<p>Gardening</p>\n";
// "Садовник и садовники" in windows-1251.
const char* const kCyrillicPage =
    "<p>\xD1\xE0\xE4\xEE\xE2\xED\xE8\xEA \xE8 \xF1\xE0\xE4\xEE\xE2\xED\xE8\xEA\xE8</p>\n";

// Runs the command line on small pages and compares exit status, stdout and stderr to the byte.
// Each row of the two tables below is one such run: its args go in as written, and its name ends
// the test's name, so it must be unique within its table and free of spaces and punctuation. Two
// suites share the checks in ExpectTheCase and differ in the pages they write, which must exist
// before the program starts. The rows with status 2 expect nothing on stdout and a message on
// stderr.
struct ContextCase {
    std::string name;
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
};

// GoogleTest finds this function through the type's namespace, so it has to stay beside
// ContextCase. Without it a failing case would be shown as a dump of the object's bytes instead of
// its name.
void PrintTo(const ContextCase& c, std::ostream* out) {
    *out << c.name;
}

// Runs a case in a folder holding the pages of the table; -o saves what
// stdout shows, and nothing when there is nothing to show.
class ContextCaseTest : public CliTest, public ::testing::WithParamInterface<ContextCase> {
  protected:
    // Call it after the pages are written. It runs the program twice, first to stdout and then
    // with -o, and holds both results to the same expected text.
    void ExpectTheCase() {
        const Result result = Run(GetParam().args);
        EXPECT_EQ(result.status, GetParam().status);
        EXPECT_EQ(result.out, GetParam().out);
        EXPECT_EQ(result.err, GetParam().err);

        // GetParam() returns a const object, so the options of the second run are added to a copy.
        std::vector<std::string> args = GetParam().args;
        // Placed in front, the pair leaves the case's own arguments in their order, with the page
        // names still last.
        args.insert(args.begin(), {"-o", "saved"});
        EXPECT_EQ(Run(args).status, GetParam().status);
        // This checks both directions: a successful run must leave the file, and a failed one must
        // not create it, not even empty. The first run had no -o, so it does not account for the
        // file.
        EXPECT_EQ(fs::exists(dir_ / "saved"), GetParam().status == 0);
        if (GetParam().status == 0) {
            // Read only after success, because a failed run is expected to leave no file.
            EXPECT_EQ(ReadAll(dir_ / "saved"), GetParam().out);
        }
    }
};

// A TEST_P runs with every table instantiated for its class. This empty class ties the table below
// to the pages written here; sharing ContextCaseTest directly would run the Unicode rows on these
// pages too.
class CliContextTest : public ContextCaseTest {};

// Every case gets all four pages and names the ones it wants in its args, so a new row can use any
// of them without a change here.
TEST_P(CliContextTest, ListsTheOccurrencesOfTheGroup) {
    Write("a.html", kFirstPage);
    Write("b.html", "<p>garden</p>\n");
    // The line break in the name would split a row of the text output in two. The table expects
    // the name quoted as $'new\nline.html' instead, which keeps one occurrence to a row.
    Write("new\nline.html", "<p>old gardens</p>\n");
    Write("ru.html", kCyrillicPage);
    ExpectTheCase();
}

// Without --width, 40 characters stand on each side. A shorter left side is padded so that the
// words line up: "Garden notes The " has 17 characters, so a.html:2: is followed by one separating
// space and 23 of padding. The locations are padded to the longest as well. With the quoted name,
// 20 characters long, the 9 of a.html:1: get 11 more, then the separator and the 8 of --width 8,
// which makes 20 spaces. Neither "gardener" nor "GARDENS" is on a page in that form; the group is
// found all the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliContextTest,
    ::testing::Values(
        ContextCase{"AMemberInAnyLetterCase",
                    {"--checked", "--context", "GARDENS", "a.html", "b.html"},
                    0,
                    "a.html:1:                                         Garden notes The garden "
                    "gate seeds and gardens\n"
                    "a.html:2:                        Garden notes The garden gate seeds and "
                    "gardens Gardening\n"
                    "a.html:3:  Garden notes The garden gate seeds and gardens Gardening\n"
                    "a.html:4: notes The garden gate seeds and gardens Gardening\n"
                    "b.html:1:                                         garden\n",
                    ""},
        ContextCase{"TheStemRuleANarrowWidthAndANameWithANewline",
                    {"--checked", "--context", "gardener", "--width", "8", "a.html", "b.html",
                     "new\nline.html"},
                    0,
                    "a.html:1:                    Garden notes T\n"
                    "a.html:2:            tes The garden gate se\n"
                    "a.html:3:            eds and gardens Gardeni\n"
                    "a.html:4:            gardens Gardening\n"
                    "b.html:1:                    garden\n"
                    "$'new\\nline.html':1:     old gardens\n",
                    ""},
        ContextCase{"OneFileWithoutContext",
                    {"--context", "gardens", "--width", "0", "a.html"},
                    0,
                    "a.html:1: Garden\n"
                    "a.html:2: garden\n"
                    "a.html:3: gardens\n"
                    "a.html:4: Gardening\n",
                    ""},
        ContextCase{"ACyrillicWordInTheCodePage",
                    {"--codepage", "cp1251", "--context", "САДОВНИК", "ru.html"},
                    0,
                    "ru.html:1:                                         Садовник и садовники\n"
                    "ru.html:1:                              Садовник и садовники\n",
                    ""},
        ContextCase{"Json",
                    {"--context", "gate", "--format", "json", "--width", "10", "a.html"},
                    0,
                    "[\n"
                    "  {\n"
                    "    \"page\": \"a.html\",\n"
                    "    \"line\": 2,\n"
                    "    \"left\": \"he garden \",\n"
                    "    \"word\": \"gate\",\n"
                    "    \"right\": \" seeds and\"\n"
                    "  }\n"
                    "]\n",
                    ""},
        ContextCase{"NoGroupHoldsTheWord",
                    {"--checked", "--context", "zebra", "a.html", "b.html"},
                    2,
                    "",
                    "lexoscope-cli: no group holds \"zebra\"\n"},
        ContextCase{"AShortWord",
                    {"--context", "the", "a.html"},
                    2,
                    "",
                    "lexoscope-cli: no group holds \"the\": words of three characters or fewer "
                    "are never grouped\n"},
        ContextCase{"AWordTheCodePageCannotWrite",
                    {"--codepage", "cp1252", "--context", "САДОВНИК", "ru.html"},
                    2,
                    "",
                    "lexoscope-cli: the code page cp1252 cannot write \"САДОВНИК\" (see "
                    "--codepage)\n"
                    "Try 'lexoscope-cli --help'.\n"},
        ContextCase{"WidthWithoutContext",
                    {"--width", "5", "a.html"},
                    2,
                    "",
                    "lexoscope-cli: --width goes with --context\n"
                    "Try 'lexoscope-cli --help'.\n"},
        ContextCase{"AFormatOtherThanTextOrJson",
                    {"--context", "gate", "--format", "csv", "a.html"},
                    2,
                    "",
                    "lexoscope-cli: --context prints text or json, no other --format\n"
                    "Try 'lexoscope-cli --help'.\n"}),
    [](const ::testing::TestParamInfo<ContextCase>& param) { return param.param.name; });

// ---- In the Unicode reading ----

// "Дома у моря, / а мы дома. / Домами" in KOI8-R, which the page declares.
const char* const kKoi8Page =
    "<html><head><meta charset=\"koi8-r\"></head>\r\n"
    "<body>\r\n"
    "<p>\xE4\xCF\xCD\xC1 \xD5 \xCD\xCF\xD2\xD1,\r\n"
    "\xC1 \xCD\xD9 \xC4\xCF\xCD\xC1.</p>\r\n"
    "<p>\xE4\xCF\xCD\xC1\xCD\xC9</p>\r\n";

// The text after a UTF-16 little-endian byte-order mark.
std::string Utf16LittleEndianPage(std::u16string_view text) {
    // The mark FF FE announces little-endian order. The literal holds no zero byte, so building
    // the string from it loses nothing.
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        // The low byte goes first: U+0414 becomes 14 04, and "<" becomes 3C 00. Zero bytes are
        // therefore part of the page, and the result must be handled with its length, not as a C
        // string.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// A class of its own again, so that these rows meet only the pages below. It also lets both tables
// use names such as AShortWord.
class CliUnicodeContextTest : public ContextCaseTest {};

TEST_P(CliUnicodeContextTest, ListsTheOccurrencesInUtf8) {
    // The last word has three letters, so it appears in the context of the others but never as an
    // occurrence.
    Write("ru.html", "<p>Дома дома домами дом</p>\n");
    Write("koi.html", kKoi8Page);
    Write("bom.html", Utf16LittleEndianPage(u"<p>Дома\r\nдома домами</p>\r\n"));
    // A line break only for the Unicode reading.
    Write("sep.html", "<p>первая строка\u2028вторая строка</p>\n");
    Write("long.html", "<p>" + std::string(70000, 'x') + "</p><p>garden gardens</p>\n");
    ExpectTheCase();
}

// Widths count characters, not UTF-8 bytes: with --width 4 the second row is "ома " before the
// word and " дом" after it, though each Cyrillic letter takes two bytes. Unlike in the first
// table, the comma after "моря" stays in the context. A blank at the right end is dropped in text:
// with --width 6 the right side of the first bom.html row is " дома ", yet the row ends at the
// letter. U+2028 starts a new line for the numbering and shows as a space in the context.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliUnicodeContextTest,
    ::testing::Values(
        ContextCase{"AWordTheCodePageCannotWrite",
                    {"--codepage", "cp1252", "--unicode", "--context", "ДОМАМИ", "ru.html"},
                    0,
                    "ru.html:1:                                         Дома дома домами дом\n"
                    "ru.html:1:                                    Дома дома домами дом\n"
                    "ru.html:1:                               Дома дома домами дом\n",
                    ""},
        ContextCase{"TheLinesOfADeclaredCharsetPage",
                    {"--unicode", "--checked", "--context", "дома", "koi.html", "ru.html"},
                    0,
                    // The paragraph is one text; each word is found on its own line.
                    "koi.html:3:                                         Дома у моря, а мы дома. "
                    "Домами\n"
                    "koi.html:4:                       Дома у моря, а мы дома. Домами\n"
                    "koi.html:5:                 Дома у моря, а мы дома. Домами\n"
                    "ru.html:1:                                          Дома дома домами дом\n"
                    "ru.html:1:                                     Дома дома домами дом\n"
                    "ru.html:1:                                Дома дома домами дом\n",
                    ""},
        ContextCase{"TheSingleFileRunDecodesAlike",
                    {"--unicode", "--context", "ДОМА", "--width", "10", "koi.html"},
                    0,
                    "koi.html:3:           Дома у моря, а\n"
                    "koi.html:4: оря, а мы дома. Домами\n"
                    "koi.html:5:  мы дома. Домами\n",
                    ""},
        ContextCase{"TheWidthCountsCharacters",
                    {"--unicode", "--context", "домами", "--width", "4", "ru.html"},
                    0,
                    "ru.html:1:     Дома дом\n"
                    "ru.html:1: ома дома дом\n"
                    "ru.html:1: ома домами дом\n",
                    ""},
        ContextCase{"AByteOrderMarkedPage",
                    {"--unicode", "--checked", "--context", "дома", "--width", "6", "bom.html"},
                    0,
                    "bom.html:1:       Дома дома\n"
                    "bom.html:2:  Дома дома домам\n"
                    "bom.html:2:  дома домами\n",
                    ""},
        ContextCase{
            "JsonWithTheLinesOfTheDecodedPage",
            {"--unicode", "--context", "строки", "--format", "json", "--width", "3", "sep.html"},
            0,
            "[\n"
            "  {\n"
            "    \"page\": \"sep.html\",\n"
            "    \"line\": 1,\n"
            "    \"left\": \"ая \",\n"
            "    \"word\": \"строка\",\n"
            "    \"right\": \" вт\"\n"
            "  },\n"
            "  {\n"
            "    \"page\": \"sep.html\",\n"
            "    \"line\": 2,\n"
            "    \"left\": \"ая \",\n"
            "    \"word\": \"строка\",\n"
            "    \"right\": \"\"\n"
            "  }\n"
            "]\n",
            ""},
        ContextCase{"ALineOfAnyLength",
                    {"--unicode", "--context", "gardens", "--width", "5", "long.html"},
                    0,
                    "long.html:1: xxxx garden gard\n"
                    "long.html:1: rden gardens\n",
                    ""},
        ContextCase{"AShortWord",
                    {"--unicode", "--context", "дом", "ru.html"},
                    2,
                    "",
                    "lexoscope-cli: no group holds \"дом\": words of three characters or fewer "
                    "are never grouped\n"},
        ContextCase{"AWordThatIsNotUtf8",
                    {"--unicode", "--context", "\xC4\xCF\xCD\xC1", "koi.html"},
                    2,
                    "",
                    "lexoscope-cli: --context needs a word in UTF-8\n"
                    "Try 'lexoscope-cli --help'.\n"}),
    [](const ::testing::TestParamInfo<ContextCase>& param) { return param.param.name; });

}  // namespace
