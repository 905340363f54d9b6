#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <vector>

#include "core/buffers.h"
#include "core/runs.h"

namespace lexoscope {

struct CheckedRunProgress {
    enum class Step { Pages, Grouping };
    Step step = Step::Pages;
    std::size_t entriesDone = 0;  // in list order
    std::size_t entryCount = 0;
    std::uint64_t bytesRead = 0;  // of the pages loaded so far
};

struct CheckedRunOptions {
    // Pages worked on at once; 0: as many as the machine has cores.
    unsigned threads = 0;
    // Keep every fragment in the fragment buffer, as the plain run does.
    // Off, the fragments of a page are dropped once its words are counted.
    bool keepFragments = false;
    // Called after each entry, in list order, and once before the grouping;
    // from the thread that runs the ordered step, never twice at once.
    std::function<void(const CheckedRunProgress&)> onProgress;
    // When a stop is requested the run ends before the next entry; the
    // table stays empty.
    std::stop_token stop;
};

enum class RunOutcome { Finished, Stopped };

// The checked-files run over the entries, with the pages worked on in
// parallel and their words counted page by page; the result, the table and
// every error are those of RunCheckedFiles, which reads the entries one by
// one on the calling thread. Safe to call from a worker thread: it touches
// nothing but its arguments. Throws Error as RunCheckedFiles does (the first
// failing entry in list order wins); the page buffer then holds what it
// would hold there.
RunOutcome RunCheckedPages(const std::vector<FileEntry>& entries, const RunSettings& settings,
                           Buffers& buffers, const CheckedRunOptions& options = {});

// Cores the machine offers to this process.
unsigned AvailableCores();

}  // namespace lexoscope
