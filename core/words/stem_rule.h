#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The constants and small helpers of the rule that decides whether a word
// joins a group head, shared by the grouping and its head indexes.
namespace lexoscope::stem_rule {

// Words of this many characters or fewer never join or gather anything.
inline constexpr std::size_t kShortWord = 3;
// The containment tests compare words whole, then without their last one or
// two characters, as long as both keep more than kShortWord characters.
inline constexpr std::size_t kCuts = 3;
inline constexpr std::size_t kMinCompared = kShortWord + 1;
inline constexpr std::size_t kMostCut = kCuts - 1;

// A head number, or none.
inline constexpr std::int32_t kNoHead = -1;

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool HoldsDigit(std::string_view word) {
    return std::any_of(word.begin(), word.end(), IsDigit);
}

inline std::int32_t Earliest(std::int32_t a, std::int32_t b) {
    if (a == kNoHead) {
        return b;
    }
    return b == kNoHead ? a : std::min(a, b);
}

// The most characters that can be cut from both of two words when the
// shorter has length characters.
inline std::size_t MostCutOf(std::size_t length) {
    return std::min(kMostCut, length - kMinCompared);
}

// Per number of characters that must follow a part in its word (0 to
// kMostCut): the earliest head that holds the part so.
using EarliestPerTrail = std::array<std::int32_t, kCuts>;
inline constexpr EarliestPerTrail kNoHeads = {kNoHead, kNoHead, kNoHead};

// Records head for every trail up to trailing that has no head yet; heads
// arrive in order, so the first recorded is the earliest.
inline void Remember(EarliestPerTrail& earliest, std::size_t trailing, std::int32_t head) {
    for (std::size_t trail = 0; trail <= std::min(trailing, kMostCut); ++trail) {
        if (earliest[trail] == kNoHead) {
            earliest[trail] = head;
        }
    }
}

}  // namespace lexoscope::stem_rule
