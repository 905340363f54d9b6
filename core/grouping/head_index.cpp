/*
 * Finds the earliest head a word joins by asking two opposite questions: which heads lie within
 * the word, left to the CutTrie, and which heads hold the word's cut form. For the second, short
 * heads are looked up by whole parts in hash tables, and longer ones by walking a chain of heads
 * that share a 4-gram. Heads must be added in rising order, since the tables keep the first head
 * they meet and the chains are searched from the front. A search may itself index parts, so
 * FirstMatch changes the index.
 */
#include "core/grouping/head_index.h"

namespace lexoscope {

using form_characters::GramAt;
using form_characters::HoldsDigit;
using form_characters::IsDigit;
using form_characters::PartKey;
using stem_rule::Earliest;
using stem_rule::kMinCompared;
using stem_rule::kMostCut;
using stem_rule::kNoHead;
using stem_rule::kNoHeads;
using stem_rule::MostCutOf;
using stem_rule::Remember;

template <typename Char>
void HeadIndex<Char>::Add(std::int32_t head, Form upper) {
    cuts_.Add(head, upper);
    if (upper.size() > kShortHead) {
        AddLongHead(head, upper);
    } else {
        AddShortHead(head, upper);
    }
}

template <typename Char>
void HeadIndex<Char>::AddShortHead(std::int32_t head, Form upper) {
    shortHeads_.push_back({head, upper});
    for (std::size_t length = kMinCompared; length <= kLongestPart; ++length) {
        if (indexedLengths_[length]) {
            IndexParts(shortHeads_.back(), length);
        }
    }
}

template <typename Char>
void HeadIndex<Char>::IndexParts(const ShortHead& shortHead, std::size_t length) {
    const Form upper = shortHead.upper;
    for (std::size_t end = length; end <= upper.size(); ++end) {
        const std::size_t trailing = upper.size() - end;
        const Form part = upper.substr(end - length, length);
        // With ten characters and length 8, only the part ending at 8 leaves two after it; the
        // next leaves one, and trailing only falls from there.
        if (length > kMinCompared && trailing < kMostCut) {
            break;  // a longer part is asked for with kMostCut characters after it
        }
        if (HoldsDigit(part)) {
            continue;
        }
        if (length == kMinCompared) {
            Remember(grams_.try_emplace(GramAt(part, 0), kNoHeads).first->second, trailing,
                     shortHead.head);
        } else {
            // Length 5 goes to table 0 and length 8 to table 3; try_emplace leaves an earlier head
            // in place.
            parts_[length - kMinCompared - 1].try_emplace(PartKey(part), shortHead.head);
        }
    }
}

template <typename Char>
void HeadIndex<Char>::AddLongHead(std::int32_t head, Form upper) {
    longHeads_.push_back({head, upper});
    const auto position = static_cast<std::int32_t>(longHeads_.size() - 1);
    std::size_t digitFreeFrom = 0;  // the 4-gram ending here holds no digit from here on
    for (std::size_t end = 1; end <= upper.size(); ++end) {
        if (IsDigit(upper[end - 1])) {
            // A digit as the third character gives 3 + 4 = 7: the 4-gram of characters four to
            // seven is the first one past it.
            digitFreeFrom = end + kMinCompared;
            continue;
        }
        if (end < kMinCompared || end < digitFreeFrom) {
            continue;
        }
        const auto [id, added] = longGrams_.try_emplace(
            GramAt(upper, end - kMinCompared), static_cast<std::int32_t>(postings_.size()));
        if (added) {
            postings_.emplace_back();
        }
        Posting& posting = postings_[static_cast<std::size_t>(id->second)];
        // Heads are added one at a time, so a repeat within this head can only be the chain's last
        // link.
        if (posting.count > 0 &&
            links_[static_cast<std::size_t>(posting.last)].position == position) {
            continue;  // the gram occurs in this head more than once
        }
        const auto link = static_cast<std::int32_t>(links_.size());
        links_.push_back({position, kNoHead});
        if (posting.count++ == 0) {
            posting.first = link;
        } else {
            links_[static_cast<std::size_t>(posting.last)].next = link;
        }
        posting.last = link;
    }
}

template <typename Char>
std::int32_t HeadIndex<Char>::FirstMatch(Form upper) {
    // HOUSING gives HOUSI and cut 2, so a head holding HOUSI counts only with two more characters
    // after it, as in HOUSINGS.
    const std::size_t cut = MostCutOf(upper.size());
    const Form cutForm = upper.substr(0, upper.size() - cut);
    std::int32_t first = cuts_.EarliestWithin(upper);
    first = Earliest(first, ShortHeadHolding(cutForm, cut));
    return Earliest(first, LongHeadHolding(cutForm, cut, first));
}

template <typename Char>
std::int32_t HeadIndex<Char>::ShortHeadHolding(Form part, std::size_t trailing) {
    // Such a part and the two characters after it need at least eleven, more than a short head
    // has.
    if (part.size() > kLongestPart) {
        return kNoHead;
    }
    if (!indexedLengths_[part.size()]) {
        // From here on AddShortHead indexes this length itself; the heads already present are
        // taken in the order they were added, so the earliest is kept.
        indexedLengths_[part.size()] = true;
        for (const ShortHead& shortHead : shortHeads_) {
            IndexParts(shortHead, part.size());
        }
    }
    if (part.size() == kMinCompared) {
        const auto found = grams_.find(GramAt(part, 0));
        return found == grams_.end() ? kNoHead : found->second[trailing];
    }
    // A part of five or more characters is what is left of a word cut by
    // kMostCut, so it asks for kMostCut characters after it.
    const auto& parts = parts_[part.size() - kMinCompared - 1];
    const auto found = parts.find(PartKey(part));
    return found == parts.end() ? kNoHead : found->second;
}

template <typename Char>
std::int32_t HeadIndex<Char>::LongHeadHolding(Form part, std::size_t trailing,
                                              std::int32_t first) const {
    if (longHeads_.empty()) {
        return kNoHead;
    }
    // Walk the rarest 4-gram's heads in order; the first that holds the part
    // is the earliest of them.
    const Posting* rarest = nullptr;
    for (std::size_t start = 0; start + kMinCompared <= part.size(); ++start) {
        const auto id = longGrams_.find(GramAt(part, start));
        // A long head holding the part holds each of its 4-grams, so one unknown gram settles the
        // question.
        if (id == longGrams_.end()) {
            return kNoHead;
        }
        const Posting& posting = postings_[static_cast<std::size_t>(id->second)];
        if (rarest == nullptr || posting.count < rarest->count) {
            rarest = &posting;
        }
    }
    for (std::int32_t link = rarest->first; link != kNoHead;
         link = links_[static_cast<std::size_t>(link)].next) {
        const LongHead& head =
            longHeads_[static_cast<std::size_t>(links_[static_cast<std::size_t>(link)].position)];
        // A later head cannot improve on what the other searches found.
        if (first != kNoHead && head.head > first) {
            break;
        }
        // Dropping the last characters first means that a find has enough of them after it; a long
        // head has more than ten, so the length cannot wrap.
        if (head.upper.substr(0, head.upper.size() - trailing).find(part) != Form::npos) {
            return head.head;
        }
    }
    return kNoHead;
}

template class HeadIndex<char>;
template class HeadIndex<char32_t>;

}  // namespace lexoscope
