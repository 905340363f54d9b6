// Page names and words that hold control characters, bytes that are not
// UTF-8, a right-to-left override or a spreadsheet formula, through every
// output: none reaches stdout or the saved file raw.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/tests/cli_fixture.h"

namespace {

// ESC [2J clears the screen, ESC c resets the terminal, BEL and backspaces
// hide text, U+009B is the one-character CSI, U+202E reverses what follows.
const std::vector<std::string> kPageNames = {
    "esc\x1B[2J.html",
    "bel\x07"
    "bs\x08\x08.html",
    "ff\xFF.html",
    "csi\xC2\x9B"
    "2J.html",
    "rlo\xE2\x80\xAE"
    "lmth.html",
    "=HYPERLINK(\"x\").html",
    "+1.html",
    "-2.html",
    "@sum.html",
    "plain.html",
};

// In windows-1252: ESC c, BEL and backspaces, DEL, and 0x81, which the code
// page maps to the C1 control U+0081; three times each on every page.
const char* const kPage =
    "<p>zz\x1B"
    "czz be\x07ll\x08\x08xx ab\x81"
    "cd de\x7Fl garden\n"
    "zz\x1B"
    "czz be\x07ll\x08\x08xx ab\x81"
    "cd de\x7Fl garden\n"
    "zz\x1B"
    "czz be\x07ll\x08\x08xx ab\x81"
    "cd de\x7Fl garden</p>\n";

// Where text is not well-formed UTF-8 or holds a control character (C0, DEL
// or C1) other than the allowed ones, with the bytes around it; empty when
// there is none.
std::string FirstUnsafe(std::string_view text, std::string_view allowed) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = lead < 0x80   ? 1
                             : lead < 0xC2 ? 0
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                             : lead < 0xF5 ? 4
                                           : 0;
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t i = 1; i < length; ++i) {
            const auto byte = at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0;
            if ((byte & 0xC0) != 0x80) {
                length = 0;
                break;
            }
            code = (code << 6) | (byte & 0x3F);
        }
        const bool wellFormed = length != 0 && !(length == 3 && code < 0x800) &&
                                !(length == 4 && (code < 0x10000 || code > 0x10FFFF)) &&
                                !(code >= 0xD800 && code <= 0xDFFF);
        const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
        if (!wellFormed || (control && allowed.find(static_cast<char>(code)) == allowed.npos)) {
            const std::size_t from = at < 20 ? 0 : at - 20;
            return "byte " + std::to_string(at) + " in: " + std::string(text.substr(from, 40));
        }
        at += length;
    }
    return {};
}

// The cells of TSV or CSV (RFC 4180) text.
std::vector<std::string> Cells(std::string_view text, char separator) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (quoted) {
            if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
                cells.back() += '"';
                ++at;
            } else if (c == '"') {
                quoted = false;
            } else {
                cells.back() += c;
            }
        } else if (c == '"' && separator == ',' && cells.back().empty()) {
            quoted = true;
        } else if (c == separator || c == '\n') {
            cells.emplace_back();
        } else if (c != '\r' || separator != ',') {
            cells.back() += c;
        }
    }
    return cells;
}

struct OutputCase {
    std::string name;
    std::vector<std::string> options;
    std::string allowed;             // the control characters of the format itself
    std::vector<std::string> shows;  // how some of the names and words appear
    char separator = 0;              // ',' or '\t' for CSV and TSV
    bool saves = false;              // -o FILE, which holds what stdout shows
};

void PrintTo(const OutputCase& c, std::ostream* out) {
    *out << c.name;
}

class CliHostileTextTest : public CliTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(CliHostileTextTest, ReachesNoTerminalOrFileRaw) {
    const OutputCase& output = GetParam();
    std::vector<std::string> args = {"--checked", "--quiet"};
    args.insert(args.end(), output.options.begin(), output.options.end());
    if (output.saves) {
        args.insert(args.end(), {"-o", "saved"});
    }
    for (const std::string& name : kPageNames) {
        Write(name, kPage);
        args.push_back(name);
    }
    const Result result = Run(args);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(FirstUnsafe(result.out, output.allowed), "");
    for (const std::string& shown : output.shows) {
        EXPECT_NE(result.out.find(shown), std::string::npos) << shown << "\n" << result.out;
    }
    if (output.separator != 0) {
        for (const std::string& cell : Cells(result.out, output.separator)) {
            EXPECT_TRUE(cell.empty() ||
                        std::string_view("=+-@\t\r").find(cell[0]) == std::string_view::npos)
                << "a cell a spreadsheet runs: " << cell;
        }
    }
    if (output.saves) {
        EXPECT_EQ(ReadAll(dir_ / "saved"), result.out);
    }
}

const std::string kFfff = "\xEF\xBF\xBD";  // U+FFFD

INSTANTIATE_TEST_SUITE_P(
    Outputs, CliHostileTextTest,
    ::testing::Values(
        OutputCase{
            "Text", {}, "\n", {"zz\\eczz=", "be\\all\\b\\bxx=", "ab\\xC2\\x81cd", "garden="}},
        OutputCase{
            "TextPerPage",
            {"--per-page"},
            "\n",
            {"  $'esc\\e[2J.html': 3\n", "  $'bel\\abs\\b\\b.html': 3\n", "  $'ff\\xFF.html': 3\n",
             "  $'csi\\xC2\\x9B2J.html': 3\n", "  plain.html: 3\n"}},
        OutputCase{"TextSaved", {"--format", "text", "--per-page"}, "\n", {"zz\\eczz="}, 0, true},
        // Unicode's word boundaries cut words at control characters.
        OutputCase{"TextOfUnicodeRun",
                   {"--unicode", "--per-page"},
                   "\n",
                   {"garden=", "  $'esc\\e[2J.html': 3\n"}},
        OutputCase{
            "Tsv", {"--format", "tsv"}, "\t\n", {"zz" + kFfff + "czz\t", "garden\t"}, '\t', true},
        OutputCase{"TsvPerPage",
                   {"--format", "tsv", "--per-page"},
                   "\t\n",
                   {"\tff" + kFfff + ".html\t", "\t'=HYPERLINK(\"x\").html\t", "\t'-2.html\t",
                    "\tplain.html\t"},
                   '\t',
                   true},
        OutputCase{"Csv",
                   {"--format", "csv"},
                   "\r\n",
                   {"be" + kFfff + "ll" + kFfff + kFfff + "xx,", "garden,"},
                   ',',
                   true},
        OutputCase{"CsvPerPage",
                   {"--format", "csv", "--per-page"},
                   "\r\n",
                   {",\"'=HYPERLINK(\"\"x\"\").html\",", ",'+1.html,", ",'-2.html,", ",'@sum.html,",
                    ",csi" + kFfff + "2J.html,", ",plain.html,"},
                   ',',
                   true},
        OutputCase{"CsvOfUnicodeRun",
                   {"--unicode", "--format", "csv", "--per-page"},
                   "\r\n",
                   {",'@sum.html,"},
                   ','},
        OutputCase{"Json",
                   {"--format", "json"},
                   "\n",
                   {"\"zz\\u001bczz\"", "\"ab\\u0081cd\"", "\"de\\u007fl\""},
                   0,
                   true},
        OutputCase{"JsonPerPage",
                   {"--format", "json", "--per-page"},
                   "\n",
                   {"\"csi\\u009b2J.html\"", "\"esc\\u001b[2J.html\"", "\"ff" + kFfff + ".html\""},
                   0,
                   true},
        OutputCase{"Html",
                   {"--format", "html"},
                   "\n",
                   {"<bdi>zz" + kFfff + "czz</bdi>", "<bdi>garden</bdi>"},
                   0,
                   true},
        OutputCase{"HtmlPerPage",
                   {"--format", "html", "--per-page"},
                   "\n",
                   {"<bdi>rlo\xE2\x80\xAElmth.html</bdi>", "<bdi>csi" + kFfff + "2J.html</bdi>"},
                   0,
                   true},
        OutputCase{"StageFragments", {"--stage", "fragments"}, "\n", {"zz\\eczz be\\all"}},
        OutputCase{"StageWords", {"--stage", "words"}, "\n", {"\nzz\\eczz\n", "\nde\\x7Fl\n"}},
        OutputCase{"Context", {"--context", "garden"}, "\n", {"$'esc\\e[2J.html':", "zz\\eczz"}},
        OutputCase{"ContextJson",
                   {"--context", "garden", "--format", "json"},
                   "\n",
                   {"\\u0081", "\\u001b"}},
        OutputCase{"Phrases", {"--phrases", "2"}, "\n", {"zz\\eczz be\\all\\b\\bxx="}},
        OutputCase{"PhrasesCsv", {"--phrases", "2", "--format", "csv"}, "\r\n", {}, ',', true},
        OutputCase{"PhrasesJson", {"--phrases", "2", "--format", "json"}, "\n", {"\\u001b"}},
        OutputCase{"PhrasesHtml", {"--phrases", "2", "--format", "html"}, "\n", {}, 0, true},
        OutputCase{"ByField", {"--by-field"}, "\t\n", {"zz\\eczz=30\t"}},
        OutputCase{"ByFieldTsv", {"--by-field", "--format", "tsv"}, "\t\n", {}, '\t', true}),
    [](const ::testing::TestParamInfo<OutputCase>& param) { return param.param.name; });

// The classic saved file is the code page's bytes as they are: it is a file
// to read back, not a terminal.
TEST_F(CliTest, TheClassicFileKeepsTheWordsBytes) {
    Write("esc.html", kPage);
    const Result result = Run({"-o", "classic", "esc.html"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(ReadAll(dir_ / "classic")
                  .find("zz\x1B"
                        "czz="),
              std::string::npos);
    EXPECT_NE(result.out.find("zz\\eczz="), std::string::npos);
}

}  // namespace
