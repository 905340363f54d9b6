#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/grouping/word_groups.h"
#include "core/stripping/page_fields.h"
#include "core/tables/group_details.h"
#include "core/tables/page_words.h"
#include "core/tables/repeated_fragments.h"
#include "core/tables/table_counter.h"
#include "core/text/reading.h"
#include "core/words/word_list.h"

namespace lexoscope {

// The tables a run asks for besides the word table.
struct TableChoice {
    Reading reading;
    // Where the tables go; none: nothing but the word table (and the
    // repeated fragments left out) is counted.
    GroupDetails* details = nullptr;
    // Each group's count split by field, in the details.
    bool byField = false;
    // The phrases of this many words, in the details; 0: none.
    int phrases = 0;
    // The fragments on at least this share of the pages (in percent) are
    // left out; 0 keeps them. Told to dropped when it is set.
    int dropRepeatedShare = 0;
    DroppedFragments* dropped = nullptr;
};

class CountedPage;

// The run's tables, each counting every page: the pages counted on any
// thread, merged in list order, then finished once.
class TableCounters {
  public:
    explicit TableCounters(const TableChoice& choice);

    Reading GetReading() const { return reading_; }
    // What every page's word pass keeps for them.
    const PageNeeds& Needs() const { return needs_; }

    // On the ordered step, in list order.
    void Merge(const std::string& path, CountedPage& page);
    // After the last page; then the grouping has every word.
    void Finish(WordGrouper& grouper);

  private:
    friend class CountedPage;
    Reading reading_;
    std::vector<std::unique_ptr<TableCounter>> counters_;
    PageNeeds needs_;
};

// One page on its way to the run's tables: its words counted by spelling
// (unless a table holds them back) and each table's own count. Made and fed
// on the thread that reads the page.
class CountedPage {
  public:
    explicit CountedPage(const TableCounters& tables);
    CountedPage(const CountedPage&) = delete;
    CountedPage& operator=(const CountedPage&) = delete;

    // The next fragment of the page, with the field it stood in (Body when
    // the tables keep no fields).
    void AddFragment(std::string_view fragment, const IgnoreSet& ignored, PageField field);

    // The page's words by spelling; nullptr when a table holds them back.
    const PageWords* Words() const { return words_ ? &*words_ : nullptr; }

  private:
    friend class TableCounters;
    std::optional<PageWords> words_;
    bool fields_;
    std::vector<std::unique_ptr<PageTally>> tallies_;  // parallel to the counters
    // What takes the words as they are split: one tally's, or all of them.
    WordSink* sink_ = nullptr;
    std::unique_ptr<WordSink> sinks_;
};

}  // namespace lexoscope
