#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/words/stem_rule.h"

// The characters of the upper-case forms the grouping compares: the bytes
// of a code page (the classic reading) or code points (the Unicode reading).
// The head indexes key their parts by these packings, so that equal keys
// mean equal parts.
namespace lexoscope::form_characters {

template <typename Char>
struct Traits;

template <>
struct Traits<char> {
    static constexpr unsigned kBits = 8;
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    // Four characters, and up to eight.
    using Gram = std::uint32_t;
    using Part = std::uint64_t;
};

// Any decimal digit of Unicode.
bool IsNonAsciiDigit(char32_t c);

// Code points packed three to a number. Compared number by number (a
// comparison of the bytes would call memcmp at every probe), and hashed as
// one number made of all.
template <std::size_t Count>
struct PackedCodePoints {
    std::array<std::uint64_t, Count> numbers{};

    friend bool operator==(const PackedCodePoints& a, const PackedCodePoints& b) {
        bool equal = true;
        for (std::size_t i = 0; i < Count; ++i) {
            equal = equal && a.numbers[i] == b.numbers[i];
        }
        return equal;
    }
    template <typename H>
    friend H AbslHashValue(H hash, const PackedCodePoints& packed) {
        std::uint64_t mixed = 0;
        for (const std::uint64_t number : packed.numbers) {
            mixed = (mixed ^ number) * 0x9E3779B97F4A7C15ULL;  // the golden ratio, odd
        }
        return H::combine(std::move(hash), mixed);
    }
};

template <>
struct Traits<char32_t> {
    static constexpr unsigned kBits = 21;  // every code point
    static bool IsDigit(char32_t c) {
        return c < 0x80 ? c >= U'0' && c <= U'9' : IsNonAsciiDigit(c);
    }
    // Three code points to a number.
    using Gram = PackedCodePoints<2>;
    using Part = PackedCodePoints<3>;
};

template <typename Char>
bool IsDigit(Char c) {
    return Traits<Char>::IsDigit(c);
}

template <typename Char>
bool HoldsDigit(std::basic_string_view<Char> text) {
    return std::any_of(text.begin(), text.end(), [](Char c) { return IsDigit(c); });
}

template <typename Char>
std::uint64_t Unit(Char c) {
    return static_cast<std::make_unsigned_t<Char>>(c);
}

// The characters of a part of up to eight as one key; parts of one length
// are packed alike.
template <typename Key, typename Char>
Key Pack(std::basic_string_view<Char> part) {
    Key key{};
    if constexpr (sizeof(Char) == 1) {
        static_assert(sizeof(Key) == 4 || sizeof(Key) == 8);
        std::memcpy(&key, part.data(), part.size());
    } else {
        for (std::size_t i = 0; i < part.size(); ++i) {
            key.numbers[i / 3] |= Unit(part[i]) << (Traits<Char>::kBits * (i % 3));
        }
    }
    return key;
}

// The 4-gram at start.
template <typename Char>
typename Traits<Char>::Gram GramAt(std::basic_string_view<Char> text, std::size_t start) {
    if constexpr (sizeof(Char) == 1) {
        std::uint32_t gram = 0;
        std::memcpy(&gram, text.data() + start, stem_rule::kMinCompared);
        return gram;
    } else {
        const Char* at = text.data() + start;
        typename Traits<Char>::Gram gram;
        constexpr unsigned kBits = Traits<Char>::kBits;
        gram.numbers = {Unit(at[0]) | Unit(at[1]) << kBits | Unit(at[2]) << (2 * kBits),
                        Unit(at[3])};
        return gram;
    }
}

template <typename Char>
typename Traits<Char>::Part PartKey(std::basic_string_view<Char> part) {
    return Pack<typename Traits<Char>::Part>(part);
}

// A node of a trie and the character that leads on from it, as one key.
template <typename Char>
std::uint64_t Edge(std::int32_t node, Char c) {
    return (static_cast<std::uint64_t>(node) << Traits<Char>::kBits) | Unit(c);
}

// The stem rule on upper-case forms: no digit in the candidate, and one form
// contains the other, whole or with one or two last characters cut off,
// while both keep more than three characters.
template <typename Char>
bool FormsMatch(std::basic_string_view<Char> head, std::basic_string_view<Char> candidate) {
    using stem_rule::kCuts;
    using stem_rule::kMinCompared;
    if (HoldsDigit(candidate)) {
        return false;
    }
    for (std::size_t cut = 0; cut < kCuts; ++cut) {
        if (head.size() < cut + kMinCompared || candidate.size() < cut + kMinCompared) {
            break;
        }
        const auto a = head.substr(0, head.size() - cut);
        const auto b = candidate.substr(0, candidate.size() - cut);
        if (a.find(b) != a.npos || b.find(a) != b.npos) {
            return true;
        }
    }
    return false;
}

}  // namespace lexoscope::form_characters
