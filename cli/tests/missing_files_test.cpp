// FILEs that are missing, are no file or are passed over for their date:
// never a silent success, and never a blanked result file.
#include <gtest/gtest.h>
#include <utime.h>

#include <string>
#include <vector>

#include "cli/tests/cli_fixture.h"

namespace {

struct MissingCase {
    const char* name;
    std::vector<std::string> args;  // -o t.txt is added
    int status;
    std::string out;
    std::string err;
};

void PrintTo(const MissingCase& c, std::ostream* out) {
    *out << c.name;
}

class CliMissingFileTest : public CliTest, public ::testing::WithParamInterface<MissingCase> {
  protected:
    void SetUp() override {
        Write("a.html", "<p>alpha alpha alpha</p>");
        Write("t.txt", "keep");
        // The desktop program passes over pages dated before 1980: mid-1979
        // in every time zone.
        const utimbuf old{315532800 - 86400 * 180, 315532800 - 86400 * 180};
        for (const char* path : {"old.html", "site/old.html"}) {
            Write(path, "<p>old old old</p>");
            ASSERT_EQ(utime((dir_ / path).c_str(), &old), 0);
        }
    }
};

TEST_P(CliMissingFileTest, SaysWhyAndSavesOnlyAfterSuccess) {
    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"-o", "t.txt"});
    const Result result = Run(args);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.err, GetParam().err);
    EXPECT_EQ(ReadAll(dir_ / "t.txt"), GetParam().status == 0 ? "alpha=3\r\n" : "keep");
}

const std::string kMissing1 =
    "lexoscope-cli: cannot read \"missing1.html\": No such file or directory\n";
const std::string kMissing2 =
    "lexoscope-cli: cannot read \"missing2.html\": No such file or directory\n";
const std::string kOldPassedOver =
    "lexoscope-cli: passed over \"old.html\": its date (1979) is outside the years 1980 to 2107\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, CliMissingFileTest,
    ::testing::Values(
        MissingCase{"Single", {"missing1.html"}, 1, "", kMissing1},
        MissingCase{"CheckedAllMissing",
                    {"--checked", "missing1.html", "missing2.html"},
                    1,
                    "",
                    kMissing1 + kMissing2},
        // A table without a FILE asked for would pass for the whole.
        MissingCase{
            "CheckedSomeMissing", {"--checked", "a.html", "missing2.html"}, 1, "", kMissing2},
        MissingCase{"AFolder",
                    {"--checked", "a.html", "site"},
                    1,
                    "",
                    "lexoscope-cli: cannot read \"site\": Is a directory\n"},
        MissingCase{"NotARegularFile",
                    {"--checked", "a.html", "/dev/null"},
                    1,
                    "",
                    "lexoscope-cli: cannot read \"/dev/null\": not a regular file\n"},
        MissingCase{
            "SingleTooOld",
            {"old.html"},
            1,
            "",
            kOldPassedOver + "lexoscope-cli: no page to read: every FILE was passed over\n"},
        MissingCase{"CheckedOneTooOld",
                    {"--checked", "old.html", "a.html"},
                    0,
                    "alpha=3\n",
                    kOldPassedOver}),
    [](const auto& test) { return std::string(test.param.name); });

// The folder's listing is the program's own: a page passed over for its
// date is named, the rest is read, and a folder without pages gives an
// empty table, as the desktop program shows it.
TEST_F(CliTest, AFolderRunPassesOverOldPagesAndMayFindNone) {
    Write("site/a.html", "<p>alpha alpha alpha</p>");
    Write("site/old.html", "<p>old old old</p>");
    const utimbuf old{86400 * 180, 86400 * 180};  // mid-1970
    ASSERT_EQ(utime((dir_ / "site/old.html").c_str(), &old), 0);
    const Result result = Run({"--dir", "site", "--checked"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "alpha=3\n");
    EXPECT_EQ(result.err,
              "lexoscope-cli: passed over \"site/old.html\": its date (1970) is outside the years "
              "1980 to 2107\n");
    fs::create_directory(dir_ / "empty");
    const Result empty = Run({"--dir", "empty", "--checked"});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out + empty.err, "");
}

}  // namespace
