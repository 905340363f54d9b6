/*
 * Puts texts into a TextStore and reads them back through their references, in one-byte and
 * four-byte units, then runs two indexes over one store. The store tests read only after
 * everything is added, so a later text that overwrote an earlier one would show.
 */
#include "core/text/text_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lexoscope {
namespace {

// Lengths around the one-unit length's limit and past a whole block, so that
// texts both fill blocks to their end and get blocks of their own.
TEST(TextStoreTest, GivesBackEveryTextOfEveryLength) {
    TextStore<char> store;
    std::vector<std::string> texts;
    std::vector<TextStore<char>::Ref> refs;
    // 254 is the longest text with a one-unit length; 255 takes 1 + 4 + 255 = 260 units. A 300000
    // text fills its block exactly, so the next one must open another.
    for (const std::size_t length : {0u, 1u, 7u, 254u, 255u, 256u, 4096u, 300000u, 5u}) {
        for (int copy = 0; copy < 40; ++copy) {
            std::string text(length, '\0');
            for (std::size_t i = 0; i < length; ++i) {
                text[i] = static_cast<char>('a' + (i * 7 + static_cast<std::size_t>(copy)) % 26);
            }
            refs.push_back(store.Add(text));
            texts.push_back(std::move(text));
        }
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(store.At(refs[i]), texts[i]) << i;
    }
}

TEST(TextStoreTest, KeepsTextsOfCodePoints) {
    TextStore<char32_t> store;
    // Longer than 65534, so the length follows the mark in four bytes, a single char32_t unit.
    const std::u32string longText(70000, U'\x1F600');
    const auto a = store.Add(U"\x0416\x0401\x5B57");
    const auto b = store.Add(longText);
    const auto c = store.Add(U"");
    EXPECT_EQ(store.At(a), U"\x0416\x0401\x5B57");
    EXPECT_EQ(store.At(b), longText);
    EXPECT_EQ(store.At(c), U"");
}

TEST(TextIndexTest, TwoIndexesOverOneStoreKeepTheirOwnEntries) {
    TextStore<char> store;
    TextIndex<char, std::int32_t> spellings(store);
    TextIndex<char, std::int32_t> forms(store);
    for (std::int32_t i = 0; i < 50000; ++i) {
        std::string word("w");
        word += std::to_string(i);
        const auto entry = spellings.TryEmplace(word, i);
        ASSERT_TRUE(entry.added);
        ASSERT_EQ(entry.text, word);
    }
    // The -5 is dropped for a text already there, and the pointer leads to the stored 123, so Find
    // sees what is written through it.
    const auto again = spellings.TryEmplace("w123", -5);
    EXPECT_FALSE(again.added);
    EXPECT_EQ(*again.value, 123);
    *again.value = 7;
    EXPECT_EQ(*spellings.Find("w123"), 7);
    EXPECT_EQ(spellings.Find("w50000"), nullptr);
    EXPECT_EQ(forms.Find("w1"), nullptr);
    EXPECT_TRUE(forms.TryEmplace("w1", 1).added);
    EXPECT_EQ(spellings.Size(), 50000u);
    EXPECT_EQ(forms.Size(), 1u);
}

}  // namespace
}  // namespace lexoscope
