// --phrases and --by-field: their tables in each format, byte for byte, the
// same in the single-file and the checked-files run, and their usage errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/tests/cli_fixture.h"

namespace {

// Phrases of two words: "Green Tea" three times, "black tea" three times
// (the image text among them), of ten counted.
const char* const kTeaPage =
    "<title>Green Tea</title>\n"
    "<p>green tea and black tea, green tea</p>\n"
    "<p>Black tea is tea</p>\n"
    "<img src=\"a.png\" alt=\"black tea\">\n";

// In the Unicode reading: "Зелёный чай" three times in any letter case, of
// five counted ("и" is a word, too short to count but a phrase's part).
const char* const kUnicodeTeaPage =
    "<meta charset=\"utf-8\">\n"
    "<p>Зелёный чай и зелёный ЧАЙ</p>\n"
    "<p>ЗЕЛЁНЫЙ Чай</p>\n";

// Every field once for "Alpha"; the other words in the fields their names
// tell.
const char* const kEveryFieldPage =
    "<html><head><title>Alpha Bravo</title>\n"
    "<meta name=\"description\" content=\"Alpha Charlie\">\n"
    "<meta name=\"keywords\" content=\"alpha, delta\">\n"
    "</head><body>\n"
    "<h1>Alpha</h1>\n"
    "<h3>Bravo</h3>\n"
    "<h6>Charlie</h6>\n"
    "<img src=\"a.png\" alt=\"Alpha Delta\">\n"
    "<p>Alpha bravo charlie delta</p>\n"
    "</body></html>\n";

// Prints the tables of --phrases and --by-field through several kinds of run and holds them to
// fixed text or to one another. A row here pairs a page with options and the one output that every
// run must give; the test adds the run's own options and the file name, so neither belongs in
// options. Later tests look into JSON and HTML for the parts that matter, then compare the two
// options together with each one alone. The last table covers command lines that must be refused.
struct ExtraCase {
    std::string name;
    const char* page;
    std::vector<std::string> options;
    std::string expected;
};

// Ties the table of ExtraCase rows to one test body; the tests that need several pages use CliTest
// directly.
class CliExtraTest : public CliTest, public ::testing::WithParamInterface<ExtraCase> {};

TEST_P(CliExtraTest, PrintsAndSavesTheTableExactlyInEveryRun) {
    Write("page.html", GetParam().page);
    // The empty set is the single-file run. One thread and three must print the same bytes, so the
    // number of workers may not show in the order or the counts.
    const std::vector<std::vector<std::string>> runs = {
        {}, {"--checked", "--threads", "1"}, {"--checked", "--threads", "3"}};
    for (const std::vector<std::string>& run : runs) {
        // A fresh copy for each run, otherwise the options of one run would pile up in the next.
        std::vector<std::string> args = GetParam().options;
        args.insert(args.end(), run.begin(), run.end());
        args.push_back("page.html");
        const Result printed = Run(args);
        EXPECT_EQ(printed.status, 0) << printed.err;
        // The run's options are added to the message, since the case's name alone does not tell
        // which of the three runs differed.
        EXPECT_EQ(printed.out, GetParam().expected) << ::testing::PrintToString(run);
    }
    // Saving is checked once, without --checked, against the same text as stdout.
    std::vector<std::string> args = {"-o", "saved"};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    args.push_back("page.html");
    // Stops here on failure, as there would be no saved table to compare.
    ASSERT_EQ(Run(args).status, 0);
    EXPECT_EQ(ReadAll(dir_ / "saved"), GetParam().expected);
}

// The tea page gives ten pairs: one in the title, five in the first paragraph, three in the second
// and one in the image text. The comma parts "tea" from "green", or there would be eleven. Three
// of ten is 30.00. The first spelling met stands for the phrase, hence "Green Tea" although the
// small letters are more frequent. On the field page 13 words count without --keywords, so Alpha
// has 5/13 = 38.46; its keywords column stays, with 0. Delta then falls to two and leaves the
// table. CSV rows end in CRLF, the others in LF.
INSTANTIATE_TEST_SUITE_P(
    Extras, CliExtraTest,
    ::testing::Values(
        ExtraCase{"PhrasesText", kTeaPage, {"--phrases", "2"}, "Green Tea=3\nblack tea=3\n"},
        ExtraCase{"PhrasesTsv",
                  kTeaPage,
                  {"--phrases=2", "--format", "tsv"},
                  "phrase\tcount\tshare\nGreen Tea\t3\t30.00\nblack tea\t3\t30.00\n"},
        ExtraCase{"PhrasesCsv",
                  kTeaPage,
                  {"--phrases", "2", "--format", "csv"},
                  "phrase,count,share\r\nGreen Tea,3,30.00\r\nblack tea,3,30.00\r\n"},
        ExtraCase{"PhrasesJson",
                  kTeaPage,
                  {"--phrases", "2", "--format", "json"},
                  "{\n"
                  "  \"totals\": {\n"
                  "    \"pages_read\": 1,\n"
                  "    \"pages_passed_over\": 0,\n"
                  "    \"phrase_words\": 2,\n"
                  "    \"phrases\": 10,\n"
                  "    \"distinct_phrases\": 6,\n"
                  "    \"shown\": 2\n"
                  "  },\n"
                  "  \"phrases\": [\n"
                  "    {\n"
                  "      \"phrase\": \"Green Tea\",\n"
                  "      \"count\": 3,\n"
                  "      \"share\": 30.0\n"
                  "    },\n"
                  "    {\n"
                  "      \"phrase\": \"black tea\",\n"
                  "      \"count\": 3,\n"
                  "      \"share\": 30.0\n"
                  "    }\n"
                  "  ]\n"
                  "}\n"},
        // None of three words is seen three times.
        ExtraCase{"PhrasesOfThreeWords", kTeaPage, {"--phrases", "3"}, ""},
        ExtraCase{"PhrasesInUnicode",
                  kUnicodeTeaPage,
                  {"--phrases", "2", "--unicode"},
                  "Зелёный чай=3\n"},
        ExtraCase{"PhrasesInUnicodeCsv",
                  kUnicodeTeaPage,
                  {"--unicode", "--phrases", "2", "--format", "csv"},
                  "phrase,count,share\r\nЗелёный чай,3,60.00\r\n"},
        ExtraCase{"FieldsText",
                  kEveryFieldPage,
                  {"--by-field", "--keywords"},
                  "Alpha=6\t1\t1\t1\t1\t1\t1\n"
                  "delta=3\t0\t0\t1\t0\t1\t1\n"
                  "Charlie=3\t0\t1\t0\t1\t0\t1\n"
                  "Bravo=3\t1\t0\t0\t1\t0\t1\n"},
        ExtraCase{"FieldsWithoutKeywords",
                  kEveryFieldPage,
                  {"--by-field"},
                  "Alpha=5\t1\t1\t0\t1\t1\t1\n"
                  "Charlie=3\t0\t1\t0\t1\t0\t1\n"
                  "Bravo=3\t1\t0\t0\t1\t0\t1\n"},
        ExtraCase{"FieldsTsv",
                  kEveryFieldPage,
                  {"--by-field", "--format", "tsv"},
                  "group\tcount\tshare\tpages\tmembers\ttitle\tdescription\tkeywords\theadings\t"
                  "alt\tbody\n"
                  "Alpha\t5\t38.46\t1\tAlpha=5\t1\t1\t0\t1\t1\t1\n"
                  "Charlie\t3\t23.08\t1\tCharlie=2; charlie=1\t0\t1\t0\t1\t0\t1\n"
                  "Bravo\t3\t23.08\t1\tBravo=2; bravo=1\t1\t0\t0\t1\t0\t1\n"},
        ExtraCase{"FieldsCsv",
                  kEveryFieldPage,
                  {"--by-field", "--format", "csv"},
                  "group,count,share,pages,members,title,description,keywords,headings,alt,body\r\n"
                  "Alpha,5,38.46,1,Alpha=5,1,1,0,1,1,1\r\n"
                  "Charlie,3,23.08,1,Charlie=2; charlie=1,0,1,0,1,0,1\r\n"
                  "Bravo,3,23.08,1,Bravo=2; bravo=1,1,0,0,1,0,1\r\n"}),
    [](const auto& testInfo) { return testInfo.param.name; });

// Looks for one block instead of comparing the whole document, so other members of the JSON can
// change without breaking this test.
TEST_F(CliTest, ByFieldInJsonGivesEachGroupItsFields) {
    Write("page.html", kEveryFieldPage);
    const Result result = Run({"--by-field", "--format", "json", "page.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    // These counts belong to Alpha, the one group with a 1 in every field but keywords. The spaces
    // are part of the match, so the nesting depth is checked too, and the missing comma after the
    // brace means that "fields" closes its group.
    EXPECT_NE(result.out.find("      \"fields\": {\n"
                              "        \"title\": 1,\n"
                              "        \"description\": 1,\n"
                              "        \"keywords\": 0,\n"
                              "        \"headings\": 1,\n"
                              "        \"alt\": 1,\n"
                              "        \"body\": 1\n"
                              "      }\n"),
              std::string::npos)
        << result.out;
}

// The HTML report shows what was asked for besides the groups, each as a
// section of its own with its rows, in the report's language.
TEST_F(CliTest, TheHtmlReportShowsPhrasesAndFields) {
    Write("tea.html", kTeaPage);
    Write("fields.html", kEveryFieldPage);
    // Each text in shown must occur somewhere in the report; neither their order nor what lies
    // between them is checked.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> shown;
    };
    // The Alpha row is matched up to its third number: title 1, description 1, keywords 0. The
    // phrase rows are the same in both languages, while the heading changes with --lang.
    const std::vector<Case> cases = {
        {{"--phrases", "2", "--format", "html", "--lang", "en", "tea.html"},
         {"Phrases of 2 words: 10 counted",
          "<td><bdi>Green Tea</bdi></td><td class=\"number\" data-value=\"3\">3</td>"}},
        {{"--phrases", "2", "--format", "html", "--lang", "ru", "tea.html"},
         {"Словосочетания из 2 слов", "<td><bdi>black tea</bdi></td>"}},
        {{"--by-field", "--format", "html", "--lang", "en", "fields.html"},
         {"Where the words stand", ">headings<",
          "<td><bdi>Alpha</bdi></td><td class=\"number\" data-value=\"1\">1</td>"
          "<td class=\"number\" data-value=\"1\">1</td>"
          "<td class=\"number\" data-value=\"0\">0</td>"}},
    };
    for (const Case& use : cases) {
        const Result result = Run(use.args);
        // Without a report the searches below would all fail and bury the error text, so the test
        // ends here.
        ASSERT_EQ(result.status, 0) << result.err;
        for (const std::string& text : use.shown) {
            EXPECT_NE(result.out.find(text), std::string::npos)
                << text << " not in the report of " << ::testing::PrintToString(use.args);
        }
    }
}

// --phrases with --by-field: both tables, each as the option alone gives
// it, in every format and every run.
TEST_F(CliTest, PhrasesAndFieldsTogetherGiveEachTableAsAlone) {
    Write("tea.html", kTeaPage);
    Write("fields.html", kEveryFieldPage);
    // Adds both tea phrases and two of the field page's words once more, so that counts have to be
    // summed across pages.
    Write("more.html", "<h2>Green tea</h2><p>green tea and alpha bravo, black tea</p>\n");
    // The order matters: the single-file run takes the first page, and the checks for "Green Tea"
    // below rely on that page in every run.
    const std::vector<std::string> pages = {"tea.html", "fields.html", "more.html"};
    const std::vector<std::vector<std::string>> runs = {
        {"--checked", "--threads", "1"},
        {"--checked", "--threads", "3"},
        {"--checked", "--threads", "2", "--drop-repeated=60"},
        {"--checked", "--unicode"},
        {}};  // the single-file run: the first page
    // Runs one set of options over the pages and returns stdout. An empty with stands for the
    // single-file run, which gets one page; all other runs get the three pages and -q.
    const auto run = [&](std::vector<std::string> args, const std::vector<std::string>& with) {
        args.insert(args.end(), with.begin(), with.end());
        if (with.empty()) {
            args.push_back(pages.front());
        } else {
            args.insert(args.end(), pages.begin(), pages.end());
            args.push_back("-q");
        }
        const Result result = Run(args);
        // This has to be EXPECT: the ASSERT macros return without a value, which does not compile
        // in a lambda that returns a string.
        EXPECT_EQ(result.status, 0) << result.err << ::testing::PrintToString(args);
        return result.out;
    };
    for (const std::vector<std::string>& with : runs) {
        // Names the run in every failure below, since the comparisons themselves do not show it.
        SCOPED_TRACE(::testing::PrintToString(with));
        using Json = nlohmann::ordered_json;
        // The ordered type keeps the keys as printed, so the comparisons below also notice members
        // that changed places.
        const Json both =
            Json::parse(run({"--format", "json", "--phrases", "2", "--by-field"}, with));
        // The same run with each option alone supplies the expected values, so no numbers need to
        // be written out for five kinds of run.
        const Json phrases = Json::parse(run({"--format", "json", "--phrases", "2"}, with));
        const Json fields = Json::parse(run({"--format", "json", "--by-field"}, with));
        EXPECT_EQ(both["phrases"], phrases["phrases"]);
        EXPECT_EQ(both["groups"], fields["groups"]);
        // Two empty lists would be equal as well and prove nothing.
        ASSERT_FALSE(both["groups"].empty());
        // Each total of a run with one option must return unchanged in the joint run. The check
        // goes one way, so the joint run may hold further totals.
        for (const Json* alone : {&phrases, &fields}) {
            for (const auto& [key, value] : (*alone)["totals"].items()) {
                EXPECT_EQ(both["totals"][key], value) << key;
            }
        }

        // One table after the other, an empty line between.
        EXPECT_EQ(run({"--phrases", "2", "--by-field"}, with),
                  run({"--by-field"}, with) + "\n" + run({"--phrases", "2"}, with));
        // The blank line between the tables follows the format's own line ending, CRLF in CSV.
        // Holding the item as a std::string makes the == below compare text, not pointers.
        for (const std::string format : {"tsv", "csv"}) {
            // The field table comes first although --phrases is given first: the order of the
            // options does not decide the order of the tables.
            EXPECT_EQ(run({"--format", format, "--phrases", "2", "--by-field"}, with),
                      run({"--format", format, "--by-field"}, with) +
                          (format == "csv" ? "\r\n" : "\n") +
                          run({"--format", format, "--phrases", "2"}, with));
        }
        // HTML is checked by samples, a heading and a cell from each section, because two whole
        // reports cannot simply be joined like the plain tables.
        const std::string html =
            run({"--format", "html", "--lang", "en", "--phrases", "2", "--by-field"}, with);
        for (const std::string& shown :
             {std::string("Phrases of 2 words: "), std::string("Where the words stand"),
              std::string("<td><bdi>Green Tea</bdi></td>"), std::string(">headings<")}) {
            EXPECT_NE(html.find(shown), std::string::npos) << shown;
        }
    }
}

// The message is only the middle of what is printed. The test puts the program's name before it
// and the hint about --help after it, so rows must leave both out.
struct MisuseCase {
    std::string name;
    std::vector<std::string> args;
    std::string message;
};

class CliExtraMisuseTest : public CliTest, public ::testing::WithParamInterface<MisuseCase> {};

// The test writes no page, so each row is about the command line alone: a.html does not have to
// exist for the expected message to appear.
TEST_P(CliExtraMisuseTest, SaysWhatIsWrongInOneLine) {
    std::vector<std::string> args = GetParam().args;
    const Result result = Run(args);
    // A refused command line gives status 2 and leaves stdout empty, so a reader of the table
    // never receives half of one.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "lexoscope-cli: " + GetParam().message + "\nTry 'lexoscope-cli --help'.\n");
}

// Three rows share this text, one for each option it rules out. The adjacent literals join into a
// single line, as the message must be.
const char* const kWithNothingElse =
    "--phrases and --by-field write a table: they go with neither --list, --stage nor "
    "--per-page";

// Values are given both as a separate argument and after "=", and the message quotes just the
// value in either form. PhrasesWithoutValue puts the option last, where nothing follows that could
// be taken for its value. ByFieldWithAValue is the opposite case, a plain switch that is given
// one.
INSTANTIATE_TEST_SUITE_P(
    Misuse, CliExtraMisuseTest,
    ::testing::Values(
        MisuseCase{
            "PhrasesOfFour", {"--phrases", "4", "a.html"}, "--phrases needs 2 or 3, not \"4\""},
        MisuseCase{
            "PhrasesOfWords", {"--phrases=two", "a.html"}, "--phrases needs 2 or 3, not \"two\""},
        MisuseCase{
            "PhrasesWithoutValue", {"a.html", "--phrases"}, "option \"--phrases\" needs a value"},
        MisuseCase{"ByFieldWithAValue",
                   {"--by-field=yes", "a.html"},
                   "option \"--by-field\" takes no value"},
        MisuseCase{"WithStage", {"--phrases", "2", "--stage", "words", "a.html"}, kWithNothingElse},
        MisuseCase{"WithPerPage",
                   {"--by-field", "--format", "json", "--per-page", "a.html"},
                   kWithNothingElse},
        MisuseCase{"WithList", {"--by-field", "--dir", ".", "--list"}, kWithNothingElse}),
    [](const auto& testInfo) { return testInfo.param.name; });

}  // namespace
