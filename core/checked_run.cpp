#include "core/checked_run.h"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>

#include <atomic>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "core/error.h"
#include "core/extra_counts.h"
#include "core/page_loading.h"
#include "core/page_words.h"
#include "core/phrase_counts.h"
#include "core/tag_stripper.h"
#include "core/word_groups.h"

// A distinct spelling's group is fixed at its first occurrence, so the pages
// can be read, stripped and counted in parallel, each on its own; only the
// merge of the per-page counts, in list order, is serial, and it costs one
// lookup per distinct spelling of a page.
namespace lexoscope {

namespace {

// One entry of the list on its way through the run.
struct PageJob {
    std::size_t index = 0;
    FileEntry entry;
    bool load = false;  // checked and passed the existence test
    std::optional<PageLines> page;
    bool loaded = false;  // the page buffer takes this page
    std::uint64_t bytes = 0;
    std::vector<std::string> fragments;  // only when they are kept
    std::optional<PageWords> words;
    std::optional<PagePhrases> phrases;
    std::exception_ptr error;
};

class CheckedRun {
  public:
    CheckedRun(const RunSettings& settings, Buffers& buffers, const CheckedRunOptions& options,
               std::size_t count)
        : settings_(settings),
          buffers_(buffers),
          options_(options),
          grouper_(settings.codePage),
          count_(count) {
        // Read once, before the pages; an unreadable list still ends the run
        // only where the word step would have read it, after the last page.
        try {
            ignored_.emplace(settings.codePage, ReadIgnoreList(settings.ignoreListPath));
        } catch (...) {
            ignoreError_ = std::current_exception();
        }
        if (CountsExtras(settings) && settings.phrases > 0) {
            phrases_.emplace(settings.codePage, settings.phrases);
        }
    }

    std::shared_ptr<PageJob> Start(std::size_t index, FileEntry entry) const {
        auto job = std::make_shared<PageJob>();
        job->index = index;
        job->entry = std::move(entry);
        job->load = job->entry.checked && PassesExistenceTest(job->entry.path);
        return job;
    }

    // Reads, strips and counts one page; keeps any error for the ordered step.
    void Work(PageJob& job) const {
        if (!job.load) {
            return;
        }
        try {
            job.page.emplace(settings_.codePage);
            job.bytes = job.page->LoadPageFile(job.entry.path);
            job.loaded = true;
            if (ignored_) {
                job.words.emplace();
                if (phrases_) {
                    job.phrases.emplace(settings_.codePage, settings_.phrases);
                }
            }
            const bool byField = CountsExtras(settings_) && settings_.byField;
            auto take = [&](std::string_view fragment, PageField field) {
                if (options_.keepFragments) {
                    job.fragments.emplace_back(fragment.substr(0, FragmentList::kMaxReadBack));
                }
                if (job.words && byField) {
                    job.words->AddFragment(fragment, *ignored_, field);
                } else if (job.words) {
                    job.words->AddFragment(fragment, *ignored_);
                }
                if (job.phrases) {
                    job.phrases->AddFragment(fragment, *ignored_);
                }
            };
            if (byField) {
                ForEachFragmentWithField(*job.page, settings_.keywords, take);
            } else {
                ForEachFragment(*job.page, settings_.keywords, [&](std::string_view fragment) {
                    take(fragment, PageField::Body);
                });
            }
        } catch (const std::bad_alloc&) {
            job.fragments.clear();
            job.words.reset();
            job.phrases.reset();
            job.error = std::make_exception_ptr(
                Error("Not enough memory to read the file \"" + FullPath(job.entry.path) + "\""));
        } catch (...) {
            job.fragments.clear();
            job.words.reset();
            job.phrases.reset();
            job.error = std::current_exception();
        }
    }

    // The ordered step: what the plain run does after each entry. An error
    // is kept, not thrown, so that the pages still in the pipeline are
    // released in order; entries after it change nothing.
    void Finish(PageJob& job) {
        if (failed_) {
            return;
        }
        try {
            FinishInOrder(job);
        } catch (...) {
            error_ = std::current_exception();
            failed_ = true;
        }
    }

    bool Failed() const { return failed_; }

    void ThrowIfFailed() const {
        if (error_) {
            std::rethrow_exception(error_);
        }
    }

    void Group() {
        Report(CheckedRunProgress::Step::Grouping, count_);
        if (ignoreError_) {
            std::rethrow_exception(ignoreError_);
        }
        grouper_.AppendRows(buffers_.table);
        if (settings_.details != nullptr && phrases_) {
            settings_.details->SetPhrases(phrases_->Table());
        } else if (settings_.details != nullptr) {
            settings_.details->Finish(grouper_);
        }
    }

  private:
    void FinishInOrder(PageJob& job) {
        if (job.loaded) {
            buffers_.page = std::move(*job.page);
        }
        if (job.error) {
            std::rethrow_exception(job.error);
        }
        if (options_.keepFragments) {
            buffers_.fragments.AppendLines(std::move(job.fragments));
        }
        if (job.words) {
            if (settings_.details != nullptr) {
                settings_.details->StartPage(job.entry.path);
            }
            const std::vector<SpellingFields>& fields = job.words->Fields();
            const bool groupDetails = settings_.details != nullptr && !phrases_;
            for (std::size_t i = 0; i < job.words->Spellings().size(); ++i) {
                const PageWords::Spelling& spelling = job.words->Spellings()[i];
                grouper_.Add(spelling.text, spelling.count);
                if (groupDetails && !fields.empty()) {
                    settings_.details->Add(spelling.text, spelling.count, fields[i]);
                } else if (groupDetails) {
                    settings_.details->Add(spelling.text, spelling.count);
                }
            }
        }
        if (job.phrases) {
            phrases_->Add(*job.phrases);
        }
        bytesRead_ += job.bytes;
        Report(CheckedRunProgress::Step::Pages, job.index + 1);
    }

    void Report(CheckedRunProgress::Step step, std::size_t done) const {
        if (options_.onProgress) {
            options_.onProgress({step, done, count_, bytesRead_});
        }
    }

    const RunSettings& settings_;
    Buffers& buffers_;
    const CheckedRunOptions& options_;
    std::optional<IgnoreSet> ignored_;
    std::exception_ptr ignoreError_;
    WordGrouper grouper_;
    std::optional<PhraseCounter> phrases_;
    std::size_t count_;
    std::uint64_t bytesRead_ = 0;
    std::atomic<bool> failed_ = false;  // read by the input step on any thread
    std::exception_ptr error_;
};

// Pages in flight per thread: enough that one large page does not hold the
// others up, few enough that memory stays a handful of pages.
constexpr std::size_t kPagesInFlightPerThread = 4;

}  // namespace

unsigned AvailableCores() {
    return static_cast<unsigned>(std::max(1, oneapi::tbb::info::default_concurrency()));
}

void RunCheckedFiles(std::size_t count, const std::function<FileEntry(std::size_t)>& entryAt,
                     const std::function<void()>& beforeEntry, const RunSettings& settings,
                     Buffers& buffers) {
    // The entries and the hook belong to the caller's thread: one page at a
    // time, all on it.
    const CheckedRunOptions options{
        .threads = 1, .keepFragments = true, .onProgress = {}, .stop = {}};
    CheckedRun run(settings, buffers, options, count);
    for (std::size_t i = 0; i < count; ++i) {
        if (beforeEntry) {
            beforeEntry();
        }
        const std::shared_ptr<PageJob> job = run.Start(i, entryAt(i));
        run.Work(*job);
        run.Finish(*job);
        run.ThrowIfFailed();
    }
    run.Group();
}

RunOutcome RunCheckedPages(const std::vector<FileEntry>& entries, const RunSettings& settings,
                           Buffers& buffers, const CheckedRunOptions& options) {
    CheckedRun run(settings, buffers, options, entries.size());
    const unsigned threads = options.threads == 0 ? AvailableCores() : options.threads;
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
        std::size_t next = 0;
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
                    oneapi::tbb::make_filter<std::shared_ptr<PageJob>, void>(
                        oneapi::tbb::filter_mode::serial_in_order,
                        [&](std::shared_ptr<PageJob> job) { run.Finish(*job); }));
        });
    }
    run.ThrowIfFailed();
    if (stopped || options.stop.stop_requested()) {
        return RunOutcome::Stopped;
    }
    run.Group();
    return RunOutcome::Finished;
}

}  // namespace lexoscope
