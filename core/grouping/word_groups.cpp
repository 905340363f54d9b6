#include "core/grouping/word_groups.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "core/grouping/group_entry.h"
#include "core/grouping/head_index.h"
#include "core/grouping/unicode_groups.h"
#include "core/text/text.h"
#include "core/text/text_hash.h"
#include "core/text/text_index.h"
#include "core/words/stem_rule.h"
#include "core/words/word_list.h"

// The groups are those of the plain walk that compares every remaining word
// with every later one, where a word joins the first earlier head it matches.
// That walk is quadratic; this one gives the same groups in about linear time
// from three facts:
// - whether a word joins a head depends only on the upper-case forms of both
//   (and a digit in the word), so every occurrence of a form joins the group
//   its first occurrence joined, or the group that occurrence opened;
// - "one contains the other" between a head and a form can be answered from
//   indexes over the heads (HeadIndex); a form without digits never matches
//   a part holding one;
// - whether a joining form is listed is decided at its first occurrence in
//   the group: the gathered text only grows, so the answer never changes.
namespace lexoscope {

namespace {

using group_entry::Contains;
using group_entry::Group;
using stem_rule::HoldsDigit;
using stem_rule::kCuts;
using stem_rule::kMinCompared;
using stem_rule::kNoHead;
using stem_rule::kShortWord;

// Groups seen fewer times than this are not shown.
constexpr std::int32_t kMinShownCount = 3;

bool EitherContainsOther(std::string_view a, std::string_view b) {
    return Contains(a, b) || Contains(b, a);
}

}  // namespace

// Takes the spellings in order of first occurrence and keeps only what
// decides the groups.
class WordGrouper::Grouping {
  public:
    explicit Grouping(const CodePage& codePage)
        : codePage_(codePage), groupOfForm_(text_), digitHeads_(text_), groupOfSpelling_(text_) {}

    // upper: the word's upper-case form when it is known, else empty.
    WordGrouper::Added Add(std::string_view word, std::int32_t occurrences,
                           std::string_view upper = {}) {
        if (word.size() <= kShortWord) {
            // A group of its own that never grows and is never shown.
            return {.group = WordGrouper::kNone, .first = false};
        }
        // A spelling met before joins the same group again, and its listing
        // is decided: it is in the gathered text now.
        // One probe for both: the grouping below never touches this table.
        const auto seen = groupOfSpelling_.TryEmplace(word, kNoHead);
        if (!seen.added) {
            if (*seen.value != kNoHead) {
                groups_[static_cast<std::size_t>(*seen.value)].count += occurrences;
            }
            return {.group = *seen.value, .first = false};
        }
        const std::int32_t group = FirstOccurrence(
            seen.text,
            upper.empty() ? std::string_view(upper_ = codePage_.UpperLocale(word)) : upper);
        if (group != kNoHead) {
            groups_[static_cast<std::size_t>(group)].count += occurrences - 1;
        }
        *seen.value = group;
        return {.group = group, .first = true};
    }

    void Prefetch(std::string_view word, std::string_view upper) const {
        groupOfSpelling_.Prefetch(word);
        groupOfForm_.Prefetch(upper);
    }

    void AddToGroup(std::int32_t group, std::int64_t occurrences) {
        groups_[static_cast<std::size_t>(group)].count += static_cast<std::int32_t>(occurrences);
    }

    struct Shown {
        std::int32_t count;
        std::string text;
        std::string sortKey;
        std::int32_t index;  // in groups_
    };

    std::vector<Shown> Ordered() const {
        std::vector<Shown> shown;
        for (std::size_t i = 0; i < groups_.size(); ++i) {
            const Group& group = groups_[i];
            if (group.count >= kMinShownCount) {
                std::string text = group.Text();
                std::string key = codePage_.SortKey(text);
                shown.push_back(
                    {group.count, std::move(text), std::move(key), static_cast<std::int32_t>(i)});
            }
        }
        // Most frequent first; equal counts in descending collation order.
        std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
            return a.count != b.count ? a.count > b.count : a.sortKey > b.sortKey;
        });
        return shown;
    }

    void AppendRows(ResultTable& table) const {
        for (Shown& group : Ordered()) {
            table.AppendRow(std::move(group.text), std::to_string(group.count));
        }
    }

    // ---- For the detailed outputs ----
    std::vector<WordGrouper::ShownGroup> ShownGroups() const {
        std::vector<WordGrouper::ShownGroup> shown;
        for (const Shown& group : Ordered()) {
            shown.push_back({group.index,
                             std::string(groups_[static_cast<std::size_t>(group.index)].head),
                             group.count});
        }
        return shown;
    }

    std::int32_t GroupOf(std::string_view spelling) const {
        const std::int32_t* found = groupOfSpelling_.Find(spelling);
        return found == nullptr ? WordGrouper::kNone : *found;
    }

    std::int32_t GroupOfWord(std::string_view word) const {
        if (word.size() <= kShortWord) {
            return WordGrouper::kNone;
        }
        const std::string upper = codePage_.UpperLocale(word);
        if (HoldsDigit(word)) {
            // Such a form never joins a head; it is in a group only as the
            // head it opened.
            for (std::size_t i = 0; i < headUppers_.size(); ++i) {
                if (headUppers_[i] == upper && HoldsDigit(groups_[i].head)) {
                    return static_cast<std::int32_t>(i);
                }
            }
            return WordGrouper::kNone;
        }
        if (const std::int32_t* known = groupOfForm_.Find(upper); known != nullptr) {
            return *known;
        }
        return heads_.FirstMatch(upper);
    }

    WordGrouper::ShownGroup GroupAt(std::int32_t index) const {
        const Group& group = groups_.at(static_cast<std::size_t>(index));
        return {index, std::string(group.head), group.count};
    }

  private:
    // word and upper are in text_.
    std::int32_t OpenGroup(std::string_view word, std::string_view upper) {
        const auto index = static_cast<std::int32_t>(groups_.size());
        groups_.push_back({.head = word, .count = 1, .listing = nullptr});
        heads_.Add(index, headUppers_.emplace_back(upper));
        return index;
    }

    // The group the first occurrence of a spelling ends in, or kNoHead for
    // a word that holds a digit, which never joins anything.
    // word is in text_.
    std::int32_t FirstOccurrence(std::string_view word, std::string_view upper) {
        if (HoldsDigit(word)) {
            // Only the first head of an upper-case form can gather words.
            if (const auto head = digitHeads_.TryEmplace(upper, true); head.added) {
                OpenGroup(word, head.text);
            }
            return kNoHead;
        }
        // One probe: nothing below changes this table before the entry is set.
        const auto known = groupOfForm_.TryEmplace(upper, kNoHead);
        std::int32_t& group = *known.value;
        if (known.added) {
            const std::int32_t head = heads_.FirstMatch(known.text);
            if (head == kNoHead) {
                group = OpenGroup(word, known.text);
                return group;
            }
            group = head;
        }
        groups_[static_cast<std::size_t>(group)].Join(word);
        return group;
    }

    const CodePage& codePage_;
    // Every spelling and upper-case form once: the heads and the index
    // point into it.
    TextStore<char> text_;
    std::deque<Group> groups_;  // grows without moving its groups
    std::deque<std::string_view> headUppers_;
    // Indexes the heads' parts as words ask for them, a lookup included.
    mutable HeadIndex heads_;
    TextIndex<char, std::int32_t> groupOfForm_;
    TextIndex<char, bool> digitHeads_;
    TextIndex<char, std::int32_t> groupOfSpelling_;
    std::string upper_;  // scratch: a new spelling's upper-case form
};

WordGrouper::WordGrouper(const CodePage& codePage)
    : grouping_(std::make_unique<Grouping>(codePage)) {}
WordGrouper::WordGrouper(const CodePage& codePage, bool utf8) : WordGrouper(codePage) {
    if (utf8) {
        unicodeGrouping_ = std::make_unique<UnicodeGrouping>();
    }
}
WordGrouper::~WordGrouper() = default;

WordGrouper::Added WordGrouper::Add(std::string_view word, std::int32_t occurrences) {
    if (unicodeGrouping_) {
        return unicodeGrouping_->Add(word, occurrences);
    }
    return grouping_->Add(word, occurrences);
}

WordGrouper::Added WordGrouper::Add(std::string_view word, std::int32_t occurrences,
                                    std::string_view upper) {
    if (unicodeGrouping_) {
        return unicodeGrouping_->Add(word, occurrences);
    }
    return grouping_->Add(word, occurrences, upper);
}

void WordGrouper::Prefetch(std::string_view word, std::string_view upper) const {
    if (!unicodeGrouping_) {
        grouping_->Prefetch(word, upper);
    }
}

void WordGrouper::AddToGroup(std::int32_t group, std::int64_t occurrences) {
    if (unicodeGrouping_) {
        unicodeGrouping_->AddToGroup(group, occurrences);
        return;
    }
    grouping_->AddToGroup(group, occurrences);
}

void WordGrouper::AppendRows(ResultTable& table) const {
    if (unicodeGrouping_) {
        unicodeGrouping_->AppendRows(table);
        return;
    }
    grouping_->AppendRows(table);
}

std::vector<WordGrouper::ShownGroup> WordGrouper::ShownGroups() const {
    return unicodeGrouping_ ? unicodeGrouping_->ShownGroups() : grouping_->ShownGroups();
}

std::int32_t WordGrouper::GroupOf(std::string_view spelling) const {
    return unicodeGrouping_ ? unicodeGrouping_->GroupOf(spelling) : grouping_->GroupOf(spelling);
}

std::int32_t WordGrouper::GroupOfWord(std::string_view word) const {
    return unicodeGrouping_ ? unicodeGrouping_->GroupOfWord(word) : grouping_->GroupOfWord(word);
}

WordGrouper::ShownGroup WordGrouper::GroupAt(std::int32_t index) const {
    return unicodeGrouping_ ? unicodeGrouping_->GroupAt(index) : grouping_->GroupAt(index);
}

bool StemMatch(const CodePage& codePage, std::string_view head, std::string_view candidate) {
    if (HoldsDigit(candidate)) {
        return false;
    }
    const std::string upperHead = codePage.UpperLocale(head);
    const std::string upperCandidate = codePage.UpperLocale(candidate);
    for (std::size_t cut = 0; cut < kCuts; ++cut) {
        if (upperHead.size() < cut + kMinCompared || upperCandidate.size() < cut + kMinCompared) {
            break;
        }
        if (EitherContainsOther(
                std::string_view(upperHead).substr(0, upperHead.size() - cut),
                std::string_view(upperCandidate).substr(0, upperCandidate.size() - cut))) {
            return true;
        }
    }
    return false;
}

void GroupWords(const CodePage& codePage, std::vector<std::string> words, ResultTable& table) {
    WordGrouper grouper(codePage);
    for (const std::string& word : words) {
        grouper.Add(word);
    }
    grouper.AppendRows(table);
}

void CalculateWords(const CodePage& codePage, const FragmentList& fragments, ResultTable& table,
                    const std::string& ignoreListPath) {
    WordGrouper grouper(codePage);
    VisitWordList(codePage, fragments.Lines(), ignoreListPath,
                  [&](std::string&& word) { grouper.Add(word); });
    grouper.AppendRows(table);
}

}  // namespace lexoscope
