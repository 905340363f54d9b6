#include "core/grouping/unicode_groups.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <absl/container/flat_hash_map.h>
#include <absl/container/flat_hash_set.h>

#include <algorithm>
#include <deque>
#include <string>

#include "core/grouping/group_entry.h"
#include "core/grouping/unicode_head_index.h"
#include "core/text/error.h"
#include "core/text/text.h"
#include "core/text/text_hash.h"
#include "core/text/text_index.h"
#include "core/text/unicode_text.h"
#include "core/words/unicode_words.h"

// The grouping of word_groups.cpp, step for step, on texts of code points;
// see there for why it gives the groups of the plain quadratic walk.
namespace lexoscope {

namespace {

using group_entry::Group;
using stem_rule::kCuts;
using stem_rule::kMinCompared;
using stem_rule::kNoHead;
using stem_rule::kShortWord;

constexpr std::int32_t kMinShownCount = 3;

// The order of CodePage::CompareNoCase over all of Unicode: the root
// collation, letter case ignored, hyphen-minus and apostrophe without weight.
class UnicodeCollator {
  public:
    UnicodeCollator() {
        UErrorCode status = U_ZERO_ERROR;
        collator_ = ucol_open("", &status);
        if (U_FAILURE(status)) {
            throw Error("Collation data is missing");
        }
        ucol_setStrength(collator_, UCOL_SECONDARY);
    }
    ~UnicodeCollator() { ucol_close(collator_); }
    UnicodeCollator(const UnicodeCollator&) = delete;
    UnicodeCollator& operator=(const UnicodeCollator&) = delete;

    std::string SortKey(std::string_view utf8) const {
        std::u16string wide(utf8.size() + 1, u'\0');
        int32_t length = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strFromUTF8(wide.data(), static_cast<int32_t>(wide.size()), &length, utf8.data(),
                      static_cast<int32_t>(utf8.size()), &status);
        wide.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
        std::erase_if(wide, [](char16_t c) { return c == u'-' || c == u'\''; });
        std::string key(wide.size() * 4 + 16, '\0');
        for (;;) {
            const int32_t size = ucol_getSortKey(
                collator_, wide.data(), static_cast<int32_t>(wide.size()),
                reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
            if (static_cast<std::size_t>(size) <= key.size()) {
                key.resize(static_cast<std::size_t>(size));
                // The guess is four bytes a character: a run keeps a key for every
                // group it shows, so the key keeps only what it holds.
                key.shrink_to_fit();
                return key;
            }
            key.resize(static_cast<std::size_t>(size));
        }
    }

  private:
    UCollator* collator_ = nullptr;
};

}  // namespace

class UnicodeGrouping::Impl {
  public:
    Impl() : groupOfForm_(forms_), digitHeads_(forms_), groupOfSpelling_(spellings_) {}

    WordGrouper::Added Add(std::string_view word, std::int32_t occurrences) {
        // The script test only where the length does not decide, and once a
        // spelling: it is the same at every occurrence.
        if (!IsCountedUnicodeWord(word)) {
            // A group of its own that never grows and is never shown.
            return {.group = WordGrouper::kNone, .first = false};
        }
        const auto seen = groupOfSpelling_.TryEmplace(word, kNoHead);
        if (!seen.added) {
            if (*seen.value != kNoHead) {
                groups_[static_cast<std::size_t>(*seen.value)].count += occurrences;
            }
            return {.group = *seen.value, .first = false};
        }
        // Nothing below changes the table of spellings.
        const std::int32_t group =
            IsSpacelessWord(word) ? OpenSpacelessGroup(seen.text) : FirstOccurrence(seen.text);
        if (group != kNoHead) {
            groups_[static_cast<std::size_t>(group)].count += occurrences - 1;
        }
        *seen.value = group;
        return {.group = group, .first = true};
    }

    void AddToGroup(std::int32_t group, std::int64_t occurrences) {
        groups_[static_cast<std::size_t>(group)].count += static_cast<std::int32_t>(occurrences);
    }

    // As the code-page grouping answers it, over characters.
    std::int32_t GroupOfWord(std::string_view word) const {
        if (IsSpacelessWord(word)) {
            const std::int32_t* found = groupOfSpelling_.Find(word);
            return found == nullptr ? WordGrouper::kNone : *found;
        }
        if (!HasMoreCharactersThan(word, kShortWord)) {
            return WordGrouper::kNone;
        }
        std::u32string upper = Utf8ToUtf32(word);
        if (upper.size() <= kShortWord) {
            return WordGrouper::kNone;  // bytes that are not UTF-8 decode to fewer characters
        }
        UpperUnicodeInPlace(upper);
        if (UnicodeHeadIndex::HoldsDigit(upper)) {
            // Such a form never joins a head; it is in a group only as the
            // head it opened.
            for (std::size_t i = 0; i < headUppers_.size(); ++i) {
                if (headUppers_[i] == upper) {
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

    struct Shown {
        std::int32_t count;
        std::string text;
        std::string sortKey;
        std::int32_t index;
    };

    std::vector<Shown> Ordered() const {
        std::vector<Shown> shown;
        for (std::size_t i = 0; i < groups_.size(); ++i) {
            const Group& group = groups_[i];
            if (group.count >= kMinShownCount) {
                std::string text = group.Text();
                std::string key = collator_.SortKey(text);
                shown.push_back(
                    {group.count, std::move(text), std::move(key), static_cast<std::int32_t>(i)});
            }
        }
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

  private:
    // word is in spellings_, upper in forms_.
    std::int32_t OpenGroup(std::string_view word, std::u32string_view upper) {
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

    // word is in spellings_.
    std::int32_t FirstOccurrence(std::string_view word) {
        upper_ = Utf8ToUtf32(word);
        UpperUnicodeInPlace(upper_);
        if (UnicodeHeadIndex::HoldsDigit(upper_)) {
            if (const auto head = digitHeads_.TryEmplace(upper_, true); head.added) {
                OpenGroup(word, head.text);
            }
            return kNoHead;
        }
        // One probe: nothing below changes this table before the entry is set.
        const auto known = groupOfForm_.TryEmplace(upper_, kNoHead);
        std::int32_t& group = *known.value;
        if (known.added) {
            const std::int32_t head = heads_.FirstMatch(known.text);
            if (head == kNoHead) {
                group = OpenGroup(word, known.text);
                return group;
            }
            group = head;
        }
        // The listing test folds a to z only, as in the code-page grouping.
        groups_[static_cast<std::size_t>(group)].Join(word);
        return group;
    }

    UnicodeCollator collator_;
    // Every spelling and upper-case form once: the heads and the index
    // point into them.
    TextStore<char> spellings_;
    TextStore<char32_t> forms_;
    std::deque<Group> groups_;
    std::deque<std::u32string_view> headUppers_;
    UnicodeHeadIndex heads_;
    TextIndex<char32_t, std::int32_t> groupOfForm_;
    TextIndex<char32_t, bool> digitHeads_;
    TextIndex<char, std::int32_t> groupOfSpelling_;
    std::u32string upper_;  // scratch: a new spelling's upper-case form
};

UnicodeGrouping::UnicodeGrouping() : impl_(std::make_unique<Impl>()) {}
UnicodeGrouping::~UnicodeGrouping() = default;

WordGrouper::Added UnicodeGrouping::Add(std::string_view word, std::int32_t occurrences) {
    return impl_->Add(word, occurrences);
}

void UnicodeGrouping::AddToGroup(std::int32_t group, std::int64_t occurrences) {
    impl_->AddToGroup(group, occurrences);
}

std::int32_t UnicodeGrouping::GroupOfWord(std::string_view word) const {
    return impl_->GroupOfWord(word);
}

WordGrouper::ShownGroup UnicodeGrouping::GroupAt(std::int32_t index) const {
    return impl_->GroupAt(index);
}

void UnicodeGrouping::AppendRows(ResultTable& table) const {
    impl_->AppendRows(table);
}

std::vector<WordGrouper::ShownGroup> UnicodeGrouping::ShownGroups() const {
    return impl_->ShownGroups();
}

std::int32_t UnicodeGrouping::GroupOf(std::string_view spelling) const {
    return impl_->GroupOf(spelling);
}

std::string Utf8SortKey(std::string_view text) {
    static const UnicodeCollator collator;
    return collator.SortKey(text);
}

int CompareUtf8NoCase(std::string_view a, std::string_view b) {
    const std::string keyA = Utf8SortKey(a);
    const std::string keyB = Utf8SortKey(b);
    return keyA < keyB ? -1 : keyA > keyB ? 1 : 0;
}

bool UnicodeStemMatch(std::string_view head, std::string_view candidate) {
    std::u32string upperHead = Utf8ToUtf32(head);
    std::u32string upperCandidate = Utf8ToUtf32(candidate);
    if (UnicodeHeadIndex::HoldsDigit(upperCandidate)) {
        return false;
    }
    UpperUnicodeInPlace(upperHead);
    UpperUnicodeInPlace(upperCandidate);
    for (std::size_t cut = 0; cut < kCuts; ++cut) {
        if (upperHead.size() < cut + kMinCompared || upperCandidate.size() < cut + kMinCompared) {
            break;
        }
        const std::u32string_view a =
            std::u32string_view(upperHead).substr(0, upperHead.size() - cut);
        const std::u32string_view b =
            std::u32string_view(upperCandidate).substr(0, upperCandidate.size() - cut);
        if (a.find(b) != std::u32string_view::npos || b.find(a) != std::u32string_view::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace lexoscope
