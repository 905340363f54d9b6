#pragma once

#include <oneapi/tbb/task_group.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/text_arena.h"
#include "core/text/text_hash.h"

namespace lexoscope {

// The spellings the ordered step of a run has resolved, with their groups,
// published now and then as a table that never changes, so that pages worked
// on in parallel look up their spellings without a lock. A table lags behind
// the ordered step: a spelling missing from it may be known by now, so a miss
// must be looked up again in order; a spelling found in it was resolved on an
// earlier page, and its group is fixed.
class KnownSpellings {
  public:
    using Table = TextViewMap<std::int32_t>;

    // A new table is built once at least publishAfter spellings are new since
    // the last one and they are at least a quarter as many as it holds, so
    // that building costs about twice the vocabulary in all; 0: never.
    explicit KnownSpellings(std::size_t publishAfter);
    ~KnownSpellings();
    KnownSpellings(const KnownSpellings&) = delete;
    KnownSpellings& operator=(const KnownSpellings&) = delete;

    // Any thread: the latest table (empty at first).
    std::shared_ptr<const Table> Latest() const { return latest_.load(std::memory_order_acquire); }

    // The ordered step: a spelling resolved for the first time.
    void Add(std::string_view spelling, std::int32_t group);
    // The ordered step, between pages: starts building a new table, as a task
    // of the current task arena, when one is due and none is under way.
    void PublishWhenDue();
    // Waits for the table under way; throws what building it threw.
    void Wait();

  private:
    using Batch = std::vector<std::pair<std::string_view, std::int32_t>>;

    std::size_t publishAfter_;
    std::atomic<std::shared_ptr<const Table>> latest_;
    // Of the ordered step: the spellings since the last table was begun, and
    // how many the tables hold once the one under way is done.
    TextArena spellings_;  // the tables' keys, which other threads read
    Batch pending_;
    std::size_t published_ = 0;
    std::atomic<bool> building_ = false;
    oneapi::tbb::task_group builds_;
};

}  // namespace lexoscope
