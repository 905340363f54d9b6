/*
 * Records how often each spelling occurs and on which pages, then sums these counts over the
 * groups of a WordGrouper. StartPage opens a page, Add books words on the page opened last, and
 * Finish, called after the last Add, asks the grouper where each spelling belongs. The
 * per-spelling vectors run parallel, indexed through indexOfSpelling_. The grouper must have been
 * fed the same words, or its counts and these would not fit together.
 */
#include "core/group_details.h"

#include <algorithm>

#include "absl/container/flat_hash_map.h"
#include "core/text_hash.h"
#include "core/word_list.h"

namespace lexoscope {

void GroupDetails::StartPage(std::string name) {
    pages_.push_back(std::move(name));
}

void GroupDetails::Add(std::string_view spelling, std::int32_t occurrences) {
    Count(spelling, occurrences);
}

void GroupDetails::Add(std::string_view spelling, std::int32_t occurrences,
                       const SpellingFields& fields) {
    const std::size_t index = Count(spelling, occurrences);
    // Equal only for a spelling Count has just added, provided every earlier Add brought fields as
    // well; mixing the two overloads would shift this vector against spellings_. The first field
    // is stored once and later calls leave it alone.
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
    const std::size_t page = pages_.size() - 1;
    totals_.words += occurrences;
    // The size before the push is the index the new spelling will get; a known spelling keeps its
    // old one.
    const auto [found, added] = indexOfSpelling_.try_emplace(spelling, spellings_.size());
    if (added) {
        spellings_.push_back({std::string(spelling), 0});
        pagesOfSpelling_.emplace_back();
    }
    spellings_[found->second].count += occurrences;
    std::vector<PageCount>& pages = pagesOfSpelling_[found->second];
    // Words are booked only on the newest page, so its entry can only be the last. Counts of 2 and
    // 3 on page 0, then 1 on page 4, give {0, 5} and {4, 1}, in ascending page order.
    if (pages.empty() || pages.back().page != page) {
        pages.push_back({page, 0});
    }
    pages.back().count += occurrences;
    return found->second;
}

void GroupDetails::Finish(const WordGrouper& grouper) {
    totals_.spellings = static_cast<std::int64_t>(spellings_.size());
    absl::flat_hash_map<std::int32_t, std::size_t> rowOfGroup;
    groups_.clear();
    for (const WordGrouper::ShownGroup& group : grouper.ShownGroups()) {
        // Group indexes come from the grouper, while rows follow the order of ShownGroups;
        // spellings whose group is not shown find no row and are left out below.
        rowOfGroup.emplace(group.index, groups_.size());
        groups_.push_back({group.head, group.count, {}, {}});
    }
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
            for (const PageCount& page : pagesOfSpelling_[i]) {
                pageCounts[row->second][page.page] += page.count;
            }
        }
    }
    for (std::size_t row = 0; row < groups_.size(); ++row) {
        Complete(groups_[row], counted[row], std::move(pageCounts[row]));
    }
    FindFollowed(grouper);
}

void GroupDetails::Complete(GroupDetail& group, std::int64_t counted, PageCounts pages) const {
    // A head holding a digit gathers other words, but its own later
    // occurrences are counted nowhere: only its first one is the group's.
    if (counted < group.count) {
        const std::int64_t first = group.count - counted;
        group.members.insert(group.members.begin(), {group.head, first});
        const std::size_t head = indexOfSpelling_.find(group.head)->second;
        pages[pagesOfSpelling_[head].front().page] += first;
        if (HasFields()) {
            group.fields[static_cast<std::size_t>(fieldsOfSpelling_[head].first)] += first;
        }
    }
    for (const auto& [page, count] : pages) {
        group.pages.push_back({page, count});
    }
    // The hash map yields pages in no fixed order.
    std::sort(group.pages.begin(), group.pages.end(),
              [](const PageCount& a, const PageCount& b) { return a.page < b.page; });
}

void GroupDetails::FindFollowed(const WordGrouper& grouper) {
    followed_.reset();
    if (!followedWord_) {
        return;
    }
    const std::int32_t index = grouper.GroupOfWord(*followedWord_);
    if (index == WordGrouper::kNone) {
        return;
    }
    // Summed apart from the rows of Finish, because the followed word's group is looked up among
    // all groups and need not be a shown one.
    const WordGrouper::ShownGroup group = grouper.GroupAt(index);
    GroupDetail detail{group.head, group.count, {}, {}};
    std::int64_t counted = 0;
    PageCounts pageCounts;
    for (std::size_t i = 0; i < spellings_.size(); ++i) {
        if (grouper.GroupOf(spellings_[i].spelling) == index) {
            detail.members.push_back(spellings_[i]);
            counted += spellings_[i].count;
            for (const PageCount& page : pagesOfSpelling_[i]) {
                pageCounts[page.page] += page.count;
            }
        }
    }
    Complete(detail, counted, std::move(pageCounts));
    followed_ = std::move(detail);
}

void CalculateWordsWithDetails(const CodePage& codePage, const FragmentList& fragments,
                               ResultTable& table, const std::string& ignoreListPath,
                               GroupDetails& details) {
    WordGrouper grouper(codePage);
    // Both get each word in the same order, so the first occurrences that fix the groups agree. No
    // page is started here, so with fresh details all words fall on one unnamed page.
    VisitWordList(codePage, fragments.Lines(), ignoreListPath, [&](std::string&& word) {
        grouper.Add(word);
        details.Add(word);
    });
    grouper.AppendRows(table);
    details.Finish(grouper);
}

}  // namespace lexoscope
