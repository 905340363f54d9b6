/*
 * Takes the entries of a checked-files run from file to result table. For each entry Start makes a
 * job, Work reads, strips and counts it without changing the run, and FinishGrouping and
 * FinishTables add it to the shared totals in list order. Errors met on the way are stored in the
 * job or the run; after the last entry ThrowIfFailed raises them, and Group then completes the
 * tables and writes the rows. With a table of known spellings, Work also sorts a page's spellings
 * into those already grouped and those the ordered step must resolve.
 */
#include "core/runs/checked_pages.h"

#include <time.h>

#include <new>
#include <utility>

#include "core/reading/page_loading.h"
#include "core/runs/run_tables.h"
#include "core/stripping/tag_stripper.h"
#include "core/text/error.h"
#include "core/words/stem_rule.h"
#include "core/words/unicode_words.h"

namespace lexoscope::checked {

namespace {

// Adds the processor time of its scope to a figure, when one is asked for.
class StepTimer {
  public:
    // A null figure costs no clock calls. The clock is the calling thread's own, so the timer must
    // be destroyed on the thread that made it.
    explicit StepTimer(double* seconds)
        : seconds_(seconds), start_(seconds != nullptr ? ThreadSeconds() : 0) {}
    // Runs on early returns and exceptions as well, and adds to the figure, so the steps of
    // successive pages sum up.
    ~StepTimer() {
        if (seconds_ != nullptr) {
            *seconds_ += ThreadSeconds() - start_;
        }
    }
    // A copy would add the same span twice.
    StepTimer(const StepTimer&) = delete;
    StepTimer& operator=(const StepTimer&) = delete;

  private:
    // Processor time of the calling thread: on a busy machine the wall time
    // of a step also counts the time others had the core.
    static double ThreadSeconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        // 2 seconds and 500000000 nanoseconds give 2.5.
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    double* seconds_;
    double start_;
};

// The member pointer picks the figure; null, when no times are wanted, turns the StepTimer off.
double* TimeOf(const CheckedRunOptions& options, double CheckedRunTimes::*step) {
    return options.times != nullptr ? &(options.times->*step) : nullptr;
}

// The error being handled in an ordered step, memory running out told as
// counting that page's words.
std::exception_ptr CountingError(const PageJob& job) {
    // Rethrows the exception in flight to sort it by type, so this may only be called from inside
    // a catch block.
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return std::make_exception_ptr(NotEnoughMemoryToCount(job.entry.path));
    } catch (...) {
        return std::current_exception();
    }
}

}  // namespace

// With counted gone, Words() is null and the ordered steps count nothing of this page. The page
// itself, loaded and bytes stay, so a page that was read before the error still reaches the
// buffers.
void PageJob::Drop() {
    fragments.clear();
    counted.reset();
    known = {};
    unknown = {};
    unknownUpper = {};
}

// Settings, buffers and options are kept by reference and must outlive the run. The count serves
// only the progress reports.
CheckedRun::CheckedRun(const RunSettings& settings, Buffers& buffers,
                       const CheckedRunOptions& options, std::size_t count)
    : settings_(settings),
      buffers_(buffers),
      options_(options),
      tables_(TablesOf(settings, RunKind::Checked)),
      grouper_(ReadingOf(settings)),
      count_(count) {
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
        // ignored_ stays empty: Work still reads the pages but counts no words, and Group throws
        // this error.
        ignoreError_ = std::current_exception();
    }
}

// Unchecked entries get a job too, so that indexes and progress follow the whole list.
std::shared_ptr<PageJob> CheckedRun::Start(std::size_t index, FileEntry entry) const {
    const StepTimer timer(TimeOf(options_, &CheckedRunTimes::listSeconds));
    auto job = std::make_shared<PageJob>();
    job->index = index;
    job->entry = std::move(entry);
    job->load = job->entry.checked;
    return job;
}

// May run for several jobs at once, so it writes to the job alone; whatever concerns the run is
// left in the job for the ordered steps.
void CheckedRun::Work(PageJob& job) const {
    if (!job.load) {
        return;
    }
    // A file that fails this test is no error: the ordered step notes it as passed over and the
    // run goes on.
    job.existence = CheckExistence(job.entry.path);
    if (job.existence.failure != ExistenceFailure::None) {
        return;
    }
    try {
        job.page.emplace(settings_.codePage);
        job.bytes = settings_.reading.IsUnicode() ? job.page->LoadUnicodePageFile(job.entry.path)
                                                  : job.page->LoadPageFile(job.entry.path);
        // Set only once the load has returned, so a page that could not be read never replaces the
        // one in the buffers.
        job.loaded = true;
        const IgnoreSet* ignored =
            ignored_ ? &ignored_->ForPage(*job.page, &job.withoutLanguage) : nullptr;
        if (ignored != nullptr) {
            job.counted.emplace(tables_);
        }
        // Keeping fragments and counting them are independent: either may be off.
        const auto take = [&](std::string_view fragment, PageField field) {
            if (options_.keepFragments) {
                job.fragments.emplace_back(ReadBackPart(fragment, settings_.reading.GetKind()));
            }
            if (job.counted) {
                job.counted->AddFragment(fragment, *ignored, field);
            }
        };
        const html::TextChoice choice = settings_.request.TextChoice();
        // Only tables that need fields pay for telling them apart; otherwise every fragment counts
        // as Body.
        job.mainContentFound =
            tables_.Needs().fields
                ? ForEachFragmentWithField(*job.page, choice, take)
                : ForEachFragment(*job.page, choice, [&](std::string_view fragment) {
                      take(fragment, PageField::Body);
                  });
        if (job.Words() != nullptr && known_ != nullptr) {
            LookUp(job);
        }
    } catch (const std::bad_alloc&) {
        // Counts of half a page must not reach the totals, so they go before the error is stored.
        job.Drop();
        job.error = std::make_exception_ptr(NotEnoughMemoryToRead(job.entry.path));
    } catch (...) {
        job.Drop();
        job.error = std::current_exception();
    }
}

// Once either half has failed, later calls return at once, leaving the totals as they are.
void CheckedRun::FinishGrouping(PageJob& job) {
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

void CheckedRun::FinishTables(PageJob& job) {
    const StepTimer timer(TimeOf(options_, &CheckedRunTimes::tablesSeconds));
    // A job's own error is left to FinishGrouping, which reports it. That half may be reading
    // job.counted at this moment.
    if (failed_ || job.error || !job.counted) {
        return;
    }
    try {
        tables_.Merge(job.entry.path, *job.counted);
    } catch (...) {
        tablesError_ = {job.index, CountingError(job)};
        failed_ = true;
    }
}

// Reads both stored errors without a lock, so both halves must have stopped. If the tables failed
// at entry 3 and the grouping at entry 5, the tables' error is thrown; at the same entry the
// grouping's wins, as Finish runs it first.
void CheckedRun::ThrowIfFailed() const {
    const bool tablesFirst =
        tablesError_.error && (!groupingError_.error || tablesError_.index < groupingError_.index);
    if (tablesFirst) {
        std::rethrow_exception(tablesError_.error);
    }
    if (groupingError_.error) {
        std::rethrow_exception(groupingError_.error);
    }
}

// Expects ThrowIfFailed to have been called before, since it does not look at failed_ itself.
void CheckedRun::Group() {
    Report(CheckedRunProgress::Step::Grouping, count_);
    if (ignoreError_) {
        std::rethrow_exception(ignoreError_);
    }
    try {
        GroupAll();
    } catch (const std::bad_alloc&) {
        // No single page is to blame here, so the message names the step instead of a path.
        throw NotEnoughMemoryTo("group the words of the pages");
    }
}

void CheckedRun::GroupAll() {
    const StepTimer timer(TimeOf(options_, &CheckedRunTimes::groupingSeconds));
    // The saved-up counts must be in the grouper before the tables are finished and the rows
    // written, as both work from it. The index is the group's number; zero marks a group no lookup
    // added to.
    for (std::size_t group = 0; group < groupCounts_.size(); ++group) {
        if (groupCounts_[group] != 0) {
            grouper_.AddToGroup(static_cast<std::int32_t>(group), groupCounts_[group]);
        }
    }
    groupCounts_.clear();
    tables_.Finish(grouper_);
    grouper_.AppendRows(buffers_.table);
}

// The table may be out of date by the time the job is grouped. That costs time, not correctness: a
// spelling resolved since then lands in unknown, and Resolve adds its count. The shared pointer
// keeps this table alive while it is searched.
void CheckedRun::LookUp(PageJob& job) const {
    const std::shared_ptr<const KnownSpellings::Table> table = known_->Latest();
    const std::vector<PageWords::Spelling>& spellings = job.Words()->Spellings();
    for (std::size_t i = 0; i < spellings.size(); ++i) {
        const PageWords::Spelling& spelling = spellings[i];
        // A spelling known to belong to no group goes into neither list, so its occurrences are
        // dropped here.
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
            // Short words get an empty view rather than being skipped, to keep the positions in
            // step with unknown. The other views point into job.upperText.
            job.unknownUpper.push_back(
                spelling.text.size() <= stem_rule::kShortWord
                    ? std::string_view()
                    : job.upperText.Add(settings_.codePage.UpperLocale(spelling.text)));
        }
    }
    job.lookedUp = true;
}

// The page is handed over before the job's error is rethrown, so the buffers hold the page the run
// stopped at, if it was read.
void CheckedRun::GroupInOrder(PageJob& job) {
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
    if (const PageWords* words = job.Words()) {
        const std::vector<PageWords::Spelling>& spellings = words->Spellings();
        if (job.lookedUp) {
            for (const PageJob::GroupCount& known : job.known) {
                const auto group = static_cast<std::size_t>(known.group);
                // Group 7 with 5 counts so far resizes to 8, the new ones zero.
                if (group >= groupCounts_.size()) {
                    groupCounts_.resize(group + 1);
                }
                // These groups exist already, so adding their occurrences late cannot change the
                // order of groups.
                groupCounts_[group] += known.count;
            }
            // Most of these are new to the grouping: its tables are asked
            // for them all at once, then read.
            for (std::size_t i = 0; i < job.unknownUpper.size(); ++i) {
                if (!job.unknownUpper[i].empty()) {
                    grouper_.Prefetch(spellings[job.unknown[i]].text, job.unknownUpper[i]);
                }
            }
            // In page order, because a spelling's first occurrence fixes its group. In a Unicode
            // reading unknownUpper is empty, hence the bounds test.
            for (std::size_t i = 0; i < job.unknown.size(); ++i) {
                Resolve(spellings[job.unknown[i]],
                        i < job.unknownUpper.size() ? job.unknownUpper[i] : std::string_view());
            }
            // Comes after the whole page is resolved, so that pages looked up later can find its
            // spellings.
            known_->PublishWhenDue();
        } else {
            for (const PageWords::Spelling& spelling : spellings) {
                Resolve(spelling, {});
            }
        }
    }
    // Noted here rather than in Work, so the notes come one at a time and in list order.
    if (job.loaded) {
        settings_.NoteMainContent(job.mainContentFound);
        settings_.NoteWithoutLanguage(job.withoutLanguage);
    }
    if (job.load && job.existence.failure != ExistenceFailure::None) {
        settings_.NotePassedOver(job.entry.path, job.existence);
    }
    // Added before the report, which passes the total on. Entry 0 reports 1 done.
    bytesRead_ += job.bytes;
    Report(CheckedRunProgress::Step::Pages, job.index + 1);
}

void CheckedRun::Resolve(const PageWords::Spelling& spelling, std::string_view upper) {
    const WordGrouper::Added added = upper.empty()
                                         ? grouper_.Add(spelling.text, spelling.count)
                                         : grouper_.Add(spelling.text, spelling.count, upper);
    // Only a spelling's first occurrence is recorded; repeats already have their group.
    if (added.first && known_ != nullptr) {
        known_->Add(spelling.text, added.group);
    }
}

// The page reports run inside the ordered step, so a slow callback holds up the pages behind it.
void CheckedRun::Report(CheckedRunProgress::Step step, std::size_t done) const {
    if (options_.onProgress) {
        options_.onProgress({step, done, count_, bytesRead_});
    }
}

}  // namespace lexoscope::checked
