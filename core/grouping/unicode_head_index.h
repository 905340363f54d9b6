#pragma once

#include <absl/container/flat_hash_map.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/growth_safe_table.h"
#include "core/words/stem_rule.h"

namespace lexoscope {

// HeadIndex for texts of code points: finds, for the upper-case form of a
// word without digits, the earliest group head that the stem rule joins it
// to. The same two questions as the code-page index: the heads whose
// shortest cut form lies within the word (a trie of cut forms), and the
// heads that hold the word's shortest cut form followed by as many
// characters as were cut (per 4-gram, the heads holding it, in order).
class UnicodeHeadIndex {
  public:
    static bool IsDigit(char32_t c);
    static bool HoldsDigit(std::u32string_view text);

    // Heads come in order of their numbers; upper holds more than three
    // characters and must outlive the index.
    void Add(std::int32_t head, std::u32string_view upper);

    // upper holds more than three characters and no digit.
    std::int32_t FirstMatch(std::u32string_view upper) const;

  private:
    using Gram = std::pair<std::uint64_t, std::uint64_t>;
    static Gram GramAt(std::u32string_view text, std::size_t start);

    void AddCutForm(std::int32_t head, std::u32string_view upper);
    std::int32_t EarliestCutFormWithin(std::u32string_view word) const;
    std::int32_t EarliestHolding(std::u32string_view part, std::size_t trailing,
                                 std::int32_t first) const;

    // The trie of shortest cut forms: its nodes of depth four by 4-gram,
    // (node, character) to child, and per node the earliest head per trail.
    SafeHashMap<Gram, std::int32_t> trieGrams_;
    SafeHashMap<std::uint64_t, std::int32_t> children_;
    std::vector<stem_rule::EarliestPerTrail> ends_;

    // Per digit-free 4-gram: the heads holding it, in order.
    std::vector<std::u32string_view> heads_;
    SafeHashMap<Gram, std::vector<std::int32_t>> holders_;
};

}  // namespace lexoscope
