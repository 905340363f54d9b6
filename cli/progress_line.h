#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "core/runs/checked_run.h"

namespace cli {

// The line on stderr that follows a checked-files run: pages done of all,
// MB/s, the step under way. Redrawn in place at most ten times a second and
// cleared when the run ends, so nothing of it stays in the terminal.
class ProgressLine {
  public:
    // Only a terminal gets a progress line.
    static bool Wanted(bool quiet);

    explicit ProgressLine(std::FILE* out = stderr);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void Show(const lexoscope::CheckedRunProgress& progress);

    // Draws text as the line, unless it was drawn less than a tenth of a
    // second ago and the text need not be shown at once.
    void Draw(const std::string& text, bool atOnce = false);
    // Erases the line until the next Draw, for other lines to be written.
    void Clear();

  private:
    using Clock = std::chrono::steady_clock;
    bool Due(bool atOnce) const;

    std::FILE* out_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point shown_{};
    bool visible_ = false;
};

}  // namespace cli
