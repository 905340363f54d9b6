#include "core/grouping/head_index.h"

#include <cstring>

namespace lexoscope {

using namespace stem_rule;

namespace {

// The bytes of a part of up to eight characters as one number; parts of
// one length are packed alike, so equal numbers mean equal parts.
std::uint64_t Packed(std::string_view part) {
    static_assert(HeadIndex::kShortHead - kMostCut <= sizeof(std::uint64_t));
    std::uint64_t packed = 0;
    std::memcpy(&packed, part.data(), part.size());
    return packed;
}

// The four bytes of the 4-gram at start as one number.
std::uint32_t Gram(std::string_view text, std::size_t start) {
    std::uint32_t gram = 0;
    std::memcpy(&gram, text.data() + start, kMinCompared);
    return gram;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

void HeadIndex::Add(std::int32_t head, std::string_view upper) {
    cuts_.Add(head, upper);
    if (upper.size() > kShortHead) {
        AddLongHead(head, upper);
    } else {
        AddShortHead(head, upper);
    }
}

void HeadIndex::AddShortHead(std::int32_t head, std::string_view upper) {
    shortHeads_.push_back({head, upper});
    for (std::size_t length = kMinCompared; length <= kLongestPart; ++length) {
        if (indexedLengths_[length]) {
            IndexParts(shortHeads_.back(), length);
        }
    }
}

void HeadIndex::IndexParts(const ShortHead& shortHead, std::size_t length) {
    const std::string_view upper = shortHead.upper;
    for (std::size_t end = length; end <= upper.size(); ++end) {
        const std::size_t trailing = upper.size() - end;
        const std::string_view part = upper.substr(end - length, length);
        if (length > kMinCompared && trailing < kMostCut) {
            break;  // a longer part is asked for with kMostCut characters after it
        }
        if (HoldsDigit(part)) {
            continue;
        }
        if (length == kMinCompared) {
            Remember(grams_.try_emplace(Gram(part, 0), kNoHeads).first->second, trailing,
                     shortHead.head);
        } else {
            parts_[length - kMinCompared - 1].try_emplace(Packed(part), shortHead.head);
        }
    }
}

void HeadIndex::AddLongHead(std::int32_t head, std::string_view upper) {
    longHeads_.push_back({head, upper});
    const auto position = static_cast<std::int32_t>(longHeads_.size() - 1);
    std::size_t digitFreeFrom = 0;  // the 4-gram ending here holds no digit from here on
    for (std::size_t end = 1; end <= upper.size(); ++end) {
        if (IsDigit(upper[end - 1])) {
            digitFreeFrom = end + kMinCompared;
            continue;
        }
        if (end < kMinCompared || end < digitFreeFrom) {
            continue;
        }
        const auto [id, added] = longGrams_.try_emplace(
            Gram(upper, end - kMinCompared), static_cast<std::int32_t>(postings_.size()));
        if (added) {
            postings_.emplace_back();
        }
        Posting& posting = postings_[static_cast<std::size_t>(id->second)];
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

std::int32_t HeadIndex::FirstMatch(std::string_view upper) {
    const std::size_t cut = MostCutOf(upper.size());
    const std::string_view cutForm = upper.substr(0, upper.size() - cut);
    std::int32_t first = cuts_.EarliestWithin(upper);
    first = Earliest(first, ShortHeadHolding(cutForm, cut));
    return Earliest(first, LongHeadHolding(cutForm, cut, first));
}

std::int32_t HeadIndex::ShortHeadHolding(std::string_view part, std::size_t trailing) {
    if (part.size() > kLongestPart) {
        return kNoHead;
    }
    if (!indexedLengths_[part.size()]) {
        indexedLengths_[part.size()] = true;
        for (const ShortHead& shortHead : shortHeads_) {
            IndexParts(shortHead, part.size());
        }
    }
    if (part.size() == kMinCompared) {
        const auto found = grams_.find(Gram(part, 0));
        return found == grams_.end() ? kNoHead : found->second[trailing];
    }
    // A part of five or more characters is what is left of a word cut by
    // kMostCut, so it asks for kMostCut characters after it.
    const auto& parts = parts_[part.size() - kMinCompared - 1];
    const auto found = parts.find(Packed(part));
    return found == parts.end() ? kNoHead : found->second;
}

std::int32_t HeadIndex::LongHeadHolding(std::string_view part, std::size_t trailing,
                                        std::int32_t first) const {
    if (longHeads_.empty()) {
        return kNoHead;
    }
    // Walk the rarest 4-gram's heads in order; the first that holds the part
    // is the earliest of them.
    const Posting* rarest = nullptr;
    for (std::size_t start = 0; start + kMinCompared <= part.size(); ++start) {
        const auto id = longGrams_.find(Gram(part, start));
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
        if (first != kNoHead && head.head > first) {
            break;
        }
        if (Contains(head.upper.substr(0, head.upper.size() - trailing), part)) {
            return head.head;
        }
    }
    return kNoHead;
}

}  // namespace lexoscope
