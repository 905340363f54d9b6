// The runs of each page's main content: read in the Unicode reading, and
// the pages without one counted once each, whatever the run and its threads.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/runs/checked_run.h"
#include "core/runs/runs.h"
#include "testing/run_support.h"
#include "testing/temp_dir.h"
#include "testing/test_support.h"

namespace lexoscope {
namespace {

using testing::Cp1251;
using testing::Detailed;
using testing::OfEntries;
using testing::OfFile;

// Links alone: no main content, the whole text is read.
constexpr const char* kLinksPage =
    "<html><body><nav><ul><li><a href=\"/t\">Tomatoes</a></li>"
    "<li><a href=\"/c\">Compost heaps</a></li></ul></nav></body></html>\n";

// One row of the table below. The single-file rows give threads as 0, and pagesWithout is the
// count the run must report: 0 where mainContent is off, otherwise one for each page read.
struct RunCase {
    const char* name;
    bool checked;
    unsigned threads;
    bool mainContent;
    bool extraTables;  // phrases and fields: the single-file run's other path
    std::int64_t pagesWithout;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RunCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

class MainContentRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(MainContentRunTest, CountsEachPageWithoutMainContentOnce) {
    const RunCase& c = GetParam();
    const testing::TempDir dir;
    // This path stands twice in the entries, once checked and once not, so counting the unchecked
    // entry would give 4 instead of 3.
    const std::string page = dir.Write("a.htm", kLinksPage);
    // Three pages read, one entry not checked, one missing.
    const std::vector<FileEntry> entries = {{page, true},
                                            {dir.Write("b.htm", kLinksPage), true},
                                            {page, false},
                                            {dir.Path() + "/missing.htm", true},
                                            {dir.Write("c.htm", kLinksPage), true}};
    RunRequest request{.ignoreListPath = dir.Path() + "/IgnoreList.txt"};
    request.mainContent = c.mainContent;
    request.threads = c.threads;
    // The result of Detailed replaces the request, so phrases and byField are set on that result
    // and not before the call.
    if (c.extraTables) {
        request = Detailed(request);
        request.phrases = 2;
        request.byField = true;
    }
    Buffers buffers(Cp1251());
    GroupDetails details;
    // Starts at 0, which is also what the rows with mainContent off expect to find afterwards.
    std::int64_t pagesWithout = 0;
    const RunPlaces places{.codePage = Cp1251(),
                           .buffers = buffers,
                           .details = &details,
                           .dropped = nullptr,
                           .pagesWithoutMainContent = &pagesWithout};
    if (c.checked) {
        EXPECT_EQ(RunCheckedPages(OfEntries(request, entries), places), RunOutcome::Finished);
    } else {
        RunSingleFile(OfFile(request, page), places);
    }
    EXPECT_EQ(pagesWithout, c.pagesWithout);
    // Whole pages read: the links' words.
    if (c.checked) {
        // front() on an empty vector is undefined, so the test has to stop here if the table has
        // no rows. Each of the three pages read holds "Tomatoes" once, which makes "Tomatoes=3";
        // reading the unchecked entry too would make 4.
        ASSERT_FALSE(buffers.table.RowTexts().empty());
        EXPECT_EQ(buffers.table.RowTexts().front(), "Tomatoes=3");
    } else {
        EXPECT_EQ(buffers.fragments.Lines(),
                  (std::vector<std::string>{"Tomatoes", "Compost heaps"}));
    }
}

// The name of each row becomes part of the test name, so it must be unique and made of letters,
// digits or underscores. The five entries less the unchecked and the missing one leave 3; a
// single-file run reads one page and expects 1.
INSTANTIATE_TEST_SUITE_P(
    Runs, MainContentRunTest,
    ::testing::Values(RunCase{"SingleFile", false, 0, true, false, 1},
                      RunCase{"SingleFileExtraTables", false, 0, true, true, 1},
                      RunCase{"SingleFileNotAsked", false, 0, false, false, 0},
                      RunCase{"CheckedOneThread", true, 1, true, false, 3},
                      RunCase{"CheckedTwoThreads", true, 2, true, false, 3},
                      RunCase{"CheckedFourThreadsExtraTables", true, 4, true, true, 3},
                      RunCase{"CheckedNotAsked", true, 2, false, false, 0}),
    [](const auto& testInfo) { return testInfo.param.name; });

// Both runs leave pagesWithoutMainContent out of their places while mainContent is on and the page
// has none, so they reach the point where there is something to count but nowhere to put it.
TEST(MainContentRun, NeedsNoPlaceForTheCount) {
    const testing::TempDir dir;
    const std::string page = dir.Write("a.htm", kLinksPage);
    RunRequest request{.ignoreListPath = dir.Path() + "/IgnoreList.txt"};
    request.mainContent = true;
    Buffers single(Cp1251());
    RunSingleFile(OfFile(request, page), {.codePage = Cp1251(), .buffers = single});
    Buffers checked(Cp1251());
    RunCheckedPages(OfEntries(request, {{page, true}, {page, true}}),
                    {.codePage = Cp1251(), .buffers = checked});
    EXPECT_FALSE(single.fragments.Lines().empty());
}

}  // namespace
}  // namespace lexoscope
