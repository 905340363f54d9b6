#include "core/runs/checked_run.h"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "core/grouping/word_groups.h"
#include "core/reading/page_loading.h"
#include "core/runs/extra_counts.h"
#include "core/runs/run_settings.h"
#include "core/runs/thread_start.h"
#include "core/stripping/tag_stripper.h"
#include "core/tables/page_words.h"
#include "core/tables/phrase_counts.h"
#include "core/tables/repeated_fragments.h"
#include "core/text/error.h"
#include "core/words/known_spellings.h"
#include "core/words/stem_rule.h"
#include "core/words/stop_words.h"
#include "core/words/unicode_words.h"

// A distinct spelling's group is fixed at its first occurrence, so the pages
// can be read, stripped and counted in parallel, each on its own; only the
// merge of the per-page counts, in list order, is serial, and it costs one
// lookup per distinct spelling of a page.
namespace lexoscope {

namespace {

// Adds the processor time of its scope to a figure, when one is asked for.
class StepTimer {
  public:
    explicit StepTimer(double* seconds)
        : seconds_(seconds), start_(seconds != nullptr ? ThreadSeconds() : 0) {}
    ~StepTimer() {
        if (seconds_ != nullptr) {
            *seconds_ += ThreadSeconds() - start_;
        }
    }
    StepTimer(const StepTimer&) = delete;
    StepTimer& operator=(const StepTimer&) = delete;

  private:
    // Processor time of the calling thread: on a busy machine the wall time
    // of a step also counts the time others had the core.
    static double ThreadSeconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    double* seconds_;
    double start_;
};

double* TimeOf(const CheckedRunOptions& options, double CheckedRunTimes::*step) {
    return options.times != nullptr ? &(options.times->*step) : nullptr;
}

// One entry of the list on its way through the run.
struct PageJob {
    std::size_t index = 0;
    FileEntry entry;
    bool load = false;  // checked
    std::optional<PageLines> page;
    bool loaded = false;  // the page buffer takes this page
    std::uint64_t bytes = 0;
    std::vector<std::string> fragments;  // only when they are kept
    std::optional<PageWords> words;
    // With a table of known spellings: the occurrences of those found there,
    // by group, and the others in page order, to be resolved in order.
    struct GroupCount {
        std::int32_t group;
        std::int32_t count;
    };
    bool lookedUp = false;
    std::vector<GroupCount> known;
    std::vector<std::uint32_t> unknown;  // positions in words->Spellings()
    // In the code page, parallel to unknown: their upper-case forms, the
    // grouping's first step for a new spelling, made here off the ordered
    // step (empty for a word too short to group).
    std::vector<std::string_view> unknownUpper;
    TextArena upperText;
    std::optional<PageFragments> fragmentsOfPage;  // instead of words, to leave furniture out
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
          grouper_(settings.reading),
          count_(count) {
        if (settings.request.dropRepeatedShare > 0) {
            repeated_.emplace(settings.request.dropRepeatedShare);
        }
        // Read once, before the pages; an unreadable list still ends the run
        // only where the word step would have read it, after the last page.
        try {
            ignored_.emplace(
                settings.reading,
                settings.reading.IsUnicode()
                    ? ReadUtf8IgnoreList(settings.request.ignoreListPath, settings.codePage)
                    : ReadIgnoreList(settings.request.ignoreListPath),
                settings.request.stopWords);
        } catch (...) {
            ignoreError_ = std::current_exception();
        }
        if (CountsExtras(settings) && settings.request.phrases > 0) {
            phrases_.emplace(settings.codePage, settings.request.phrases,
                             settings.reading.IsUnicode());
        }
    }

    std::shared_ptr<PageJob> Start(std::size_t index, FileEntry entry) const {
        const StepTimer timer(TimeOf(options_, &CheckedRunTimes::listSeconds));
        auto job = std::make_shared<PageJob>();
        job->index = index;
        job->entry = std::move(entry);
        job->load = job->entry.checked;
        return job;
    }

    // More than one thread: the pages look their spellings up in the tables
    // of the spellings resolved so far.
    void LookUpIn(KnownSpellings& known) { known_ = &known; }

    // Reads, strips and counts one page; keeps any error for the ordered step.
    void Work(PageJob& job) const {
        if (!job.load || !PassesExistenceTest(job.entry.path)) {
            return;
        }
        try {
            job.page.emplace(settings_.codePage);
            job.bytes = settings_.reading.IsUnicode()
                            ? job.page->LoadUnicodePageFile(job.entry.path)
                            : job.page->LoadPageFile(job.entry.path);
            job.loaded = true;
            const IgnoreSet* ignored = ignored_ ? &ignored_->ForPage(*job.page) : nullptr;
            if (ignored != nullptr && repeated_) {
                // As below: the totals count the short words of kept fragments.
                job.fragmentsOfPage.emplace(settings_.reading.IsUnicode(),
                                            settings_.details != nullptr && !phrases_);
                if (phrases_) {
                    job.fragmentsOfPage->KeepPhrases(settings_.codePage, settings_.request.phrases);
                }
            } else if (ignored != nullptr) {
                // The detailed outputs' totals count every word, the short ones
                // too; the phrase table, shown in their place, has no use for them.
                job.words.emplace(settings_.reading.IsUnicode(),
                                  settings_.details != nullptr && !phrases_);
                if (phrases_) {
                    job.phrases.emplace(settings_.codePage, settings_.request.phrases,
                                        settings_.reading.IsUnicode());
                }
            }
            const bool byField = CountsExtras(settings_) && settings_.request.byField;
            auto take = [&](std::string_view fragment, PageField field) {
                if (options_.keepFragments) {
                    job.fragments.emplace_back(
                        ReadBackPart(fragment, settings_.reading.IsUnicode()));
                }
                if (job.words && byField) {
                    job.words->AddFragment(fragment, *ignored, field);
                } else if (job.words && job.phrases) {
                    job.words->AddFragment(fragment, *ignored, *job.phrases);
                } else if (job.words) {
                    job.words->AddFragment(fragment, *ignored);
                }
                if (job.fragmentsOfPage && byField) {
                    job.fragmentsOfPage->AddFragment(fragment, *ignored, field);
                } else if (job.fragmentsOfPage) {
                    job.fragmentsOfPage->AddFragment(fragment, *ignored);
                }
            };
            if (byField) {
                ForEachFragmentWithField(*job.page, settings_.request.keywords, take);
            } else {
                ForEachFragment(
                    *job.page, settings_.request.keywords,
                    [&](std::string_view fragment) { take(fragment, PageField::Body); });
            }
            if (job.words && known_ != nullptr) {
                LookUp(job);
            }
        } catch (const std::bad_alloc&) {
            job.fragments.clear();
            job.words.reset();
            job.known = {};
            job.unknown = {};
            job.unknownUpper = {};
            job.fragmentsOfPage.reset();
            job.phrases.reset();
            job.error = std::make_exception_ptr(NotEnoughMemoryToRead(job.entry.path));
        } catch (...) {
            job.fragments.clear();
            job.words.reset();
            job.known = {};
            job.unknown = {};
            job.unknownUpper = {};
            job.fragmentsOfPage.reset();
            job.phrases.reset();
            job.error = std::current_exception();
        }
    }

    // The ordered steps: what the plain run does after each entry, in two
    // halves that may run at once, each in list order: the words' grouping,
    // and the tables beside it (details, phrases, repeated fragments), which
    // never read the grouping before the end. An error is kept, not thrown,
    // so that the pages still in the pipeline are released in order; entries
    // after it change nothing.
    void Finish(PageJob& job) {
        FinishGrouping(job);
        FinishTables(job);
    }

    void FinishGrouping(PageJob& job) {
        const StepTimer timer(TimeOf(options_, &CheckedRunTimes::mergeSeconds));
        if (failed_) {
            return;
        }
        try {
            GroupInOrder(job);
        } catch (...) {
            groupingError_ = {job.index, CountingError(job)};
            failed_ = true;
        }
    }

    void FinishTables(PageJob& job) {
        const StepTimer timer(TimeOf(options_, &CheckedRunTimes::tablesSeconds));
        if (failed_ || job.error) {
            return;
        }
        try {
            TablesInOrder(job);
        } catch (...) {
            tablesError_ = {job.index, CountingError(job)};
            failed_ = true;
        }
    }

    bool Failed() const { return failed_; }

    // The error of the earliest entry, as a run one page at a time meets it.
    void ThrowIfFailed() const {
        const bool tablesFirst = tablesError_.error && (!groupingError_.error ||
                                                        tablesError_.index < groupingError_.index);
        if (tablesFirst) {
            std::rethrow_exception(tablesError_.error);
        }
        if (groupingError_.error) {
            std::rethrow_exception(groupingError_.error);
        }
    }

    void Group() {
        Report(CheckedRunProgress::Step::Grouping, count_);
        if (ignoreError_) {
            std::rethrow_exception(ignoreError_);
        }
        try {
            GroupAll();
        } catch (const std::bad_alloc&) {
            throw NotEnoughMemoryTo("group the words of the pages");
        }
    }

  private:
    void GroupAll() {
        const StepTimer timer(TimeOf(options_, &CheckedRunTimes::groupingSeconds));
        for (std::size_t group = 0; group < groupCounts_.size(); ++group) {
            if (groupCounts_[group] != 0) {
                grouper_.AddToGroup(static_cast<std::int32_t>(group), groupCounts_[group]);
            }
        }
        groupCounts_.clear();
        if (repeated_ && CountsExtras(settings_) && settings_.request.byField) {
            MergeKeptFragmentsByField();
        } else if (repeated_) {
            MergeKeptFragments();
        }
        grouper_.AppendRows(buffers_.table);
        if (settings_.details != nullptr && phrases_) {
            settings_.details->SetPhrases(phrases_->Table());
        } else if (settings_.details != nullptr) {
            settings_.details->Finish(grouper_);
        }
    }

    // The error being handled in an ordered step, memory running out told as
    // counting that page's words.
    static std::exception_ptr CountingError(const PageJob& job) {
        try {
            throw;
        } catch (const std::bad_alloc&) {
            return std::make_exception_ptr(NotEnoughMemoryToCount(job.entry.path));
        } catch (...) {
            return std::current_exception();
        }
    }

    void LookUp(PageJob& job) const {
        const std::shared_ptr<const KnownSpellings::Table> table = known_->Latest();
        const std::vector<PageWords::Spelling>& spellings = job.words->Spellings();
        for (std::size_t i = 0; i < spellings.size(); ++i) {
            const PageWords::Spelling& spelling = spellings[i];
            const auto found = table->find(spelling.text);
            if (found == table->end()) {
                job.unknown.push_back(static_cast<std::uint32_t>(i));
            } else if (found->second != WordGrouper::kNone) {
                job.known.push_back({found->second, spelling.count});
            }
        }
        if (!settings_.reading.IsUnicode()) {
            job.unknownUpper.reserve(job.unknown.size());
            for (const std::uint32_t at : job.unknown) {
                const PageWords::Spelling& spelling = spellings[at];
                job.unknownUpper.push_back(
                    spelling.text.size() <= stem_rule::kShortWord
                        ? std::string_view()
                        : job.upperText.Add(settings_.codePage.UpperLocale(spelling.text)));
            }
        }
        job.lookedUp = true;
    }

    void GroupInOrder(PageJob& job) {
        if (job.loaded) {
            // The page it replaces goes with the job, off the ordered step.
            std::swap(buffers_.page, *job.page);
        }
        if (job.error) {
            std::rethrow_exception(job.error);
        }
        if (options_.keepFragments) {
            if (settings_.reading.IsUnicode()) {
                buffers_.fragments.AppendUtf8Lines(std::move(job.fragments));
            } else {
                buffers_.fragments.AppendLines(std::move(job.fragments));
            }
        }
        if (job.words) {
            if (job.lookedUp) {
                for (const PageJob::GroupCount& known : job.known) {
                    const auto group = static_cast<std::size_t>(known.group);
                    if (group >= groupCounts_.size()) {
                        groupCounts_.resize(group + 1);
                    }
                    groupCounts_[group] += known.count;
                }
                // Most of these are new to the grouping: its tables are
                // asked for them all at once, then read.
                const std::vector<PageWords::Spelling>& spellings = job.words->Spellings();
                for (std::size_t i = 0; i < job.unknownUpper.size(); ++i) {
                    if (!job.unknownUpper[i].empty()) {
                        grouper_.Prefetch(spellings[job.unknown[i]].text, job.unknownUpper[i]);
                    }
                }
                for (std::size_t i = 0; i < job.unknown.size(); ++i) {
                    Resolve(spellings[job.unknown[i]],
                            i < job.unknownUpper.size() ? job.unknownUpper[i] : std::string_view());
                }
                known_->PublishWhenDue();
            } else {
                for (const PageWords::Spelling& spelling : job.words->Spellings()) {
                    Resolve(spelling, {});
                }
            }
        }
        bytesRead_ += job.bytes;
        Report(CheckedRunProgress::Step::Pages, job.index + 1);
    }

    void TablesInOrder(PageJob& job) {
        if (job.words && settings_.details != nullptr) {
            settings_.details->StartPage(job.entry.path);
            if (!phrases_) {
                settings_.details->AddPage(job.words->Spellings(), job.words->Fields());
            }
        }
        if (job.fragmentsOfPage) {
            repeated_->AddPage(job.entry.path, *job.fragmentsOfPage);
            if (phrases_) {
                repeated_->AddPagePhrases(*job.fragmentsOfPage);
            }
        }
        if (job.phrases) {
            phrases_->Add(*job.phrases);
        }
    }

    // upper: the spelling's upper-case form when it was made beforehand.
    void Resolve(const PageWords::Spelling& spelling, std::string_view upper) {
        const WordGrouper::Added added = upper.empty()
                                             ? grouper_.Add(spelling.text, spelling.count)
                                             : grouper_.Add(spelling.text, spelling.count, upper);
        if (added.first && known_ != nullptr) {
            known_->Add(spelling.text, added.group);
        }
    }

    void MergeKeptFragments() {
        GroupDetails* details = settings_.details;
        const auto startPage = [&](const std::string& page) {
            if (details != nullptr) {
                details->StartPage(page);
            }
        };
        // Only the groups' details count page by page; the phrase table
        // takes their place.
        const bool byPage = details != nullptr && !phrases_;
        const DroppedFragments dropped =
            byPage
                ? repeated_->MergeKept(startPage,
                                       [&](std::string_view spelling, std::int32_t count) {
                                           grouper_.Add(spelling, count);
                                           details->Add(spelling, count);
                                       })
                : repeated_->SumKept(startPage, [&](std::string_view spelling, std::int32_t count) {
                      grouper_.Add(spelling, count);
                  });
        if (phrases_) {
            repeated_->SumKeptPhrases([&](std::string_view phrase, std::int32_t count) {
                phrases_->AddPhrase(phrase, count);
            });
        }
        if (settings_.dropped != nullptr) {
            *settings_.dropped = dropped;
        }
    }

    // Each kept occurrence's words go to the details under the field it
    // stood in, so the fields add up per occurrence as in the run without
    // the filter.
    void MergeKeptFragmentsByField() {
        GroupDetails& details = *settings_.details;
        const DroppedFragments dropped = repeated_->MergeKeptWithFields(
            [&](const std::string& page) { details.StartPage(page); },
            [&](std::string_view spelling, std::int32_t count, PageField field) {
                grouper_.Add(spelling, count);
                SpellingFields where{{}, field};
                where.counts[static_cast<std::size_t>(field)] = count;
                details.Add(spelling, count, where);
            });
        if (settings_.dropped != nullptr) {
            *settings_.dropped = dropped;
        }
    }

    void Report(CheckedRunProgress::Step step, std::size_t done) const {
        if (options_.onProgress) {
            options_.onProgress({step, done, count_, bytesRead_});
        }
    }

    const RunSettings& settings_;
    Buffers& buffers_;
    const CheckedRunOptions& options_;
    std::optional<LeftOutWords> ignored_;
    std::optional<RepeatedFragments> repeated_;
    std::exception_ptr ignoreError_;
    WordGrouper grouper_;
    KnownSpellings* known_ = nullptr;
    // Occurrences of spellings found in a table, by group: added to the
    // grouping at the end, one add per group.
    std::vector<std::int64_t> groupCounts_;
    std::optional<PhraseCounter> phrases_;
    std::size_t count_;
    std::uint64_t bytesRead_ = 0;
    std::atomic<bool> failed_ = false;  // read by the input step on any thread
    // Each ordered step keeps its own: they may fail at once.
    struct FailedEntry {
        std::size_t index = 0;
        std::exception_ptr error;
    };
    FailedEntry groupingError_;
    FailedEntry tablesError_;
};

// Pages in flight per thread: enough that one large page does not hold the
// others up, few enough that memory stays a handful of pages.
constexpr std::size_t kPagesInFlightPerThread = 4;

}  // namespace

unsigned AvailableCores() {
    return static_cast<unsigned>(std::max(1, oneapi::tbb::info::default_concurrency()));
}

void RunCheckedFiles(std::size_t count, const std::function<FileEntry(std::size_t)>& entryAt,
                     const std::function<void()>& beforeEntry, const RunRequest& request,
                     const RunPlaces& places) {
    // The entries and the hook belong to the caller's thread: one page at a
    // time, all on it.
    const CheckedRunOptions options{
        .keepFragments = true, .onProgress = {}, .stop = {}, .times = nullptr};
    const RunSettings settings(request, places);
    CheckedRun run(settings, places.buffers, options, count);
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
