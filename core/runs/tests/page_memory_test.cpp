// Memory in proportion to the page: checked in a child process whose address
// space is limited, so that a run that held far more than its page fails
// there instead of slowing the machine down.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "core/runs/checked_run.h"
#include "core/runs/runs.h"
#include "core/text/error.h"
#include "testing/address_sanitizer.h"
#include "testing/run_support.h"
#include "testing/test_support.h"

namespace lexoscope {
namespace {

using testing::Cp1251;
using testing::kAddressSanitizer;
using testing::OfEntries;
using testing::OfFile;
using testing::TempDir;

constexpr rlim_t kMiB = 1 << 20;

// The address space the process uses now.
rlim_t AddressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Runs body in a child allowed `room` bytes of address space more than it
// uses; true when body returned true.
bool SucceedsWithin(rlim_t room, const std::function<bool()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const rlim_t limit = AddressSpaceInUse() + room;
        const rlimit bound{limit, limit};
        setrlimit(RLIMIT_AS, &bound);
        bool ok = false;
        try {
            ok = body();
        } catch (...) {
            ok = false;
        }
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class PageMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (kAddressSanitizer) {
            GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here";
        }
    }
    RunRequest Settings() const {
        return {.keywords = false, .ignoreListPath = dir_.Path() + "/none.txt"};
    }
    // Two threads whatever the machine: every thread's stack counts against the limit.
    RunRequest TwoThreads(const std::string& page) const {
        RunRequest request = OfEntries(Settings(), {{page, true}});
        request.threads = 2;
        return request;
    }

    TempDir dir_;
};

TEST_F(PageMemoryTest, APageOfNewlinesTakesAboutItsOwnSize) {
    const std::string page = dir_.Write("newlines.html", std::string(20 * kMiB, '\n'));
    EXPECT_TRUE(SucceedsWithin(160 * kMiB, [&] {
        Buffers buffers(Cp1251());
        RunSingleFile(OfFile(Settings(), page), {.codePage = Cp1251(), .buffers = buffers});
        return buffers.page.Count() == 20 * kMiB && buffers.table.Count() == 0;
    })) << "single-file run";
    EXPECT_TRUE(SucceedsWithin(160 * kMiB, [&] {
        Buffers buffers(Cp1251());
        RunCheckedPages(TwoThreads(page), {.codePage = Cp1251(), .buffers = buffers});
        return buffers.page.Count() == 20 * kMiB && buffers.table.Count() == 0;
    })) << "checked-files run";
}

TEST_F(PageMemoryTest, ReadingStopsAtTheNulThatEndsAnEightBitPage) {
    // 2 GiB that take no disk: the text ends at the first zero byte.
    const std::string page = dir_.Write("sparse.html", "<p>word word word</p>\n");
    ASSERT_EQ(truncate(page.c_str(), 2048 * static_cast<off_t>(kMiB)), 0);
    const auto tableIsWord = [](const Buffers& buffers) {
        return buffers.table.RowTexts() == std::vector<std::string>{"word=3"};
    };
    EXPECT_TRUE(SucceedsWithin(160 * kMiB, [&] {
        Buffers buffers(Cp1251());
        RunSingleFile(OfFile(Settings(), page), {.codePage = Cp1251(), .buffers = buffers});
        return tableIsWord(buffers);
    })) << "single-file run";
    EXPECT_TRUE(SucceedsWithin(160 * kMiB, [&] {
        Buffers buffers(Cp1251());
        RunCheckedPages(TwoThreads(page), {.codePage = Cp1251(), .buffers = buffers});
        return tableIsWord(buffers);
    })) << "checked-files run";
}

TEST_F(PageMemoryTest, RunningOutOfMemoryNamesThePage) {
    // UTF-16 is read whole, zero bytes and all: 2 GiB cannot fit.
    const std::string page = dir_.Write("utf16.html", "\xFF\xFE<\0p\0>\0");
    ASSERT_EQ(truncate(page.c_str(), 2048 * static_cast<off_t>(kMiB)), 0);
    EXPECT_TRUE(SucceedsWithin(160 * kMiB, [&] {
        Buffers buffers(Cp1251());
        try {
            RunCheckedPages(TwoThreads(page), {.codePage = Cp1251(), .buffers = buffers});
        } catch (const Error& error) {
            return std::string(error.what()) ==
                   "Not enough memory to read the file \"" + page + "\"";
        }
        return false;
    }));
}

}  // namespace
}  // namespace lexoscope
