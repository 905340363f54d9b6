/*
 * Files the cut form of each head as a path in a trie and, for a word, starts a walk at every
 * position to find the earliest head lying within it. Nodes are plain numbers, indexes into ends_;
 * grams_ leads to a node of depth four and children_ leads on from there. Heads must be added in
 * rising order, as the first one to mark an end keeps it.
 */
#include "core/grouping/cut_trie.h"

namespace lexoscope {

using form_characters::Edge;
using form_characters::GramAt;
using form_characters::HoldsDigit;
using stem_rule::Earliest;
using stem_rule::EarliestPerTrail;
using stem_rule::kCuts;
using stem_rule::kMinCompared;
using stem_rule::kNoHead;
using stem_rule::kNoHeads;
using stem_rule::MostCutOf;

template <typename Char>
void CutTrie<Char>::Add(std::int32_t head, Form upper) {
    const std::size_t cut = MostCutOf(upper.size());
    const Form cutForm = upper.substr(0, upper.size() - cut);
    if (HoldsDigit(cutForm)) {
        return;  // it lies within no word that can join
    }
    const auto [gram, added] = grams_.try_emplace(GramAt(cutForm, 0), 0);
    if (added) {
        gram->second = NewNode();
    }
    std::int32_t node = gram->second;
    // HOUSES is cut by two to HOUS, which is a depth-four node itself, so this loop takes no step
    // and the head is marked in ends[2].
    for (const Char c : cutForm.substr(kMinCompared)) {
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

template <typename Char>
std::int32_t CutTrie<Char>::EarliestWithin(Form word) const {
    std::int32_t first = kNoHead;
    for (std::size_t start = 0; start + kMinCompared <= word.size(); ++start) {
        const auto gram = grams_.find(GramAt(word, start));
        if (gram == grams_.end()) {
            continue;
        }
        std::int32_t node = gram->second;
        for (std::size_t end = start + kMinCompared;; ++end) {
            const EarliestPerTrail& ends = ends_[static_cast<std::size_t>(node)];
            // HOUSING has three characters after HOUS, so a head marked there under trail 2
            // counts; HOUSE has only one, so it does not.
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

template <typename Char>
std::int32_t CutTrie<Char>::NewNode() {
    ends_.push_back(kNoHeads);
    return static_cast<std::int32_t>(ends_.size() - 1);
}

template class CutTrie<char>;
template class CutTrie<char32_t>;

}  // namespace lexoscope
