#include "core/grouping/cut_trie.h"

#include <cstring>

namespace lexoscope {

using namespace stem_rule;

namespace {

std::uint32_t Gram(std::string_view text, std::size_t start) {
    std::uint32_t gram = 0;
    std::memcpy(&gram, text.data() + start, kMinCompared);
    return gram;
}

std::uint64_t Edge(std::int32_t node, char c) {
    return (static_cast<std::uint64_t>(node) << 8) | static_cast<unsigned char>(c);
}

}  // namespace

void CutTrie::Add(std::int32_t head, std::string_view upper) {
    const std::size_t cut = MostCutOf(upper.size());
    const std::string_view cutForm = upper.substr(0, upper.size() - cut);
    if (HoldsDigit(cutForm)) {
        return;  // it lies within no word that can join
    }
    const auto [gram, added] = grams_.try_emplace(Gram(cutForm, 0), 0);
    if (added) {
        gram->second = NewNode();
    }
    std::int32_t node = gram->second;
    for (const char c : cutForm.substr(kMinCompared)) {
        const auto [child, isNew] = children_.try_emplace(Edge(node, c), 0);
        if (isNew) {
            child->second = NewNode();
        }
        node = child->second;
    }
    EarliestPerTrail& ends = ends_[static_cast<std::size_t>(node)];
    if (ends[cut] == kNoHead) {
        ends[cut] = head;
    }
}

std::int32_t CutTrie::EarliestWithin(std::string_view word) const {
    std::int32_t first = kNoHead;
    for (std::size_t start = 0; start + kMinCompared <= word.size(); ++start) {
        const auto gram = grams_.find(Gram(word, start));
        if (gram == grams_.end()) {
            continue;
        }
        std::int32_t node = gram->second;
        for (std::size_t end = start + kMinCompared;; ++end) {
            const EarliestPerTrail& ends = ends_[static_cast<std::size_t>(node)];
            for (std::size_t trail = 0; trail < kCuts && end + trail <= word.size(); ++trail) {
                first = Earliest(first, ends[trail]);
            }
            if (end == word.size()) {
                break;
            }
            const auto child = children_.find(Edge(node, word[end]));
            if (child == children_.end()) {
                break;
            }
            node = child->second;
        }
    }
    return first;
}

std::int32_t CutTrie::NewNode() {
    ends_.push_back(kNoHeads);
    return static_cast<std::int32_t>(ends_.size() - 1);
}

}  // namespace lexoscope
