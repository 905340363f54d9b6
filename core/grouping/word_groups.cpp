#include "core/grouping/word_groups.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "core/grouping/form_characters.h"
#include "core/grouping/group_entry.h"
#include "core/grouping/head_index.h"
#include "core/grouping/reading_letters.h"
#include "core/text/text.h"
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
// It is written once over the letters of a reading (reading_letters.h): the
// classic reading's forms are code page bytes, the Unicode reading's code
// points.
namespace lexoscope {

namespace {

using form_characters::HoldsDigit;
using group_entry::Group;
using stem_rule::kNoHead;
using stem_rule::kShortWord;

// Groups seen fewer times than this are not shown.
constexpr std::int32_t kMinShownCount = 3;

}  // namespace

class WordGrouper::Grouping {
  public:
    virtual ~Grouping() = default;
    // upper: the word's upper-case form when it is known, else empty.
    virtual Added Add(std::string_view word, std::int32_t occurrences, std::string_view upper) = 0;
    virtual void Prefetch(std::string_view word, std::string_view upper) const = 0;
    virtual void AddToGroup(std::int32_t group, std::int64_t occurrences) = 0;
    virtual void AppendRows(ResultTable& table) const = 0;
    virtual std::vector<ShownGroup> ShownGroups() const = 0;
    virtual std::int32_t GroupOf(std::string_view spelling) const = 0;
    virtual std::int32_t GroupOfWord(std::string_view word) const = 0;
    virtual ShownGroup GroupAt(std::int32_t index) const = 0;
};

// Takes the spellings in order of first occurrence and keeps only what
// decides the groups.
template <typename Letters>
class WordGrouper::LetterGrouping final : public WordGrouper::Grouping {
    using Char = typename Letters::Char;
    using Form = std::basic_string_view<Char>;
    static constexpr bool kFormsAreSpellings = std::is_same_v<Char, char>;

  public:
    template <typename... Args>
    explicit LetterGrouping(const Args&... args)
        : letters_(args...),
          groupOfForm_(Forms()),
          digitHeads_(Forms()),
          groupOfSpelling_(spellings_) {}

    Added Add(std::string_view word, std::int32_t occurrences, std::string_view upper) override {
        if (!letters_.IsCounted(word)) {
            // A group of its own that never grows and is never shown.
            return {.group = kNone, .first = false};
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
        const std::int32_t group = letters_.IsSpaceless(seen.text)
                                       ? OpenSpacelessGroup(seen.text)
                                       : FirstOccurrence(seen.text, FormOf(seen.text, upper));
        if (group != kNoHead) {
            groups_[static_cast<std::size_t>(group)].count += occurrences - 1;
        }
        *seen.value = group;
        return {.group = group, .first = true};
    }

    void Prefetch(std::string_view word, std::string_view upper) const override {
        groupOfSpelling_.Prefetch(word);
        if constexpr (Letters::kTakesGivenForms) {
            groupOfForm_.Prefetch(upper);
        }
    }

    void AddToGroup(std::int32_t group, std::int64_t occurrences) override {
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
                std::string key = letters_.SortKey(text);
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

    void AppendRows(ResultTable& table) const override {
        for (Shown& group : Ordered()) {
            table.AppendRow(std::move(group.text), std::to_string(group.count));
        }
    }

    // ---- For the detailed outputs ----
    std::vector<ShownGroup> ShownGroups() const override {
        std::vector<ShownGroup> shown;
        for (const Shown& group : Ordered()) {
            shown.push_back({group.index,
                             std::string(groups_[static_cast<std::size_t>(group.index)].head),
                             group.count});
        }
        return shown;
    }

    std::int32_t GroupOf(std::string_view spelling) const override {
        const std::int32_t* found = groupOfSpelling_.Find(spelling);
        return found == nullptr ? kNone : *found;
    }

    std::int32_t GroupOfWord(std::string_view word) const override {
        if (letters_.IsSpaceless(word)) {
            return GroupOf(word);  // such a word groups with its own spelling alone
        }
        if (!letters_.IsCounted(word)) {
            return kNone;
        }
        std::basic_string<Char> upperForm;
        letters_.Upper(word, upperForm);
        const Form upper = upperForm;
        if (upper.size() <= kShortWord) {
            return kNone;  // bytes that are not UTF-8 decode to fewer characters
        }
        if (HoldsDigit(upper)) {
            // Such a form never joins a head; it is in a group only as the
            // head it opened.
            for (std::size_t i = 0; i < headUppers_.size(); ++i) {
                if (headUppers_[i] == upper) {
                    return static_cast<std::int32_t>(i);
                }
            }
            return kNone;
        }
        if (const std::int32_t* known = groupOfForm_.Find(upper); known != nullptr) {
            return *known;
        }
        return heads_.FirstMatch(upper);
    }

    ShownGroup GroupAt(std::int32_t index) const override {
        const Group& group = groups_.at(static_cast<std::size_t>(index));
        return {index, std::string(group.head), group.count};
    }

  private:
    // The classic reading keeps spellings and forms in one store.
    TextStore<Char>& Forms() {
        if constexpr (kFormsAreSpellings) {
            return spellings_;
        } else {
            return forms_;
        }
    }

    // The upper-case form of a new spelling: the one given, when the letters
    // take it, else worked out into upper_.
    Form FormOf(std::string_view word, std::string_view given) {
        if constexpr (Letters::kTakesGivenForms) {
            if (!given.empty()) {
                return given;
            }
        }
        letters_.Upper(word, upper_);
        return upper_;
    }

    // word is in spellings_, upper in the forms' store.
    std::int32_t OpenGroup(std::string_view word, Form upper) {
        const auto index = static_cast<std::int32_t>(groups_.size());
        groups_.push_back({.head = word, .count = 1, .listing = nullptr});
        heads_.Add(index, headUppers_.emplace_back(upper));
        return index;
    }

    // A spaceless word heads a group of its own spelling alone: it is in no
    // index, so it neither joins a head nor gathers a word.
    std::int32_t OpenSpacelessGroup(std::string_view word) {
        const auto index = static_cast<std::int32_t>(groups_.size());
        groups_.push_back({.head = word, .count = 1, .listing = nullptr});
        // Heads and their upper forms are numbered alike.
        headUppers_.emplace_back();
        return index;
    }

    // The group the first occurrence of a spelling ends in, or kNoHead for
    // a word that holds a digit, which never joins anything.
    // word is in spellings_.
    std::int32_t FirstOccurrence(std::string_view word, Form upper) {
        if (upper.size() <= kShortWord) {
            return kNoHead;  // bytes that are not UTF-8 decode to fewer characters
        }
        if (HoldsDigit(upper)) {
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
        // The listing test folds a to z only, in both readings.
        groups_[static_cast<std::size_t>(group)].Join(word);
        return group;
    }

    Letters letters_;
    // Every spelling and upper-case form once: the heads and the index
    // point into them.
    TextStore<char> spellings_;
    [[no_unique_address]] std::conditional_t<kFormsAreSpellings, std::monostate, TextStore<Char>>
        forms_;
    std::deque<Group> groups_;  // grows without moving its groups
    std::deque<Form> headUppers_;
    // Indexes the heads' parts as words ask for them, a lookup included.
    mutable HeadIndex<Char> heads_;
    TextIndex<Char, std::int32_t> groupOfForm_;
    TextIndex<Char, bool> digitHeads_;
    TextIndex<char, std::int32_t> groupOfSpelling_;
    std::basic_string<Char> upper_;  // scratch: a new spelling's upper-case form
};

WordGrouper::WordGrouper(const CodePage& codePage)
    : grouping_(std::make_unique<LetterGrouping<CodePageLetters>>(codePage)) {}

WordGrouper::WordGrouper(const Reading& reading) {
    if (reading.IsUnicode()) {
        grouping_ = std::make_unique<LetterGrouping<UnicodeLetters>>();
    } else {
        grouping_ = std::make_unique<LetterGrouping<CodePageLetters>>(reading.GetCodePage());
    }
}

WordGrouper::~WordGrouper() = default;

WordGrouper::Added WordGrouper::Add(std::string_view word, std::int32_t occurrences) {
    return grouping_->Add(word, occurrences, {});
}

WordGrouper::Added WordGrouper::Add(std::string_view word, std::int32_t occurrences,
                                    std::string_view upper) {
    return grouping_->Add(word, occurrences, upper);
}

void WordGrouper::Prefetch(std::string_view word, std::string_view upper) const {
    grouping_->Prefetch(word, upper);
}

void WordGrouper::AddToGroup(std::int32_t group, std::int64_t occurrences) {
    grouping_->AddToGroup(group, occurrences);
}

void WordGrouper::AppendRows(ResultTable& table) const {
    grouping_->AppendRows(table);
}

std::vector<WordGrouper::ShownGroup> WordGrouper::ShownGroups() const {
    return grouping_->ShownGroups();
}

std::int32_t WordGrouper::GroupOf(std::string_view spelling) const {
    return grouping_->GroupOf(spelling);
}

std::int32_t WordGrouper::GroupOfWord(std::string_view word) const {
    return grouping_->GroupOfWord(word);
}

WordGrouper::ShownGroup WordGrouper::GroupAt(std::int32_t index) const {
    return grouping_->GroupAt(index);
}

bool StemMatch(const CodePage& codePage, std::string_view head, std::string_view candidate) {
    return form_characters::FormsMatch<char>(codePage.UpperLocale(head),
                                             codePage.UpperLocale(candidate));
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
