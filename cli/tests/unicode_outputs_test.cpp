// Every output of a Unicode run is the UTF-8 the run holds, never passed
// through the code page: a page in a declared charset and a UTF-8 page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/tests/cli_fixture.h"

namespace {

// "Дома у моря, / а мы дома. / Домами" in KOI8-R, which the page declares.
const char* const kKoi8Page =
    "<html><head><meta charset=\"koi8-r\"></head>\r\n"
    "<body>\r\n"
    "<p>\xE4\xCF\xCD\xC1 \xD5 \xCD\xCF\xD2\xD1,\r\n"
    "\xC1 \xCD\xD9 \xC4\xCF\xCD\xC1.</p>\r\n"
    "<p>\xE4\xCF\xCD\xC1\xCD\xC9</p>\r\n";
// Declares no charset, unlike the page above. Its last word, "дом", is not in the group the
// outputs below expect.
const char* const kUtf8Page = "<p>Дома дома домами дом</p>\n";

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// expected is the whole of stdout, not a part of it.
struct UnicodeOutputCase {
    std::string name;
    std::vector<std::string> options;
    std::string expected;
};

// The name is enough to find the row; the options and the long expected text are left out.
void PrintTo(const UnicodeOutputCase& c, std::ostream* out) {
    *out << c.name;
}

// CliTest is a fixture already, so just the parameter interface is added. TestWithParam would
// bring in ::testing::Test a second time.
class CliUnicodeOutputTest : public CliTest,
                             public ::testing::WithParamInterface<UnicodeOutputCase> {};

TEST_P(CliUnicodeOutputTest, PrintsAndSavesUtf8) {
    Write("koi.html", kKoi8Page);
    Write("ru.html", kUtf8Page);
    std::vector<std::string> args = {"--unicode", "--checked"};
    // The row's options go between the common ones and the files. The order of the files matters:
    // koi.html comes first in the per-page lines and in the fragments.
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    args.insert(args.end(), {"koi.html", "ru.html"});
    const Result printed = Run(args);
    EXPECT_EQ(printed.status, 0) << printed.err;
    // Compared byte for byte, line ends included: on stdout the text and TSV tables end lines in
    // LF, the CSV in CR LF.
    EXPECT_EQ(printed.out, GetParam().expected);
}

// The numbers can be checked by hand. The pages hold 7 and 4 words, 11 in all. "Дома" and "дома"
// occur twice each, "Домами" and "домами" once each, which makes 6, or 3 a page, and 6 of 11 is
// 54.55 percent. The line break inside the first paragraph becomes a space in the fragments. The
// function at the end names each test after its row, as in .../Csv, instead of by number.
INSTANTIATE_TEST_SUITE_P(
    Outputs, CliUnicodeOutputTest,
    ::testing::Values(UnicodeOutputCase{"Text", {}, "Дома дома Домами домами=6\n"},
                      UnicodeOutputCase{"TextPerPage",
                                        {"--format", "text", "--per-page"},
                                        "Дома дома Домами домами=6\n"
                                        "  koi.html: 3\n"
                                        "  ru.html: 3\n"},
                      UnicodeOutputCase{"TsvPerPage",
                                        {"--format", "tsv", "--per-page"},
                                        "group\tpage\tcount\n"
                                        "Дома\tkoi.html\t3\n"
                                        "Дома\tru.html\t3\n"},
                      UnicodeOutputCase{"Csv",
                                        {"--format", "csv"},
                                        "group,count,share,pages,members\r\n"
                                        "Дома,6,54.55,2,Дома=2; дома=2; Домами=1; домами=1\r\n"},
                      UnicodeOutputCase{"Fragments",
                                        {"--stage", "fragments"},
                                        "Дома у моря, а мы дома.\n"
                                        "Домами\n"
                                        "Дома дома домами дом\n"},
                      // The text as read is the blocks of the pages.
                      UnicodeOutputCase{"StageText",
                                        {"--stage", "text"},
                                        "Дома у моря, а мы дома.\n"
                                        "Домами\n"
                                        "Дома дома домами дом\n"},
                      UnicodeOutputCase{
                          "Words",
                          {"--stage", "words"},
                          "Дома\nу\nморя\nа\nмы\nдома\nДомами\nДома\nдома\nдомами\nдом\n"}),
    [](const ::testing::TestParamInfo<UnicodeOutputCase>& param) { return param.param.name; });

// The saved classic file is UTF-8 too, in CR LF lines; JSON and the HTML
// report hold the words as they are.
TEST_F(CliTest, AUnicodeRunSavesAndReportsUtf8) {
    Write("koi.html", kKoi8Page);
    Write("ru.html", kUtf8Page);
    EXPECT_EQ(Run({"--unicode", "--checked", "-o", "saved", "koi.html", "ru.html"}).status, 0);
    // The same line as the Text row above prints, but ending in CR LF in the file where stdout has
    // LF.
    EXPECT_EQ(ReadAll(dir_ / "saved"), "Дома дома Домами домами=6\r\n");
    const Result json = Run({"--unicode", "--checked", "--format", "json", "koi.html", "ru.html"});
    EXPECT_NE(json.out.find("\"head\": \"Дома\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"word\": \"Домами\""), std::string::npos) << json.out;
    const Result html = Run({"--unicode", "--checked", "--format", "html", "koi.html", "ru.html"});
    EXPECT_NE(html.out.find("<td class=\"head\"><bdi>Дома</bdi></td>"), std::string::npos);
    // The 1 is the count of this spelling alone: "Домами" stands once in koi.html, and "домами" in
    // ru.html is a member of its own.
    EXPECT_NE(html.out.find("<span class=\"member\"><bdi>Домами</bdi> <span class=\"n\">1</span>"),
              std::string::npos);
}

}  // namespace
