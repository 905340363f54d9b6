#pragma once

#include <absl/container/flat_hash_map.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/grouping/form_characters.h"
#include "core/text/growth_safe_table.h"
#include "core/text/huge_pages.h"
#include "core/words/stem_rule.h"

namespace lexoscope {

// The cut forms of the group heads, in a trie of their upper-case forms
// (texts of Char: code page bytes or code points).
// A word holds a head's cut form, cut as far as the rule allows for the
// head, followed by as many characters as were cut, exactly when it holds
// the head under some smaller cut too; so each head is one path, marked
// where that shortest cut form ends. Walking the trie from every position of
// a word finds every head whose cut form lies within it, at the cost of the
// matches only. A cut form has at least four characters, so the trie starts
// at depth four: its first level is keyed by 4-grams.
template <typename Char>
class CutTrie {
  public:
    using Form = std::basic_string_view<Char>;

    // upper holds more than three characters.
    void Add(std::int32_t head, Form upper);

    // The earliest head whose cut form lies within the digit-free word with
    // as many characters after it as were cut, or kNoHead.
    std::int32_t EarliestWithin(Form word) const;

  private:
    std::int32_t NewNode();

    // The nodes of depth four, by their 4-gram.
    SafeHashMap<typename form_characters::Traits<Char>::Gram, std::int32_t> grams_;
    // (node, character) to the child node.
    SafeHashMap<std::uint64_t, std::int32_t> children_;
    // Per node and trail: the earliest head whose shortest cut form ends
    // there and must be followed by that many characters.
    HugeVector<stem_rule::EarliestPerTrail> ends_;
};

extern template class CutTrie<char>;
extern template class CutTrie<char32_t>;

}  // namespace lexoscope
