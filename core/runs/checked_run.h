#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <vector>

#include "core/reading/buffers.h"
#include "core/runs/runs.h"

namespace lexoscope {

struct CheckedRunProgress {
    enum class Step { Pages, Grouping };
    Step step = Step::Pages;
    std::size_t entriesDone = 0;  // in list order
    std::size_t entryCount = 0;
    std::uint64_t bytesRead = 0;  // of the pages loaded so far
};

// Where the time of the ordered steps went, for measuring what stays serial:
// processor time of the thread that ran each step.
struct CheckedRunTimes {
    double listSeconds = 0;      // the ordered input: the existence tests
    double mergeSeconds = 0;     // the ordered merge of the per-page counts
    double tablesSeconds = 0;    // the ordered merge into the tables beside them
    double groupingSeconds = 0;  // ordering the groups at the end
};

struct CheckedRunOptions {
    // Keep every fragment in the fragment buffer, as the plain run does.
    // Off, the fragments of a page are dropped once its words are counted.
    bool keepFragments = false;
    // Called after each entry, in list order, and once before the grouping;
    // from the thread that runs the ordered step, never twice at once.
    std::function<void(const CheckedRunProgress&)> onProgress;
    // When a stop is requested the run ends before the next entry; the
    // table stays empty.
    std::stop_token stop;
    // With more than one thread, the ordered step publishes the spellings it
    // has resolved, for the pages worked on in parallel to look theirs up: a
    // new table once this many are new since the last (and a quarter as many
    // as it holds); 0: never, every spelling is looked up in order.
    std::size_t publishSpellingsAfter = 256;
    // When set, receives the time of the ordered steps.
    CheckedRunTimes* times = nullptr;
};

enum class RunOutcome { Finished, Stopped };

// The checked-files run over the request's entries, with the pages worked on in
// parallel and their words counted page by page; the result, the table and
// every error are those of a run that reads the entries one by one (as it
// does itself with one thread). Safe to call from a worker thread: it touches
// nothing but its arguments. Throws Error (the first failing entry in list
// order wins); the page buffer then holds what it would hold there. The
// request's threads are the pages worked on at once (0: as many as the
// machine has cores).
RunOutcome RunCheckedPages(const RunRequest& request, const RunPlaces& places,
                           const CheckedRunOptions& options = {});

// Cores the machine offers to this process.
unsigned AvailableCores();

}  // namespace lexoscope
