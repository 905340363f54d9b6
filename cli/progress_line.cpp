/*
 * Keeps one terminal line up to date by erasing it and writing it again. Show builds the text from
 * a run's progress and hands it to Draw; Due limits how often either gets through, and Clear, also
 * called by the destructor, takes the line away. The visible_ flag links them: it tells Clear
 * whether there is anything to erase.
 */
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
    Clear();
}

void ProgressLine::Show(const lexoscope::CheckedRunProgress& progress) {
    using Step = lexoscope::CheckedRunProgress::Step;
    // Any step but reading pages skips the rate limit, so its text shows even in a run shorter
    // than 100 ms.
    const bool atOnce = progress.step != Step::Pages;
    if (!Due(atOnce)) {
        return;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    const double megabytes = static_cast<double>(progress.bytesRead) / 1e6;
    char text[160];
    std::snprintf(text, sizeof text, "%zu of %zu pages, %.1f MB/s, %s", progress.entriesDone,
                  progress.entryCount, seconds > 0 ? megabytes / seconds : 0.0,
                  progress.step == Step::Pages ? "reading pages" : "grouping words");
    Draw(text, true);  // due already
}

bool ProgressLine::Due(bool atOnce) const {
    // Not visible means a first draw or one after Clear, and neither waits.
    return atOnce || !visible_ || Clock::now() - shown_ >= kRedrawEvery;
}

void ProgressLine::Draw(const std::string& text, bool atOnce) {
    if (!Due(atOnce)) {
        return;
    }
    shown_ = Clock::now();
    std::fputs(kClearLine, out_);
    std::fputs(text.c_str(), out_);
    std::fflush(out_);
    visible_ = true;
}

void ProgressLine::Clear() {
    if (visible_) {
        std::fputs(kClearLine, out_);
        std::fflush(out_);
        visible_ = false;
    }
}

}  // namespace cli
