#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/reading/buffers.h"
#include "core/runs/checked_run.h"
#include "core/runs/run_request.h"
#include "core/runs/runs.h"
#include "ui/main/run_details.h"

namespace lexoscope::ui {

// Where a checked-files run working off the GUI thread has got to.
struct CheckedFilesProgress {
    // The entry the run is at, in list order: 1 to count. Pages ahead of it
    // may already be read; the entries before it are done.
    std::size_t entry = 0;
    std::size_t count = 0;
    // Every entry is done: what is left is the grouping, which reports
    // nothing on its way.
    bool lastStep = false;
};

// The core's run as the desktop calls it; RunCheckedPages but in tests.
using CheckedPagesRunner = std::function<RunOutcome(
    const RunRequest& request, const RunPlaces& places, const CheckedRunOptions& options)>;

struct CheckedFilesJobOptions {
    // A stop requested ends the run before its next entry, without a table.
    std::stop_token stop;
    CheckedPagesRunner runner = RunCheckedPages;
    // The least time between two calls of onProgress, in ms: the run reports
    // every entry, the window need not show them all.
    int progressInterval = 100;
    // When set and the request asks for details, the run gathers the
    // details of its groups too; they arrive here with the table.
    RunDetails* details = nullptr;
    // Where the run tells what it left out as repeated, once it has ended.
    DroppedFragments* dropped = nullptr;
    // Where the run tells on how many pages the main content it was asked
    // for was not found, once it has ended.
    std::int64_t* pagesWithoutMainContent = nullptr;
    // Where the run tells what it passed over, once it has ended.
    RunNotes* notes = nullptr;
};

// Runs the checked-files run on a worker thread, its pages in parallel, and
// waits for it in an event loop of its own, so the windows keep painting and
// taking events (the caller keeps them from starting anything). onProgress
// is called on the calling thread as the run moves on, at most once every
// progressInterval ms, and always with the last step once it has begun. The
// run has a code page (opened by request.codePageName) and buffers of its own:
// nothing the windows read is touched until it has ended, when its result
// table is moved into table. The run stops, leaving table empty, when
// options.stop is requested or the application exits meanwhile. An error of
// the run is rethrown here, table untouched.
//
// This is the one place where the desktop program meets the run's threads.
RunOutcome RunCheckedFilesInBackground(
    RunRequest request, const std::function<void(const CheckedFilesProgress&)>& onProgress,
    ResultTable& table, const CheckedFilesJobOptions& options = {});

}  // namespace lexoscope::ui
