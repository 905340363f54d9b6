/*
 * Finds the lowest-numbered head that a word joins, by testing containment in both directions. Add
 * files a head's cut form as a path in a trie and its digit-free 4-grams in lists of holders.
 * FirstMatch walks the trie from the places in the word, then searches the lists for the word's
 * own cut form, with the trie's answer as an upper bound. Both halves rely on heads being added in
 * ascending order: it keeps the lists sorted and makes the first entry at a node the earliest.
 */
#include "core/grouping/unicode_head_index.h"

#include <unicode/uchar.h>

namespace lexoscope {

using namespace stem_rule;

namespace {

bool Contains(std::u32string_view text, std::u32string_view part) {
    return text.find(part) != std::u32string_view::npos;
}

}  // namespace

bool UnicodeHeadIndex::IsDigit(char32_t c) {
    // ASCII is answered without a table lookup; beyond it, ICU also counts the decimal digits of
    // other scripts, such as U+0663.
    if (c < 0x80) {
        return c >= U'0' && c <= U'9';
    }
    return u_isdigit(static_cast<UChar32>(c)) != 0;
}

bool UnicodeHeadIndex::HoldsDigit(std::u32string_view text) {
    for (const char32_t c : text) {
        if (IsDigit(c)) {
            return true;
        }
    }
    return false;
}

UnicodeHeadIndex::Gram UnicodeHeadIndex::GramAt(std::u32string_view text, std::size_t start) {
    // Two 64-bit halves hold four code points without loss, so equal grams mean equal text. The
    // caller must make sure that start + 3 lies within the text.
    return {(static_cast<std::uint64_t>(text[start]) << 32) | text[start + 1],
            (static_cast<std::uint64_t>(text[start + 2]) << 32) | text[start + 3]};
}

void UnicodeHeadIndex::Add(std::int32_t head, std::u32string_view upper) {
    AddCutForm(head, upper);
    // Heads are numbered from 0 without gaps: a head's number is its place.
    heads_.resize(static_cast<std::size_t>(head) + 1);
    heads_[static_cast<std::size_t>(head)] = upper;
    std::size_t digitFreeFrom = 0;  // the 4-gram ending here holds no digit from here on
    for (std::size_t end = 1; end <= upper.size(); ++end) {
        if (IsDigit(upper[end - 1])) {
            // In "AB1CDEFG" the digit is met at end 3, so grams count again from end 7, where
            // "CDEF" is the first without it.
            digitFreeFrom = end + kMinCompared;
            continue;
        }
        if (end < kMinCompared || end < digitFreeFrom) {
            continue;
        }
        std::vector<std::int32_t>& holders = holders_[GramAt(upper, end - kMinCompared)];
        // A gram can recur within one head, as in "AAAAA"; with ascending heads, a look at the
        // last entry is enough to keep the list free of duplicates.
        if (holders.empty() || holders.back() != head) {
            holders.push_back(head);
        }
    }
}

void UnicodeHeadIndex::AddCutForm(std::int32_t head, std::u32string_view upper) {
    const std::size_t cut = MostCutOf(upper.size());
    const std::u32string_view cutForm = upper.substr(0, upper.size() - cut);
    if (HoldsDigit(cutForm)) {
        return;  // it lies within no word that can join
    }
    const auto [gram, added] = trieGrams_.try_emplace(GramAt(cutForm, 0), 0);
    if (added) {
        gram->second = static_cast<std::int32_t>(ends_.size());
        ends_.push_back(kNoHeads);
    }
    std::int32_t node = gram->second;
    for (const char32_t c : cutForm.substr(kMinCompared)) {
        // A code point fits in 21 bits, so node and character never overlap: node 5 with "A" (65)
        // gives 5 * 2097152 + 65 = 10485825.
        const std::uint64_t edge = (static_cast<std::uint64_t>(node) << 21) | c;
        const auto [child, isNew] = children_.try_emplace(edge, 0);
        if (isNew) {
            child->second = static_cast<std::int32_t>(ends_.size());
            ends_.push_back(kNoHeads);
        }
        node = child->second;
    }
    EarliestPerTrail& ends = ends_[static_cast<std::size_t>(node)];
    // Heads that share a cut form and a cut length share this slot; the first one stays, as later
    // numbers are higher.
    if (ends[cut] == kNoHead) {
        ends[cut] = head;
    }
}

std::int32_t UnicodeHeadIndex::EarliestCutFormWithin(std::u32string_view word) const {
    std::int32_t first = kNoHead;
    for (std::size_t start = 0; start + kMinCompared <= word.size(); ++start) {
        const auto gram = trieGrams_.find(GramAt(word, start));
        if (gram == trieGrams_.end()) {
            continue;
        }
        std::int32_t node = gram->second;
        for (std::size_t end = start + kMinCompared;; ++end) {
            const EarliestPerTrail& ends = ends_[static_cast<std::size_t>(node)];
            // A head counts only if the word goes on for as many characters as the head lost: with
            // end 5 in a word of 7, trails 0 to 2 qualify at most.
            for (std::size_t trail = 0; trail < kCuts && end + trail <= word.size(); ++trail) {
                first = Earliest(first, ends[trail]);
            }
            if (end == word.size()) {
                break;
            }
            const std::uint64_t edge = (static_cast<std::uint64_t>(node) << 21) | word[end];
            const auto child = children_.find(edge);
            if (child == children_.end()) {
                break;
            }
            node = child->second;
        }
    }
    return first;
}

std::int32_t UnicodeHeadIndex::EarliestHolding(std::u32string_view part, std::size_t trailing,
                                               std::int32_t first) const {
    // Walk the rarest 4-gram's heads in order; the first that holds the part
    // is the earliest of them.
    const std::vector<std::int32_t>* rarest = nullptr;
    for (std::size_t start = 0; start + kMinCompared <= part.size(); ++start) {
        const auto found = holders_.find(GramAt(part, start));
        if (found == holders_.end()) {
            return kNoHead;
        }
        if (rarest == nullptr || found->second.size() < rarest->size()) {
            rarest = &found->second;
        }
    }
    if (rarest == nullptr) {
        return kNoHead;  // a part too short to hold a 4-gram holds no head's
    }
    for (const std::int32_t head : *rarest) {
        // The list ascends, so no later head can beat the one already found.
        if (first != kNoHead && head > first) {
            break;
        }
        const std::u32string_view upper = heads_[static_cast<std::size_t>(head)];
        // For part "LIGHT" and trailing 2, "LIGHTER" matches, but "LIGHTS" is searched only as
        // "LIGH" and does not.
        if (upper.size() >= trailing && Contains(upper.substr(0, upper.size() - trailing), part)) {
            return head;
        }
    }
    return kNoHead;
}

std::int32_t UnicodeHeadIndex::FirstMatch(std::u32string_view upper) const {
    const std::size_t cut = MostCutOf(upper.size());
    const std::u32string_view cutForm = upper.substr(0, upper.size() - cut);
    const std::int32_t first = EarliestCutFormWithin(upper);
    return Earliest(first, EarliestHolding(cutForm, cut, first));
}

}  // namespace lexoscope
