#include "cli/progress_line.h"

#include <unistd.h>

namespace cli {

namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
// Back to the start of the line and erase it.
constexpr const char* kClearLine = "\r\033[K";

}  // namespace

bool ProgressLine::Wanted(bool quiet) {
    return !quiet && isatty(STDERR_FILENO) == 1;
}

ProgressLine::ProgressLine(std::FILE* out) : out_(out) {}

ProgressLine::~ProgressLine() {
    if (visible_) {
        std::fputs(kClearLine, out_);
        std::fflush(out_);
    }
}

void ProgressLine::Show(const lexoscope::CheckedRunProgress& progress) {
    using Step = lexoscope::CheckedRunProgress::Step;
    const Clock::time_point now = Clock::now();
    if (progress.step == Step::Pages && visible_ && now - shown_ < kRedrawEvery) {
        return;
    }
    shown_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double megabytes = static_cast<double>(progress.bytesRead) / 1e6;
    std::fprintf(out_, "%s%zu of %zu pages, %.1f MB/s, %s", kClearLine, progress.entriesDone,
                 progress.entryCount, seconds > 0 ? megabytes / seconds : 0.0,
                 progress.step == Step::Pages ? "reading pages" : "grouping words");
    std::fflush(out_);
    visible_ = true;
}

}  // namespace cli
