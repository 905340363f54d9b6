#include "core/runs/checked_run.h"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

#include "core/runs/checked_pages.h"
#include "core/runs/run_settings.h"
#include "core/runs/thread_start.h"
#include "core/text/error.h"
#include "core/words/known_spellings.h"

// The pipeline of the checked-files run: the entries in order, the pages in
// parallel, the ordered steps in list order (see checked_pages.h).
namespace lexoscope {

namespace {

using checked::CheckedRun;
using checked::PageJob;

// Pages in flight per thread: enough that the pages keep coming while the
// ordered step works through a stretch of new words (the first pages of
// each language of a site), few enough that memory stays a few dozen pages.
// With four, on a site in 26 languages, the second thread ran out of pages
// and spun on the scheduler twice as often.
constexpr std::size_t kPagesInFlightPerThread = 16;

}  // namespace

unsigned AvailableCores() {
    return static_cast<unsigned>(std::max(1, oneapi::tbb::info::default_concurrency()));
}

namespace {

RunOutcome RunPages(const std::vector<FileEntry>& entries, const RunSettings& settings,
                    Buffers& buffers, const CheckedRunOptions& options) {
    CheckedRun run(settings, buffers, options, entries.size());
    // More threads than pages to read would have nothing to do.
    const auto pages = static_cast<std::size_t>(std::count_if(
        entries.begin(), entries.end(), [](const FileEntry& e) { return e.checked; }));
    const unsigned threads = static_cast<unsigned>(std::clamp<std::size_t>(
        std::min<std::size_t>(
            settings.request.threads == 0 ? AvailableCores() : settings.request.threads, pages),
        1, std::numeric_limits<unsigned>::max()));
    bool stopped = false;
    if (threads == 1) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (options.stop.stop_requested()) {
                return RunOutcome::Stopped;
            }
            const std::shared_ptr<PageJob> job = run.Start(i, entries[i]);
            run.Work(*job);
            run.Finish(*job);
            run.ThrowIfFailed();
        }
    } else {
        KnownSpellings known(options.publishSpellingsAfter);
        run.LookUpIn(known);
        std::size_t next = 0;
        CheckThreadsCanStart(threads - 1);
        // More threads than cores are allowed when asked for.
        const oneapi::tbb::global_control allowed(
            oneapi::tbb::global_control::max_allowed_parallelism, threads);
        oneapi::tbb::task_arena arena(static_cast<int>(threads));
        arena.execute([&] {
            oneapi::tbb::parallel_pipeline(
                threads * kPagesInFlightPerThread,
                oneapi::tbb::make_filter<void, std::shared_ptr<PageJob>>(
                    oneapi::tbb::filter_mode::serial_in_order,
                    [&](oneapi::tbb::flow_control& control) -> std::shared_ptr<PageJob> {
                        if (next == entries.size() || run.Failed() ||
                            options.stop.stop_requested()) {
                            stopped = next < entries.size();
                            control.stop();
                            return nullptr;
                        }
                        const std::size_t i = next++;
                        return run.Start(i, entries[i]);
                    }) &
                    oneapi::tbb::make_filter<std::shared_ptr<PageJob>, std::shared_ptr<PageJob>>(
                        oneapi::tbb::filter_mode::parallel,
                        [&](std::shared_ptr<PageJob> job) {
                            run.Work(*job);
                            return job;
                        }) &
                    oneapi::tbb::make_filter<std::shared_ptr<PageJob>, std::shared_ptr<PageJob>>(
                        oneapi::tbb::filter_mode::serial_in_order,
                        [&](std::shared_ptr<PageJob> job) {
                            run.FinishGrouping(*job);
                            return job;
                        }) &
                    oneapi::tbb::make_filter<std::shared_ptr<PageJob>, std::shared_ptr<PageJob>>(
                        oneapi::tbb::filter_mode::serial_in_order,
                        [&](std::shared_ptr<PageJob> job) {
                            run.FinishTables(*job);
                            return job;
                        }) &
                    // Freeing a page's memory is no work for the ordered step.
                    oneapi::tbb::make_filter<std::shared_ptr<PageJob>, void>(
                        oneapi::tbb::filter_mode::parallel,
                        [](std::shared_ptr<PageJob> job) { job.reset(); }));
            known.Wait();
        });
    }
    run.ThrowIfFailed();
    if (stopped || options.stop.stop_requested()) {
        return RunOutcome::Stopped;
    }
    run.Group();
    return RunOutcome::Finished;
}

}  // namespace

RunOutcome RunCheckedPages(const RunRequest& request, const RunPlaces& places,
                           const CheckedRunOptions& options) {
    try {
        return RunPages(request.entries, RunSettings(request, places), places.buffers, options);
    } catch (const std::bad_alloc&) {
        // Where no page or step could be named: the pages' own errors name them.
        throw NotEnoughMemoryTo("count the words of the checked files");
    }
}

}  // namespace lexoscope
