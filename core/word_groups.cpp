#include "core/word_groups.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>

#include "core/head_index.h"
#include "core/stem_rule.h"
#include "core/text.h"
#include "core/text_hash.h"
#include "core/unicode_groups.h"
#include "core/word_list.h"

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

using stem_rule::HoldsDigit;
using stem_rule::kCuts;
using stem_rule::kMinCompared;
using stem_rule::kNoHead;
using stem_rule::kShortWord;

// Groups seen fewer times than this are not shown.
constexpr std::int32_t kMinShownCount = 3;

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool EitherContainsOther(std::string_view a, std::string_view b) {
    return Contains(a, b) || Contains(b, a);
}

struct Group {
    std::string head;
    std::int32_t count = 1;
    std::string variants;     // each listed form followed by one blank
    std::string listingText;  // UpperAscii of head and variants

    std::string Text() const {
        return variants.empty() ? head : head + " " + std::string(TrimBlank(variants));
    }
};

}  // namespace

// Takes the spellings in order of first occurrence and keeps only what
// decides the groups.
class WordGrouper::Grouping {
  public:
    explicit Grouping(const CodePage& codePage) : codePage_(codePage) {}

    // upper: the word's upper-case form when it is known, else empty.
    WordGrouper::Added Add(std::string_view word, std::int32_t occurrences,
                           std::string_view upper = {}) {
        if (word.size() <= kShortWord) {
            // A group of its own that never grows and is never shown.
            return {.group = WordGrouper::kNone, .first = false};
        }
        // A spelling met before joins the same group again, and its listing
        // is decided: it is in the gathered text now.
        // The grouping below never touches this table.
        const auto [seen, added] = TryEmplaceCopy(groupOfSpelling_, word, kNoHead);
        if (!added) {
            if (seen->second != kNoHead) {
                groups_[static_cast<std::size_t>(seen->second)].count += occurrences;
            }
            return {.group = seen->second, .first = false};
        }
        const std::int32_t group = FirstOccurrence(
            std::string(word), upper.empty() ? codePage_.UpperLocale(word) : std::string(upper));
        if (group != kNoHead) {
            groups_[static_cast<std::size_t>(group)].count += occurrences - 1;
        }
        seen->second = group;
        return {.group = group, .first = true};
    }

    void Prefetch(std::string_view word, std::string_view upper) const {
        groupOfSpelling_.prefetch(word);
        groupOfForm_.prefetch(upper);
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
            shown.push_back(
                {group.index, groups_[static_cast<std::size_t>(group.index)].head, group.count});
        }
        return shown;
    }

    std::int32_t GroupOf(std::string_view spelling) const {
        const auto found = groupOfSpelling_.find(spelling);
        return found == groupOfSpelling_.end() ? WordGrouper::kNone : found->second;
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
        if (const auto known = groupOfForm_.find(upper); known != groupOfForm_.end()) {
            return known->second;
        }
        return heads_.FirstMatch(upper);
    }

    WordGrouper::ShownGroup GroupAt(std::int32_t index) const {
        const Group& group = groups_.at(static_cast<std::size_t>(index));
        return {index, group.head, group.count};
    }

  private:
    std::int32_t OpenGroup(std::string&& word, std::string&& upper) {
        const auto index = static_cast<std::int32_t>(groups_.size());
        groups_.push_back(
            {.head = word, .count = 1, .variants = {}, .listingText = UpperAscii(word)});
        heads_.Add(index, headUppers_.emplace_back(std::move(upper)));
        return index;
    }

    // The group the first occurrence of a spelling ends in, or kNoHead for
    // a word that holds a digit, which never joins anything.
    std::int32_t FirstOccurrence(std::string&& word, std::string&& upper) {
        if (HoldsDigit(word)) {
            // Only the first head of an upper-case form can gather words.
            if (digitHeads_.insert(std::string(upper)).second) {
                OpenGroup(std::move(word), std::move(upper));
            }
            return kNoHead;
        }
        // One probe: nothing below changes this table before the entry is set.
        const auto [known, added] = groupOfForm_.try_emplace(std::move(upper), kNoHead);
        if (added) {
            const std::string& form = known->first;
            const std::int32_t head = heads_.FirstMatch(form);
            if (head == kNoHead) {
                known->second = OpenGroup(std::move(word), std::string(form));
                return known->second;
            }
            known->second = head;
        }
        Join(groups_[static_cast<std::size_t>(known->second)], word);
        return known->second;
    }

    void Join(Group& group, const std::string& word) {
        ++group.count;
        const std::string listed = UpperAscii(word);
        if (!Contains(group.listingText, listed)) {
            group.variants += word + " ";
            group.listingText += listed + " ";
        }
    }

    const CodePage& codePage_;
    std::deque<Group> groups_;            // grows without moving its groups
    std::deque<std::string> headUppers_;  // stable storage the index points into
    // Indexes the heads' parts as words ask for them, a lookup included.
    mutable HeadIndex heads_;
    TextMap<std::int32_t> groupOfForm_;
    TextSet digitHeads_;
    TextMap<std::int32_t> groupOfSpelling_;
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
