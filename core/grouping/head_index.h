#pragma once

#include <absl/container/flat_hash_map.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/grouping/cut_trie.h"
#include "core/grouping/form_characters.h"
#include "core/text/growth_safe_table.h"
#include "core/text/huge_pages.h"
#include "core/words/stem_rule.h"

namespace lexoscope {

// Finds, for the upper-case form of a word without digits, the earliest
// group head that the stem rule would join it to. The forms are texts of
// Char: code page bytes or code points.
//
// A head holds a word under some cut exactly when it holds the word's
// shortest cut form (cut as far as the rule allows for the word) followed by
// at least as many characters as were cut: a longer cut form begins with the
// shorter one. So each word asks one question of the heads holding it, and
// the heads keep only the parts such a question can name: their 4-grams,
// with how many characters follow, and their longer parts followed by at
// least two characters. The parts of one length are indexed from the first
// question that names that length on (the heads before it are caught up),
// so that tokens of one length (checksums, ids) index one part per head, not
// a dozen. Heads of more than kShortHead characters, whose parts would cost
// the square of their length, are found through their 4-grams. The heads
// held within the word are found by a CutTrie.
template <typename Char>
class HeadIndex {
  public:
    using Form = std::basic_string_view<Char>;

    // Heads of up to this many characters index their parts whole.
    static constexpr std::size_t kShortHead = 10;

    // Heads come in order of their numbers; upper holds more than three
    // characters and must outlive the index.
    void Add(std::int32_t head, Form upper);

    // upper holds more than three characters and no digit.
    std::int32_t FirstMatch(Form upper);

  private:
    // The longest part of a short head that a word can ask for: it is
    // followed by at least two characters.
    static constexpr std::size_t kLongestPart = kShortHead - stem_rule::kMostCut;
    using Gram = typename form_characters::Traits<Char>::Gram;
    using Part = typename form_characters::Traits<Char>::Part;

    struct ShortHead {
        std::int32_t head;
        Form upper;
    };
    void AddShortHead(std::int32_t head, Form upper);
    void IndexParts(const ShortHead& shortHead, std::size_t length);
    void AddLongHead(std::int32_t head, Form upper);
    // The earliest head holding part followed by at least trailing
    // characters; the long heads are searched only up to first.
    std::int32_t ShortHeadHolding(Form part, std::size_t trailing);
    std::int32_t LongHeadHolding(Form part, std::size_t trailing, std::int32_t first) const;

    CutTrie<Char> cuts_;

    // Short heads, and whether their parts of a length (4 to kLongestPart)
    // are indexed.
    HugeVector<ShortHead> shortHeads_;
    std::array<bool, kLongestPart + 1> indexedLengths_{};
    // Short heads: each digit-free 4-gram with the earliest head per number
    // of characters following it, and each longer digit-free part followed
    // by at least kMostCut characters, by length, with its earliest head.
    SafeHashMap<Gram, stem_rule::EarliestPerTrail> grams_;
    std::array<SafeHashMap<Part, std::int32_t>, kLongestPart - stem_rule::kMinCompared> parts_;

    // Long heads, and per digit-free 4-gram the long heads holding it, in
    // order, as a chain through links_: one shared array instead of a small
    // vector for every 4-gram.
    struct LongHead {
        std::int32_t head;
        Form upper;
    };
    struct Posting {
        std::int32_t first = stem_rule::kNoHead;
        std::int32_t last = stem_rule::kNoHead;
        std::int32_t count = 0;
    };
    struct Link {
        std::int32_t position;  // in longHeads_
        std::int32_t next;
    };
    HugeVector<LongHead> longHeads_;
    SafeHashMap<Gram, std::int32_t> longGrams_;  // 4-gram -> its posting
    HugeVector<Posting> postings_;
    HugeVector<Link> links_;
};

extern template class HeadIndex<char>;
extern template class HeadIndex<char32_t>;

}  // namespace lexoscope
