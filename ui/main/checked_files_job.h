#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/buffers.h"
#include "core/runs.h"

namespace lexoscope::ui {

// Where a checked-files run working off the GUI thread has got to.
struct CheckedFilesProgress {
    std::size_t entry = 0;  // entries begun so far, 1 to count
    std::size_t count = 0;
    // The last entry has been reached: what is left is the last page and the
    // word step (word list and grouping), which reports nothing on its way.
    bool lastStep = false;
};

// The core's checked-files run as the desktop calls it: the entries, the
// progress callback (called on the worker thread), the settings and the
// buffers to fill. Today the core's RunCheckedFiles.
using CheckedFilesRunner =
    std::function<void(const std::vector<FileEntry>& entries,
                       const std::function<void(std::size_t entry)>& beforeEntry,
                       const RunSettings& settings, Buffers& buffers)>;

CheckedFilesRunner CoreCheckedFilesRunner();

// Runs the checked-files run on a worker thread and waits for it in an event
// loop of its own, so the windows keep painting and taking events (the
// caller keeps them from starting anything). onProgress is called on the
// calling thread every progressInterval ms when the run has moved on, so
// also once the last step has begun. The run has a code page (opened by codePageName) and buffers
// of its own: nothing the windows read is touched until it has ended, when
// its result table is moved into table. An error of the run is rethrown
// here, table untouched.
//
// This is the one place where the desktop program meets the run's thread.
void RunCheckedFilesInBackground(std::vector<FileEntry> entries, const std::string& codePageName,
                                 bool keywords,
                                 const std::function<void(const CheckedFilesProgress&)>& onProgress,
                                 ResultTable& table,
                                 const CheckedFilesRunner& runner = CoreCheckedFilesRunner(),
                                 int progressInterval = 100);

}  // namespace lexoscope::ui
