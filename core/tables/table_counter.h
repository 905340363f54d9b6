#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/stripping/page_fields.h"
#include "core/tables/page_words.h"
#include "core/words/word_list.h"

namespace lexoscope {

class WordGrouper;

// What the word pass over a page keeps for a table.
struct PageNeeds {
    bool fields = false;      // the field each fragment stood in
    bool shortWords = false;  // the words that never group, for the totals
    // The table holds the page's words back and hands them to the grouping
    // after the last page: the page's words are not counted on their own.
    bool holdsWordsBack = false;
};

// One table's count of one page, made and fed on the thread that reads the
// page, and read by its table on the ordered step.
class PageTally {
  public:
    virtual ~PageTally() = default;
    // The words of each fragment as the page's word pass splits them, for a
    // table that takes words one by one; nullptr: none wanted.
    virtual WordSink* Words() { return nullptr; }
    // Each fragment as it stands, with its field (Body when fields are not
    // kept), for a table that reads the text itself.
    virtual void AddFragment(std::string_view fragment, const IgnoreSet& ignored, PageField field) {
        (void)fragment, (void)ignored, (void)field;
    }
};

// A table a run counts besides the word table (the groups' details, the
// phrases, the repeated fragments left out): each page counted on its own,
// on any thread, then merged in list order, then finished once the word
// grouping has every word.
class TableCounter {
  public:
    virtual ~TableCounter() = default;
    virtual PageNeeds Needs() const = 0;
    // A page's own count; nullptr when the table reads only the page's words.
    virtual std::unique_ptr<PageTally> StartPage() const = 0;
    // On the ordered step, in list order. words: the page's counted words,
    // nullptr when a table holds them back.
    virtual void Merge(const std::string& path, const PageWords* words, PageTally* tally) = 0;
    // After the last page, before the table is made: a table that held the
    // words back hands them on to the grouping here.
    virtual void Finish(WordGrouper& grouper) = 0;
};

}  // namespace lexoscope
