// The table in each output format, byte for byte, on two small pages.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli/tests/cli_fixture.h"

namespace {

// Runs the command-line program over small HTML pages and compares what it prints, and what it
// saves through -o, with fixed text. Two parameterised suites and one plain test share the CliTest
// fixture: pages are written first, the program is run on their names, and the result's status and
// output are checked before the saved file is read from dir_. The two page constants determine the
// numbers in the table cases, so editing a word here shifts counts, shares and totals throughout
// the expected strings. The language cases look only at how the report starts, its heading, and
// whether the saved copy equals stdout.
const char* const kFirstPage =
    "<title>Garden Garden</title>\n"
    "<p>gardens and gardening, the garden gate, seeds</p>\n";
// The name holds a comma, which CSV quotes.
const char* const kSecondPageName = "b,c.html";
// Adds 8 words to the first page's 9, giving the 17 in the JSON totals. The capitalised Seeds, the
// semicolon stuck to seed and the quoted gate are deliberate input: case variants count as
// separate members, the semicolon stays in the spelling "seed;", while the commas and the double
// quotes are dropped. This page gives Garden 1, seeds 3 and gate 2, the figures of the per-page
// rows.
const char* const kSecondPage =
    "<p>seeds, Seeds and seed; the garden \"gate\"</p>\n"
    "<p>gates</p>\n";

// One row of the format table. The same two pages serve every row, so rows differ only in the
// options passed and the text expected back.
struct FormatCase {
    // Becomes the suffix of the generated test name, so it must be unique within the suite and
    // hold only characters GoogleTest accepts there: no spaces, dashes or dots.
    std::string name;
    // Placed between --checked and the page names. An empty list has a second meaning in the test
    // body: it turns off the check of the saved file.
    std::vector<std::string> options;
    // Compared whole, so line endings count: the CSV rows end in CRLF, the text, TSV and JSON ones
    // in LF. The same string must match both stdout and the saved file.
    std::string expected;
};

// Takes WithParamInterface rather than TestWithParam because CliTest already brings in the
// GoogleTest base class; TestWithParam would add a second copy of it and make the fixture
// ambiguous.
class CliFormatTest : public CliTest, public ::testing::WithParamInterface<FormatCase> {};

// Runs the program twice with the same arguments, first for stdout and then with -o added, and
// holds both results against one expected string. Any difference between the printing path and the
// saving path therefore shows up as a failure of the second comparison.
TEST_P(CliFormatTest, PrintsAndSavesTheTableExactly) {
    Write("a.html", kFirstPage);
    Write(kSecondPageName, kSecondPage);
    std::vector<std::string> args = {"--checked"};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    // The page names go last and in this order, which is also the order of the per-page rows:
    // a.html, then b,c.html. They appear in the output just as given here, without a directory.
    args.insert(args.end(), {"a.html", kSecondPageName});
    const Result printed = Run(args);
    // Streams the program's error output into the failure message. EXPECT rather than ASSERT lets
    // the comparison below run too, so a failing run also shows what it printed.
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(printed.out, GetParam().expected);

    if (!GetParam().options.empty()) {  // without --format, -o keeps the classic file
        // Inserted at the front so that the option and its value stay together, ahead of the page
        // names. The result of this second run is checked through its status and the file; its
        // stdout was already covered by the first run.
        args.insert(args.begin(), {"-o", "saved"});
        EXPECT_EQ(Run(args).status, 0);
        // The comparison includes carriage returns, so the CSV cases pass only if the file is
        // written and read back without newline translation.
        EXPECT_EQ(ReadAll(dir_ / "saved"), GetParam().expected);
    }
}

// Groups come by falling count: 6, 4, 3. Shares are percentages of all 17 words, so Garden is 6/17
// = 35.29. The words "and" and "the" occur twice each and get no row, yet they count in the 17
// words and 11 spellings. Text rows name case variants once: "garden" is folded under "Garden" and
// "Seeds" under "seeds", whereas TSV, CSV and JSON list them separately, in order of first
// appearance. In CSV only a cell with a comma or quote needs quoting, hence "b,c.html" but not the
// members cell, which is joined with semicolons.
INSTANTIATE_TEST_SUITE_P(
    Formats, CliFormatTest,
    ::testing::Values(FormatCase{"Text",
                                 {},
                                 "Garden gardens gardening=6\n"
                                 "seeds seed;=4\n"
                                 "gate gates=3\n"},
                      FormatCase{"TextPerPage",
                                 {"--format", "text", "--per-page"},
                                 "Garden gardens gardening=6\n"
                                 "  a.html: 5\n"
                                 "  b,c.html: 1\n"
                                 "seeds seed;=4\n"
                                 "  a.html: 1\n"
                                 "  b,c.html: 3\n"
                                 "gate gates=3\n"
                                 "  a.html: 1\n"
                                 "  b,c.html: 2\n"},
                      FormatCase{"Tsv",
                                 {"--format", "tsv"},
                                 "group\tcount\tshare\tpages\tmembers\n"
                                 "Garden\t6\t35.29\t2\tGarden=2; gardens=1; gardening=1; garden=2\n"
                                 "seeds\t4\t23.53\t2\tseeds=2; Seeds=1; seed;=1\n"
                                 "gate\t3\t17.65\t2\tgate=2; gates=1\n"},
                      FormatCase{"Csv",
                                 {"--format", "csv"},
                                 "group,count,share,pages,members\r\n"
                                 "Garden,6,35.29,2,Garden=2; gardens=1; gardening=1; garden=2\r\n"
                                 "seeds,4,23.53,2,seeds=2; Seeds=1; seed;=1\r\n"
                                 "gate,3,17.65,2,gate=2; gates=1\r\n"},
                      FormatCase{"Json",
                                 {"--format", "json"},
                                 "{\n"
                                 "  \"totals\": {\n"
                                 "    \"pages_read\": 2,\n"
                                 "    \"pages_passed_over\": 0,\n"
                                 "    \"words\": 17,\n"
                                 "    \"spellings\": 11,\n"
                                 "    \"groups\": 3\n"
                                 "  },\n"
                                 "  \"groups\": [\n"
                                 "    {\n"
                                 "      \"head\": \"Garden\",\n"
                                 "      \"count\": 6,\n"
                                 "      \"share\": 35.29,\n"
                                 "      \"pages\": 2,\n"
                                 "      \"members\": [\n"
                                 "        {\n"
                                 "          \"word\": \"Garden\",\n"
                                 "          \"count\": 2\n"
                                 "        },\n"
                                 "        {\n"
                                 "          \"word\": \"gardens\",\n"
                                 "          \"count\": 1\n"
                                 "        },\n"
                                 "        {\n"
                                 "          \"word\": \"gardening\",\n"
                                 "          \"count\": 1\n"
                                 "        },\n"
                                 "        {\n"
                                 "          \"word\": \"garden\",\n"
                                 "          \"count\": 2\n"
                                 "        }\n"
                                 "      ]\n"
                                 "    },\n"
                                 "    {\n"
                                 "      \"head\": \"seeds\",\n"
                                 "      \"count\": 4,\n"
                                 "      \"share\": 23.53,\n"
                                 "      \"pages\": 2,\n"
                                 "      \"members\": [\n"
                                 "        {\n"
                                 "          \"word\": \"seeds\",\n"
                                 "          \"count\": 2\n"
                                 "        },\n"
                                 "        {\n"
                                 "          \"word\": \"Seeds\",\n"
                                 "          \"count\": 1\n"
                                 "        },\n"
                                 "        {\n"
                                 "          \"word\": \"seed;\",\n"
                                 "          \"count\": 1\n"
                                 "        }\n"
                                 "      ]\n"
                                 "    },\n"
                                 "    {\n"
                                 "      \"head\": \"gate\",\n"
                                 "      \"count\": 3,\n"
                                 "      \"share\": 17.65,\n"
                                 "      \"pages\": 2,\n"
                                 "      \"members\": [\n"
                                 "        {\n"
                                 "          \"word\": \"gate\",\n"
                                 "          \"count\": 2\n"
                                 "        },\n"
                                 "        {\n"
                                 "          \"word\": \"gates\",\n"
                                 "          \"count\": 1\n"
                                 "        }\n"
                                 "      ]\n"
                                 "    }\n"
                                 "  ]\n"
                                 "}\n"},
                      FormatCase{"TsvPerPage",
                                 {"--format", "tsv", "--per-page"},
                                 "group\tpage\tcount\n"
                                 "Garden\ta.html\t5\n"
                                 "Garden\tb,c.html\t1\n"
                                 "seeds\ta.html\t1\n"
                                 "seeds\tb,c.html\t3\n"
                                 "gate\ta.html\t1\n"
                                 "gate\tb,c.html\t2\n"},
                      FormatCase{"CsvPerPage",
                                 {"--format", "csv", "--per-page"},
                                 "group,page,count\r\n"
                                 "Garden,a.html,5\r\n"
                                 "Garden,\"b,c.html\",1\r\n"
                                 "seeds,a.html,1\r\n"
                                 "seeds,\"b,c.html\",3\r\n"
                                 "gate,a.html,1\r\n"
                                 "gate,\"b,c.html\",2\r\n"},
                      FormatCase{"JsonPerPage",
                                 {"--format", "json", "--per-page"},
                                 "{\n"
                                 "  \"totals\": {\n"
                                 "    \"pages_read\": 2,\n"
                                 "    \"pages_passed_over\": 0,\n"
                                 "    \"words\": 17,\n"
                                 "    \"spellings\": 11,\n"
                                 "    \"groups\": 3\n"
                                 "  },\n"
                                 "  \"groups\": [\n"
                                 "    {\n"
                                 "      \"head\": \"Garden\",\n"
                                 "      \"count\": 6,\n"
                                 "      \"share\": 35.29,\n"
                                 "      \"pages\": 2,\n"
                                 "      \"members\": [\n"
                                 "        {\n"
                                 "          \"word\": \"Garden\",\n"
                                 "          \"count\": 2\n"
                                 "        },\n"
                                 "        {\n"
                                 "          \"word\": \"gardens\",\n"
                                 "          \"count\": 1\n"
                                 "        },\n"
                                 "        {\n"
                                 "          \"word\": \"gardening\",\n"
                                 "          \"count\": 1\n"
                                 "        },\n"
                                 "        {\n"
                                 "          \"word\": \"garden\",\n"
                                 "          \"count\": 2\n"
                                 "        }\n"
                                 "      ],\n"
                                 "      \"per_page\": [\n"
                                 "        {\n"
                                 "          \"page\": \"a.html\",\n"
                                 "          \"count\": 5\n"
                                 "        },\n"
                                 "        {\n"
                                 "          \"page\": \"b,c.html\",\n"
                                 "          \"count\": 1\n"
                                 "        }\n"
                                 "      ]\n"
                                 "    },\n"
                                 "    {\n"
                                 "      \"head\": \"seeds\",\n"
                                 "      \"count\": 4,\n"
                                 "      \"share\": 23.53,\n"
                                 "      \"pages\": 2,\n"
                                 "      \"members\": [\n"
                                 "        {\n"
                                 "          \"word\": \"seeds\",\n"
                                 "          \"count\": 2\n"
                                 "        },\n"
                                 "        {\n"
                                 "          \"word\": \"Seeds\",\n"
                                 "          \"count\": 1\n"
                                 "        },\n"
                                 "        {\n"
                                 "          \"word\": \"seed;\",\n"
                                 "          \"count\": 1\n"
                                 "        }\n"
                                 "      ],\n"
                                 "      \"per_page\": [\n"
                                 "        {\n"
                                 "          \"page\": \"a.html\",\n"
                                 "          \"count\": 1\n"
                                 "        },\n"
                                 "        {\n"
                                 "          \"page\": \"b,c.html\",\n"
                                 "          \"count\": 3\n"
                                 "        }\n"
                                 "      ]\n"
                                 "    },\n"
                                 "    {\n"
                                 "      \"head\": \"gate\",\n"
                                 "      \"count\": 3,\n"
                                 "      \"share\": 17.65,\n"
                                 "      \"pages\": 2,\n"
                                 "      \"members\": [\n"
                                 "        {\n"
                                 "          \"word\": \"gate\",\n"
                                 "          \"count\": 2\n"
                                 "        },\n"
                                 "        {\n"
                                 "          \"word\": \"gates\",\n"
                                 "          \"count\": 1\n"
                                 "        }\n"
                                 "      ],\n"
                                 "      \"per_page\": [\n"
                                 "        {\n"
                                 "          \"page\": \"a.html\",\n"
                                 "          \"count\": 1\n"
                                 "        },\n"
                                 "        {\n"
                                 "          \"page\": \"b,c.html\",\n"
                                 "          \"count\": 2\n"
                                 "        }\n"
                                 "      ]\n"
                                 "    }\n"
                                 "  ]\n"
                                 "}\n"}),
    [](const ::testing::TestParamInfo<FormatCase>& param) { return param.param.name; });

// Separates the two saved forms of the same table: -o alone writes CRLF line ends, and adding
// --format text writes LF. On the first page by itself only the Garden group gets a line, with 2 +
// 1 + 1 + 1 = 5; gate and seeds occur once each and are left out.
TEST_F(CliTest, TheClassicSavedFileStaysWithFormatText) {
    Write("a.html", kFirstPage);
    EXPECT_EQ(Run({"-o", "classic", "a.html"}).status, 0);
    EXPECT_EQ(ReadAll(dir_ / "classic"), "Garden gardens gardening=5\r\n");
    // Saves under another name, so the classic file from the run above is not what gets read here.
    EXPECT_EQ(Run({"--format", "text", "-o", "text", "a.html"}).status, 0);
    EXPECT_EQ(ReadAll(dir_ / "text"), "Garden gardens gardening=5\n");
    // --per-page shows the pages on stdout; the classic file has no room for them.
    const Result perPage = Run({"--per-page", "-o", "classic", "a.html"});
    // Stdout uses LF even though the file saved by the same run uses CRLF.
    EXPECT_EQ(perPage.out, "Garden gardens gardening=5\n  a.html: 5\n");
    // The third run reuses the name from the first. Were the file appended to, the line would
    // appear twice, so this also pins down that saving replaces the old content.
    EXPECT_EQ(ReadAll(dir_ / "classic"), "Garden gardens gardening=5\r\n");
}

// One row of the language table: what the environment and the options say, and the heading that
// must come out of them.
struct ReportLanguageCase {
    std::string name;
    // Variable names and values handed to the fixture before the run. An empty value is used to
    // show that a variable set to nothing is passed over, and the next one decides.
    std::vector<std::pair<std::string, std::string>> environment;
    // Empty when the environment alone should choose the language; otherwise a --lang pair.
    std::vector<std::string> options;
    // Searched for as a substring of the report. The Russian headings are compared as bytes, so
    // this source and the report must agree on encoding.
    std::string heading;
};

// Needs a type of its own, apart from CliFormatTest, because a parameterised fixture is tied to
// one parameter type.
class CliReportLanguageTest : public CliTest,
                              public ::testing::WithParamInterface<ReportLanguageCase> {};

// The HTML report itself is checked in formats/tests; here, how the command
// line picks its language and saves it.
TEST_P(CliReportLanguageTest, SavesTheReportAsPrinted) {
    Write("a.html", kFirstPage);
    // Must come before Run, which has to see these variables. The assignment replaces the
    // fixture's whole list rather than adding to it.
    environment_ = GetParam().environment;
    // Here -o is present from the start, so a single run both prints and saves, and the two copies
    // can be compared directly instead of against a stored report.
    std::vector<std::string> args = {"--format", "html", "-o", "report.html"};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    args.push_back("a.html");
    const Result printed = Run(args);
    EXPECT_EQ(printed.status, 0) << printed.err;
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test: nothing may be printed ahead of the doctype.
    EXPECT_EQ(printed.out.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_NE(printed.out.find(GetParam().heading), std::string::npos);
    // Byte equality with stdout carries the checks above over to the file.
    EXPECT_EQ(ReadAll(dir_ / "report.html"), printed.out);
}

// Cases follow the usual gettext order. LANGUAGE=ru has no effect in the C locale but overrides
// en_US, and the first entry of ru_RU:en wins. With LANGUAGE empty, LC_ALL, LC_MESSAGES and LANG
// are tried in turn, skipping empty ones. The territory does not matter: ru_UA gives Russian as
// ru_RU does. In OtherLocale, de_DE in LC_ALL hides the Russian LANG, and German falls back to
// English. The last two show --lang deciding, first against a Russian LC_ALL and then with no
// variables given.
INSTANTIATE_TEST_SUITE_P(
    Languages, CliReportLanguageTest,
    ::testing::Values(
        ReportLanguageCase{"CLocale", {{"LANGUAGE", "ru"}}, {}, "<h1>Word frequencies</h1>"},
        ReportLanguageCase{"Language",
                           {{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ru_RU:en"}},
                           {},
                           "<h1>Частотность слов</h1>"},
        ReportLanguageCase{"Messages",
                           {{"LC_ALL", ""}, {"LC_MESSAGES", "ru_UA.UTF-8"}, {"LANGUAGE", ""}},
                           {},
                           "<h1>Частотность слов</h1>"},
        ReportLanguageCase{
            "Lang",
            {{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", ""}},
            {},
            "<h1>Частотность слов</h1>"},
        ReportLanguageCase{"OtherLocale",
                           {{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", ""}},
                           {},
                           "<h1>Word frequencies</h1>"},
        ReportLanguageCase{
            "Option", {{"LC_ALL", "ru_RU.UTF-8"}}, {"--lang", "en"}, "<h1>Word frequencies</h1>"},
        ReportLanguageCase{"OptionRussian", {}, {"--lang", "ru"}, "<h1>Частотность слов</h1>"}),
    [](const ::testing::TestParamInfo<ReportLanguageCase>& param) { return param.param.name; });

}  // namespace
