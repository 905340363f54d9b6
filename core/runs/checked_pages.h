#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/grouping/word_groups.h"
#include "core/reading/buffers.h"
#include "core/runs/checked_run.h"
#include "core/runs/run_settings.h"
#include "core/runs/runs.h"
#include "core/tables/table_counters.h"
#include "core/text/text_arena.h"
#include "core/words/known_spellings.h"
#include "core/words/stop_words.h"

// The steps of the checked-files run, for the pipeline that runs them: a
// distinct spelling's group is fixed at its first occurrence, so the pages
// can be read, stripped and counted in parallel, each on its own; only the
// merge of the per-page counts, in list order, is serial, and it costs one
// lookup per distinct spelling of a page.
namespace lexoscope::checked {

// One entry of the list on its way through the run.
struct PageJob {
    std::size_t index = 0;
    FileEntry entry;
    bool load = false;  // checked
    std::optional<PageLines> page;
    bool loaded = false;  // the page buffer takes this page
    std::uint64_t bytes = 0;
    bool mainContentFound = true;        // false: asked for, and the whole text read instead
    ExistenceCheck existence;            // of a checked entry
    bool withoutLanguage = false;        // its language gave it no stop words
    std::vector<std::string> fragments;  // only when they are kept
    // The page's words and the run's tables' counts of it.
    std::optional<CountedPage> counted;
    // With a table of known spellings: the occurrences of those found there,
    // by group, and the others in page order, to be resolved in order.
    struct GroupCount {
        std::int32_t group;
        std::int32_t count;
    };
    bool lookedUp = false;
    std::vector<GroupCount> known;
    std::vector<std::uint32_t> unknown;  // positions in the page's spellings
    // In the code page, parallel to unknown: their upper-case forms, the
    // grouping's first step for a new spelling, made here off the ordered
    // step (empty for a word too short to group).
    std::vector<std::string_view> unknownUpper;
    TextArena upperText;
    std::exception_ptr error;

    const PageWords* Words() const { return counted ? counted->Words() : nullptr; }
    // What an error leaves: nothing counted.
    void Drop();
};

class CheckedRun {
  public:
    CheckedRun(const RunSettings& settings, Buffers& buffers, const CheckedRunOptions& options,
               std::size_t count);

    std::shared_ptr<PageJob> Start(std::size_t index, FileEntry entry) const;

    // More than one thread: the pages look their spellings up in the tables
    // of the spellings resolved so far.
    void LookUpIn(KnownSpellings& known) { known_ = &known; }

    // Reads, strips and counts one page; keeps any error for the ordered step.
    void Work(PageJob& job) const;

    // The ordered steps: what the plain run does after each entry, in two
    // halves that may run at once, each in list order: the words' grouping,
    // and the tables beside it, which never read the grouping before the
    // end. An error is kept, not thrown, so that the pages still in the
    // pipeline are released in order; entries after it change nothing.
    void Finish(PageJob& job) {
        FinishGrouping(job);
        FinishTables(job);
    }
    void FinishGrouping(PageJob& job);
    void FinishTables(PageJob& job);

    bool Failed() const { return failed_; }
    // The error of the earliest entry, as a run one page at a time meets it.
    void ThrowIfFailed() const;

    // After the last entry: the groups in order, into the table.
    void Group();

  private:
    void GroupAll();
    void LookUp(PageJob& job) const;
    void GroupInOrder(PageJob& job);
    // upper: the spelling's upper-case form when it was made beforehand.
    void Resolve(const PageWords::Spelling& spelling, std::string_view upper);
    void Report(CheckedRunProgress::Step step, std::size_t done) const;

    const RunSettings& settings_;
    Buffers& buffers_;
    const CheckedRunOptions& options_;
    std::optional<LeftOutWords> ignored_;
    std::exception_ptr ignoreError_;
    TableCounters tables_;
    WordGrouper grouper_;
    KnownSpellings* known_ = nullptr;
    // Occurrences of spellings found in a table, by group: added to the
    // grouping at the end, one add per group.
    std::vector<std::int64_t> groupCounts_;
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

}  // namespace lexoscope::checked
