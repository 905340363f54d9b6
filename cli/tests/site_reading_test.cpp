// What the command line shows while a site is read, without a network: the
// progress line's text, the saved folder's line, and what the fetch's
// observer writes to stderr.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/progress_line.h"
#include "cli/site_reading.h"

namespace {

using lexoscope::fetch::FetchProgress;
using lexoscope::fetch::FetchResult;

struct ProgressCase {
    FetchProgress progress;
    std::string text;
};

class FetchProgressTextTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(FetchProgressTextTest, SaysPagesQueuedFailedMegabytesAndRate) {
    EXPECT_EQ(cli::FetchProgressText(GetParam().progress), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FetchProgressTextTest,
    ::testing::Values(
        // At the start no time has passed: no rate yet, not a division by 0.
        ProgressCase{{0, 1, 0, 0, 0.0}, "0 pages fetched, 1 queued, 0 failed, 0.0 MB, 0.0 pages/s"},
        ProgressCase{{1, 0, 0, 48'000, 0.5},
                     "1 page fetched, 0 queued, 0 failed, 0.0 MB, 2.0 pages/s"},
        ProgressCase{{120, 35, 2, 3'449'999, 9.6},
                     "120 pages fetched, 35 queued, 2 failed, 3.4 MB, 12.5 pages/s"},
        ProgressCase{{2'500'000, 7'000'000, 1'234, 98'765'432'100, 86'400.0},
                     "2500000 pages fetched, 7000000 queued, 1234 failed, 98765.4 MB, "
                     "28.9 pages/s"}));

TEST(SavedPagesTextTest, NamesTheCountAndTheFolder) {
    EXPECT_EQ(cli::SavedPagesText({"site", 12, 1, false}), "saved 12 pages in site");
    EXPECT_EQ(cli::SavedPagesText({"/cache/sites/a.example_8080-2", 1, 0, false}),
              "saved 1 page in /cache/sites/a.example_8080-2");
    EXPECT_EQ(cli::SavedPagesText({"out", 0, 3, true}), "saved 0 pages in out");
}

// stderr as the observer writes it, read back.
class ObserverOutputTest : public ::testing::Test {
  protected:
    std::string Written() {
        std::fflush(file_.get());
        std::rewind(file_.get());
        std::string text;
        char buffer[256];
        std::size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, file_.get())) > 0) {
            text.append(buffer, read);
        }
        return text;
    }

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{std::tmpfile(), std::fclose};
};

TEST_F(ObserverOutputTest, AStoppedPageClearsTheProgressLineAndIsEscaped) {
    ASSERT_NE(file_, nullptr);
    {
        cli::ProgressLine line(file_.get());
        const std::atomic<bool> cancel{false};
        const lexoscope::fetch::FetchObserver observer =
            cli::SiteObserver(&line, file_.get(), &cancel);
        EXPECT_EQ(observer.cancel, &cancel);
        observer.onProgress({3, 4, 0, 2'000'000, 1.0});
        observer.onPageStopped("http://a.example/\x1b[2J: too many redirects");
        // Drawn again at once: the line was cleared.
        observer.onProgress({4, 3, 1, 2'000'000, 1.0});
    }
    EXPECT_EQ(Written(),
              "\r\033[K3 pages fetched, 4 queued, 0 failed, 2.0 MB, 3.0 pages/s"
              "\r\033[K"
              "lexoscope-cli: http://a.example/\\e[2J: too many redirects\n"
              "\r\033[K4 pages fetched, 3 queued, 1 failed, 2.0 MB, 4.0 pages/s"
              "\r\033[K");
}

// Without a terminal, or with --quiet: the stopped pages alone, as plain lines.
TEST_F(ObserverOutputTest, WithoutAProgressLineOnlyStoppedPagesAreWritten) {
    ASSERT_NE(file_, nullptr);
    const lexoscope::fetch::FetchObserver observer =
        cli::SiteObserver(nullptr, file_.get(), nullptr);
    EXPECT_FALSE(observer.onProgress);
    EXPECT_EQ(observer.cancel, nullptr);
    observer.onPageStopped("http://a.example/a: HTTP 404");
    observer.onPageStopped("http://a.example/b\n: larger than 16 MB");
    EXPECT_EQ(Written(),
              "lexoscope-cli: http://a.example/a: HTTP 404\n"
              "lexoscope-cli: http://a.example/b\\n: larger than 16 MB\n");
}

}  // namespace
