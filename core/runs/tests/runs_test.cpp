/*
 * Runs small pages from a temporary directory through the single-file run and the checked-files
 * run, then compares what each leaves in the buffers: page lines, text fragments and table rows.
 * The fixture owns the directory, the buffers and a count of callback calls, and its helpers hand
 * the same buffers to every run, so a test that runs twice clears them in between. The failure
 * tests also pin how far a run got before it threw, by which buffers are filled and which are
 * still empty.
 */
#include "core/runs/runs.h"

#include <gtest/gtest.h>

#include "core/text/error.h"
#include "testing/checked_files_in_order.h"
#include "testing/run_support.h"
#include "testing/test_support.h"

namespace lexoscope {
namespace {

using testing::Cp1251;
using testing::OfFile;
using testing::Ru;
using testing::TempDir;
using Lines = std::vector<std::string>;

// GoogleTest makes a new fixture for each test, so the directory, the buffers and the count start
// afresh.
class RunTest : public ::testing::Test {
  protected:
    // The ignore list path lies inside the test's own directory, so a list elsewhere on the
    // machine cannot change the expected rows.
    RunRequest Settings(bool keywords = false) const {
        return {.keywords = keywords, .ignoreListPath = dir_.Path() + "/IgnoreList.txt"};
    }
    void RunSingle(const std::string& path, const RunRequest& request) {
        RunSingleFile(OfFile(request, path), {.codePage = Cp1251(), .buffers = buffers_});
    }
    std::string Page(const std::string& name, const std::string& bytes) const {
        return dir_.Write(name, bytes);
    }
    // The callback counts its calls. The tests expect one for each entry reached, whether or not
    // its page is read.
    void RunChecked(const std::vector<FileEntry>& entries) {
        testing::RunCheckedFilesInOrder(
            entries, Settings(), {.codePage = Cp1251(), .buffers = buffers_}, [&] { ++pumps_; });
    }

    TempDir dir_;
    Buffers buffers_{Cp1251()};
    int pumps_ = 0;
};

// A page that repeats one Cyrillic word three times, in UTF-8.
const std::string kUtf8Words =
    "<p>\xD0\xB4\xD0\xBE\xD0\xBC\xD0\xB0 \xD0\xB4\xD0\xBE\xD0\xBC\xD0\xB0 "
    "\xD0\xB4\xD0\xBE\xD0\xBC\xD0\xB0</p>";

// ---- The single-file run ----

TEST_F(RunTest, SingleFileConvertsAPageThatDeclaresUtf8) {
    RunSingle(Page("a.html", "<meta charset=\"utf-8\">\n" + kUtf8Words), Settings());
    EXPECT_EQ(buffers_.fragments.Lines(), (Lines{Ru("дома дома дома")}));
    EXPECT_EQ(buffers_.table.RowTexts(), (Lines{Ru("дома=3")}));
}

TEST_F(RunTest, SingleFileLooksForTheDeclarationOnTheFirst21LinesOnly) {
    const std::string page = std::string(21, '\n') + "<meta charset=\"utf-8\">\n" + kUtf8Words;
    RunSingle(Page("a.html", page), Settings());
    // Each UTF-8 letter reaches the analysis as two code page characters.
    EXPECT_EQ(buffers_.fragments.Lines(),
              (Lines{"\xD0\xB4\xD0\xBE\xD0\xBC\xD0\xB0 \xD0\xB4\xD0\xBE\xD0\xBC\xD0\xB0 "
                     "\xD0\xB4\xD0\xBE\xD0\xBC\xD0\xB0"}));
}

TEST_F(RunTest, SingleFileConvertsOnlyLinesLongerThanTwoOnceTrimmed) {
    // The bare text charset=utf-8 is enough to turn the conversion on, with no meta tag around it.
    // Lines that cannot be converted are emptied but keep their place, so five lines go in and
    // five come out.
    const std::string page =
        "charset=utf-8\n"
        " \xD0\x96 \n"                // one letter: trimmed length 2, stays as read
        "ok \xC8\xC8\xC8 bad\n"       // breaks the decoding: becomes empty
        "x \xF0\x9F\x98\x80 emoji\n"  // four bytes: becomes empty
        "plain words\n";
    RunSingle(Page("a.html", page), Settings());
    EXPECT_EQ(buffers_.page.NarrowLines(),
              (Lines{"charset=utf-8", " \xD0\x96 ", "", "", "plain words"}));
}

TEST_F(RunTest, SingleFileOfAnEmptyPageRunsNothing) {
    RunSingle(Page("a.html", ""), Settings());
    EXPECT_EQ(buffers_.page.Count(), 0u);
    EXPECT_EQ(buffers_.fragments.Count(), 0u);
    EXPECT_EQ(buffers_.table.Count(), 0u);
}

// The explicit length of 8 keeps the zero bytes in the page: FE FF, 00 3C, 00 70, 00 3E. Without
// it the string would end after the mark, and the test would no longer show the cut at the third
// byte.
TEST_F(RunTest, SingleFileReadsAUtf16PageOnlyUpToItsFirstZeroByte) {
    // Big-endian: the byte-order mark itself is the one fragment; no row.
    RunSingle(Page("be.html", std::string("\xFE\xFF\0<\0p\0>", 8)), Settings());
    EXPECT_EQ(buffers_.fragments.Lines(), (Lines{"\xFE\xFF"}));
    EXPECT_EQ(buffers_.table.Count(), 0u);
}

TEST_F(RunTest, SingleFileStopsAtALineTooLong) {
    // The first line is good and would give a fragment, but the error comes while the page is
    // being loaded, before any text is taken from it.
    const std::string path = Page("a.html", "<p>words</p>\n" + std::string(65536, 'x'));
    EXPECT_THROW(RunSingle(path, Settings()), Error);
    EXPECT_EQ(buffers_.page.Count(), 2u);
    EXPECT_EQ(buffers_.fragments.Count(), 0u);
    EXPECT_EQ(buffers_.table.Count(), 0u);
}

TEST_F(RunTest, SingleFileTakesKeywordsOnlyWhenAsked) {
    const std::string path =
        Page("a.html", "<meta name=\"keywords\" content=\"garden garden garden\">\n");
    RunSingle(path, Settings(false));
    EXPECT_EQ(buffers_.table.Count(), 0u);
    // Without this, rows or fragments of the first run could be mistaken for results of the
    // second.
    buffers_.Clear();
    RunSingle(path, Settings(true));
    EXPECT_EQ(buffers_.table.RowTexts(), (Lines{"garden=3"}));
}

TEST_F(RunTest, AnIgnoreListThatCannotBeOpenedEndsTheRunWithAnEmptyTable) {
    // The fragments are filled before the list is opened, so they survive the error while the
    // table gets no row.
    testing::MakeUnopenableFile(dir_.Path() + "/IgnoreList.txt");
    EXPECT_THROW(RunSingle(Page("a.html", "<p>data data data</p>"), Settings()), Error);
    EXPECT_EQ(buffers_.fragments.Lines(), (Lines{"data data data"}));
    EXPECT_EQ(buffers_.table.Count(), 0u);
}

// ---- The checked-files run ----

TEST_F(RunTest, CheckedFilesPassOverMissingAndUncheckedEntries) {
    const std::string first = Page("1.html", "<p>alpha beta</p>");
    // The counts add up over the pages: alpha is 1 + 2 = 3, and so is beta. Were the unchecked
    // page read as well, beta would be 4.
    const std::string third = Page("3.html", "<p>alpha alpha beta beta</p>");
    const std::string unchecked = Page("4.html", "<p>beta</p>");
    RunChecked({{first, true}, {dir_.Path() + "/2.html", true}, {third, true}, {unchecked, false}});
    // Four calls for four entries: the missing file and the unchecked one are counted too.
    EXPECT_EQ(pumps_, 4);
    EXPECT_EQ(buffers_.fragments.Lines(), (Lines{"alpha beta", "alpha alpha beta beta"}));
    EXPECT_EQ(buffers_.table.RowTexts(), (Lines{"beta=3", "alpha=3"}));
    // The buffer keeps the last page loaded.
    EXPECT_EQ(buffers_.page.NarrowLines(), (Lines{"<p>alpha alpha beta beta</p>"}));
}

TEST_F(RunTest, CheckedFilesWithNothingLeftStillGroupNothing) {
    RunChecked({{dir_.Path() + "/gone.html", true}});
    EXPECT_EQ(pumps_, 1);
    EXPECT_EQ(buffers_.table.Count(), 0u);
}

TEST_F(RunTest, CheckedFilesDecodeByTheByteOrderMarkNotTheDeclaration) {
    // Declared but without a mark: widened as 8-bit text.
    RunChecked({{Page("a.html", "<meta charset=\"utf-8\">\n" + kUtf8Words), true}});
    EXPECT_EQ(buffers_.fragments.Lines(),
              (Lines{"\xD0\xB4\xD0\xBE\xD0\xBC\xD0\xB0 \xD0\xB4\xD0\xBE\xD0\xBC\xD0\xB0 "
                     "\xD0\xB4\xD0\xBE\xD0\xBC\xD0\xB0"}));
    buffers_.Clear();
    // The mark alone selects UTF-8 here, as this page carries no declaration, and it leaves no
    // trace in the row.
    RunChecked({{Page("b.html", "\xEF\xBB\xBF" + kUtf8Words), true}});
    EXPECT_EQ(buffers_.table.RowTexts(), (Lines{Ru("дома=3")}));
}

TEST_F(RunTest, CheckedFilesStopAtALineTooLongKeepingEarlierFragments) {
    const std::string good = Page("1.html", "<p>alpha beta</p>");
    const std::string longLine = Page("2.html", "<p>x</p>\n" + std::string(70000, 'y'));
    const std::string later = Page("3.html", "<p>gamma</p>");
    EXPECT_THROW(RunChecked({{good, true}, {longLine, true}, {later, true}}), Error);
    // The second call belongs to the page that fails; the third entry is not reached.
    EXPECT_EQ(pumps_, 2);
    EXPECT_EQ(buffers_.page.Count(), 2u);
    // The short first line of the failing page leaves no fragment, since a page is loaded whole
    // before its text is taken. The table stays empty because the words are grouped after the last
    // page.
    EXPECT_EQ(buffers_.fragments.Lines(), (Lines{"alpha beta"}));
    EXPECT_EQ(buffers_.table.Count(), 0u);
}

}  // namespace
}  // namespace lexoscope
