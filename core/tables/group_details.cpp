/*
 * Counts every distinct spelling, on request also by page and by field, and then sorts the
 * spellings into the groups that a WordGrouper has formed. Counts go to the page started last, and
 * Finish builds the groups once all words are in, from a grouper that was given the same words.
 * The index of a spelling ties the data together: indexOfSpelling_ finds it, and spellings_,
 * pagesOfSpelling_ and fieldsOfSpelling_ are read at that same place.
 */
#include "core/tables/group_details.h"

#include <algorithm>

#include "core/text/growth_safe_table.h"
#include "core/text/text_hash.h"
#include "core/words/word_list.h"

namespace lexoscope {

// A page's number is its place in pages_, so pages must be started in the order in which their
// words are added.
void GroupDetails::StartPage(std::string name) {
    pages_.push_back(std::move(name));
}

void GroupDetails::Add(std::string_view spelling, std::int32_t occurrences) {
    Count(spelling, occurrences);
}

// Fields have to come with every spelling from the first one on: AddFields can append only the
// entry that follows the last, so a spelling added without fields would leave a gap.
void GroupDetails::Add(std::string_view spelling, std::int32_t occurrences,
                       const SpellingFields& fields) {
    AddFields(Count(spelling, occurrences), fields);
}

// The fields are either empty or run parallel to the spellings, one entry for each.
void GroupDetails::AddPage(const std::vector<PageWords::Spelling>& spellings,
                           const std::vector<SpellingFields>& fields) {
    if (pages_.empty()) {
        pages_.emplace_back();  // words without a page name
    }
    // Two rounds, each reading what it fetched some spellings before: first
    // the table's places, then the spellings' own entries.
    constexpr std::size_t kAhead = 8;
    const std::size_t count = spellings.size();
    // Starts the first eight fetches; the main loop then stays eight ahead. With 20 spellings this
    // loop fetches 0 to 7, the next one fetches 8 at i = 0 and 19 at i = 11, and nothing more
    // after that.
    for (std::size_t i = 0; i < std::min(kAhead, count); ++i) {
        indexOfSpelling_.prefetch(spellings[i].text);
    }
    indexOfPageSpelling_.resize(count);
    // Finishes before any entry is fetched, because IndexOf can append to spellings_ and
    // pagesOfSpelling_ and so move them in memory. Indexes stay valid through that; addresses
    // would not.
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            indexOfSpelling_.prefetch(spellings[i + kAhead].text);
        }
        indexOfPageSpelling_[i] = IndexOf(spellings[i].text);
    }
    const auto fetch = [&](std::size_t i) {
        const std::size_t index = indexOfPageSpelling_[i];
        __builtin_prefetch(&spellings_[index], 1);
        if (keepPages_) {
            __builtin_prefetch(&pagesOfSpelling_[index], 1);
        }
        // Spellings new in this call have no fields entry yet, since AddFields appends it only in
        // the loop below.
        if (index < fieldsOfSpelling_.size()) {
            __builtin_prefetch(&fieldsOfSpelling_[index], 1);
        }
    };
    for (std::size_t i = 0; i < std::min(kAhead, count); ++i) {
        fetch(i);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            fetch(i + kAhead);
        }
        // This loop keeps the order in which the first round gave out the indexes, so each new
        // spelling's fields are appended exactly at its own index.
        CountAt(indexOfPageSpelling_[i], spellings[i].count);
        if (!fields.empty()) {
            AddFields(indexOfPageSpelling_[i], fields[i]);
        }
    }
}

// Only the first call for a spelling stores the field of its first occurrence; later calls just
// add counts. Complete needs that field for heads with a digit.
void GroupDetails::AddFields(std::size_t index, const SpellingFields& fields) {
    if (index == fieldsOfSpelling_.size()) {
        fieldsOfSpelling_.push_back({{}, fields.first});
    }
    for (std::size_t field = 0; field < kPageFieldCount; ++field) {
        fieldsOfSpelling_[index].counts[field] += fields.counts[field];
    }
}

std::size_t GroupDetails::Count(std::string_view spelling, std::int32_t occurrences) {
    if (pages_.empty()) {
        pages_.emplace_back();  // words without a page name
    }
    const std::size_t index = IndexOf(spelling);
    CountAt(index, occurrences);
    return index;
}

// A new spelling gets the next free index and starts at count 0; CountAt adds the occurrences.
// pagesOfSpelling_ grows in step only while keepPages_ is set, so that switch must not change once
// words are in.
std::size_t GroupDetails::IndexOf(std::string_view spelling) {
    const auto [found, added] = TryEmplaceCopy(indexOfSpelling_, spelling, spellings_.size());
    if (added) {
        spellings_.push_back({std::string(spelling), 0});
        if (keepPages_) {
            pagesOfSpelling_.emplace_back();
        }
    }
    return found->second;
}

// Needs at least one page, or the page number would wrap around; the callers see to that. As page
// numbers only rise, looking at the last entry is enough: two occurrences on page 0 and one on
// page 2 give {0, 2} and {2, 1}.
void GroupDetails::CountAt(std::size_t index, std::int32_t occurrences) {
    const std::size_t page = pages_.size() - 1;
    totals_.words += occurrences;
    spellings_[index].count += occurrences;
    if (!keepPages_) {
        return;
    }
    std::vector<PageCount>& pages = pagesOfSpelling_[index];
    if (pages.empty() || pages.back().page != page) {
        pages.push_back({page, 0});
    }
    pages.back().count += occurrences;
}

// Can run again after more words, as the groups are built anew. Spellings whose group is not shown
// are passed over but still count in the totals.
void GroupDetails::Finish(const WordGrouper& grouper) {
    totals_.spellings = static_cast<std::int64_t>(spellings_.size());
    SafeHashMap<std::int32_t, std::size_t> rowOfGroup;
    groups_.clear();
    for (const WordGrouper::ShownGroup& group : grouper.ShownGroups()) {
        // Has to come before the push_back: the size at this point is the row the group is about
        // to take.
        rowOfGroup.emplace(group.index, groups_.size());
        groups_.push_back({group.head, group.count, {}, {}});
    }
    // Sums of the members' own counts, which Complete compares with the grouper's count for the
    // group.
    std::vector<std::int64_t> counted(groups_.size());
    std::vector<PageCounts> pageCounts(groups_.size());
    for (std::size_t i = 0; i < spellings_.size(); ++i) {
        const auto row = rowOfGroup.find(grouper.GroupOf(spellings_[i].spelling));
        if (row != rowOfGroup.end()) {
            groups_[row->second].members.push_back(spellings_[i]);
            counted[row->second] += spellings_[i].count;
            if (HasFields()) {
                for (std::size_t field = 0; field < kPageFieldCount; ++field) {
                    groups_[row->second].fields[field] += fieldsOfSpelling_[i].counts[field];
                }
            }
            if (keepPages_) {
                for (const PageCount& page : pagesOfSpelling_[i]) {
                    pageCounts[row->second][page.page] += page.count;
                }
            }
        }
    }
    for (std::size_t row = 0; row < groups_.size(); ++row) {
        Complete(groups_[row], counted[row], std::move(pageCounts[row]));
    }
    FindFollowed(grouper);
}

// If the group counts 4 and its members add up to 3, the missing 1 is the head's first occurrence.
// The head is put in front of the members with count 1, and the page and field where it first
// stood go up by 1.
void GroupDetails::Complete(GroupDetail& group, std::int64_t counted, PageCounts pages) const {
    // A head holding a digit gathers other words, but its own later
    // occurrences are counted nowhere: only its first one is the group's.
    if (counted < group.count) {
        const std::int64_t first = group.count - counted;
        group.members.insert(group.members.begin(), {group.head, first});
        // The result is used without a check, so the head must be spelled exactly as it was when
        // its word was added.
        const std::size_t head = indexOfSpelling_.find(group.head)->second;
        if (keepPages_) {
            pages[pagesOfSpelling_[head].front().page] += first;
        }
        if (HasFields()) {
            group.fields[static_cast<std::size_t>(fieldsOfSpelling_[head].first)] += first;
        }
    }
    for (const auto& [page, count] : pages) {
        group.pages.push_back({page, count});
    }
    std::sort(group.pages.begin(), group.pages.end(),
              [](const PageCount& a, const PageCount& b) { return a.page < b.page; });
}

// Follows one chosen word whether or not its group is among those shown, so it asks the grouper
// directly and goes through the spellings again. The reset comes first so that no earlier result
// survives when there is no word to follow or no group for it.
void GroupDetails::FindFollowed(const WordGrouper& grouper) {
    followed_.reset();
    if (!followedWord_) {
        return;
    }
    const std::int32_t index = grouper.GroupOfWord(*followedWord_);
    if (index == WordGrouper::kNone) {
        return;
    }
    const WordGrouper::ShownGroup group = grouper.GroupAt(index);
    GroupDetail detail{group.head, group.count, {}, {}};
    std::int64_t counted = 0;
    PageCounts pageCounts;
    for (std::size_t i = 0; i < spellings_.size(); ++i) {
        if (grouper.GroupOf(spellings_[i].spelling) == index) {
            detail.members.push_back(spellings_[i]);
            counted += spellings_[i].count;
            if (keepPages_) {
                for (const PageCount& page : pagesOfSpelling_[i]) {
                    pageCounts[page.page] += page.count;
                }
            }
        }
    }
    Complete(detail, counted, std::move(pageCounts));
    followed_ = std::move(detail);
}

// The grouper and the details see the same words in the same order, which Finish relies on when it
// matches spellings to groups. Words go to the page that the caller started last, or to one
// without a name.
void CalculateWordsWithDetails(const CodePage& codePage, const FragmentList& fragments,
                               ResultTable& table, const std::string& ignoreListPath,
                               GroupDetails& details) {
    WordGrouper grouper(codePage);
    VisitWordList(codePage, fragments.Lines(), ignoreListPath, [&](std::string&& word) {
        grouper.Add(word);
        details.Add(word);
    });
    grouper.AppendRows(table);
    details.Finish(grouper);
}

}  // namespace lexoscope
