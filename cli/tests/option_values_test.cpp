// Values of options as a user types them: empty ones, numbers with leading
// zeros, and the share of --drop-repeated, which goes after "=" only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/tests/cli_fixture.h"

namespace {

// One option and one of the two ways to give it an empty value. The option is kept without "=",
// since the expected message quotes it so in both forms.
struct EmptyValueCase {
    std::string option;
    bool afterEquals;  // "--option=" rather than "--option ''"
};

// GoogleTest calls this to show the parameter of a failing case; without it the struct would be
// printed as raw bytes.
void PrintTo(const EmptyValueCase& c, std::ostream* out) {
    *out << (c.afterEquals ? c.option + "=" : c.option + " ''");
}

class CliEmptyValueTest : public CliTest, public ::testing::WithParamInterface<EmptyValueCase> {};

// An empty value never takes the next argument: "--output= a.html b.html"
// once saved the table of b.html over the page a.html.
TEST_P(CliEmptyValueTest, IsAUsageErrorThatNamesTheOption) {
    Write("a.html", "<p>alpha alpha alpha</p>");
    Write("b.html", "<p>beta beta beta</p>");
    std::vector<std::string> args = {"--checked"};
    // The first form is a single argument ending in "=", the second is two arguments, the latter
    // empty. Both are followed by a.html, which is what an option looking further for its value
    // would take.
    if (GetParam().afterEquals) {
        args.push_back(GetParam().option + "=");
    } else {
        args.insert(args.end(), {GetParam().option, ""});
    }
    args.insert(args.end(), {"a.html", "b.html"});
    const Result result = Run(args);
    // Exit 2 marks an error in the command line, and nothing may have been read or written by
    // then.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "lexoscope-cli: option \"" + GetParam().option +
                              "\" needs a value\nTry 'lexoscope-cli --help'.\n");
    EXPECT_EQ(ReadAll(dir_ / "a.html"), "<p>alpha alpha alpha</p>");
}

// 22 long options in two forms each, and two cases with one form, make 46. --mask is not among
// them because it accepts an empty value. --drop-repeated followed by a separate empty argument
// has its check in a later test.
std::vector<EmptyValueCase> EmptyValueCases() {
    std::vector<EmptyValueCase> cases;
    for (const char* option :
         {"--output",        "--dir",     "--codepage",   "--ignore-list", "--stage",
          "--format",        "--lang",    "--threads",    "--context",     "--width",
          "--stopwords",     "--phrases", "--url",        "--save",        "--hosts",
          "--max-pages",     "--depth",   "--user-agent", "--connections", "--delay",
          "--max-page-size", "--timeout"}) {
        cases.push_back({option, true});
        cases.push_back({option, false});
    }
    cases.push_back({"-o", false});
    cases.push_back({"--drop-repeated", true});  // its share goes after "=" only
    return cases;
}

// The cases get numbers for names here, so it is the text from PrintTo that tells which option
// failed.
INSTANTIATE_TEST_SUITE_P(EveryOption, CliEmptyValueTest, ::testing::ValuesIn(EmptyValueCases()));

// The desktop program's mask field may be left empty: it lists no file. It
// still takes no argument of its own.
TEST_F(CliTest, AnEmptyMaskListsNothingAndTakesNoArgument) {
    // The folder does hold a page, so an empty listing comes from the mask and not from an empty
    // folder.
    Write("site/a.html", "<p>alpha alpha alpha</p>");
    // Another option follows the empty mask in each order, so a mask that took the next argument
    // would swallow --dir or --list.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--mask=", "--dir", "site", "--list"},
          std::vector<std::string>{"--mask", "", "--dir", "site", "--list"},
          std::vector<std::string>{"--dir", "site", "--mask=", "--list"}}) {
        const Result result = Run(args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(CliTest, ShortFlagsBeforeAnEmptyOutputAreAUsageErrorToo) {
    Write("a.html", "<p>alpha alpha alpha</p>");
    const Result result = Run({"-qo", "", "a.html"});
    EXPECT_EQ(result.status, 2);
    // Only the first line is compared. The message names "-o", the letter that lacks its value,
    // and not the whole group "-qo".
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')),
              "lexoscope-cli: option \"-o\" needs a value");
}

// "--drop-repeated 30" once read 30 as a FILE.
TEST_F(CliTest, TheShareOfDropRepeatedGoesAfterAnEqualsSign) {
    Write("a.html", "<p>alpha alpha alpha</p>");
    // With a page really named 30, reading it as a FILE would succeed, so exit 2 below can't come
    // from a missing file.
    Write("30", "<p>thirty thirty thirty</p>");
    const Result spaced = Run({"--checked", "--drop-repeated", "30", "a.html"});
    EXPECT_EQ(spaced.status, 2);
    EXPECT_EQ(spaced.out, "");
    EXPECT_EQ(spaced.err,
              "lexoscope-cli: --drop-repeated takes its share after \"=\": --drop-repeated=30 (a "
              "FILE named 30 goes after --)\nTry 'lexoscope-cli --help'.\n");
    EXPECT_EQ(Run({"--checked", "--drop-repeated", "", "a.html"}).status, 2);

    const Result joined = Run({"--checked", "-q", "--drop-repeated=30", "a.html", "30"});
    EXPECT_EQ(joined.status, 0) << joined.err;
    // Each paragraph is on 1 page of 2, which is 50% and above the share of 30, yet both stay: a
    // fragment found on a single page is not left out as repeated.
    EXPECT_EQ(joined.out, "thirty=3\nalpha=3\n");
    // "--" ends the options, so --drop-repeated keeps its default share and 30 is a page. The
    // pages are the same as in the joined run, hence the same table.
    const Result file = Run({"--checked", "-q", "a.html", "--drop-repeated", "--", "30"});
    EXPECT_EQ(file.status, 0) << file.err;
    EXPECT_EQ(file.out, joined.out);
}

// Leading zeros mean what they mean in any number: 00002 is 2.
TEST_F(CliTest, NumbersMayHaveLeadingZeros) {
    Write("a.html", "<p>alpha alpha alpha</p>");
    // The value of 13 digits shows that the size of the number counts and not its length: it is
    // 1024, which is accepted.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--threads", "00002", "--checked", "a.html"},
          std::vector<std::string>{"--threads", "0001", "--checked", "a.html"},
          std::vector<std::string>{"--threads=0000000001024", "--checked", "a.html"},
          std::vector<std::string>{"--checked", "-q", "--drop-repeated=00050", "a.html"},
          std::vector<std::string>{"--phrases", "02", "a.html"}}) {
        const Result result = Run(args);
        EXPECT_EQ(result.status, 0) << args[0] << " " << args[1] << ": " << result.err;
    }
    const Result context = Run({"--context", "alpha", "--width", "00003", "a.html"});
    EXPECT_EQ(context.status, 0) << context.err;
    EXPECT_EQ(context.out, Run({"--context", "alpha", "--width", "3", "a.html"}).out);
    // Zero and numbers just past a limit are still refused. Read in base 8, 01025 would be 533 and
    // 0101 would be 65, both within range, so exit 2 also shows that a leading zero does not
    // change the base.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--threads", "000", "--checked", "a.html"},
          std::vector<std::string>{"--threads", "01025", "--checked", "a.html"},
          std::vector<std::string>{"--width", "0001001", "--context", "alpha", "a.html"},
          std::vector<std::string>{"--checked", "--drop-repeated=0101", "a.html"}}) {
        EXPECT_EQ(Run(args).status, 2) << args[0] << " " << args[1];
    }
}

}  // namespace
