// --context: every occurrence of a word's group, on a few tiny pages.
#include <gtest/gtest.h>

#include <string>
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

struct ContextCase {
    std::string name;
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
};

void PrintTo(const ContextCase& c, std::ostream* out) {
    *out << c.name;
}

class CliContextTest : public CliTest, public ::testing::WithParamInterface<ContextCase> {};

TEST_P(CliContextTest, ListsTheOccurrencesOfTheGroup) {
    Write("a.html", kFirstPage);
    Write("b.html", "<p>garden</p>\n");
    Write("new\nline.html", "<p>old gardens</p>\n");
    Write("ru.html", kCyrillicPage);
    const Result result = Run(GetParam().args);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.err, GetParam().err);

    // -o saves what stdout shows, and nothing when there is nothing to show.
    std::vector<std::string> args = GetParam().args;
    args.insert(args.begin(), {"-o", "saved"});
    EXPECT_EQ(Run(args).status, GetParam().status);
    EXPECT_EQ(fs::exists(dir_ / "saved"), GetParam().status == 0);
    if (GetParam().status == 0) {
        EXPECT_EQ(ReadAll(dir_ / "saved"), GetParam().out);
    }
}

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

}  // namespace
