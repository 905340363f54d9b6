#include "core/text/huge_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/text/text_arena.h"

namespace lexoscope {
namespace {

TEST(HugePageAllocatorTest, KeepsWhatAGrowingVectorHolds) {
    // From a few bytes (the heap) past several huge pages (mapped).
    std::vector<std::uint64_t, HugePageAllocator<std::uint64_t>> values;
    constexpr std::uint64_t kCount = 3 * kHugePageSize / sizeof(std::uint64_t) + 7;
    for (std::uint64_t i = 0; i < kCount; ++i) {
        values.push_back(i * 2654435761u);
    }
    for (std::uint64_t i = 0; i < kCount; i += 4099) {
        ASSERT_EQ(values[i], i * 2654435761u) << i;
    }
    EXPECT_EQ(values.back(), (kCount - 1) * 2654435761u);
    // A huge page can only back a block that starts on its boundary.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values.data()) % kHugePageSize, 0u);
}

struct ArenaCase {
    std::string name;
    std::size_t blockSize;  // 0: the default
};

class TextArenaTest : public ::testing::TestWithParam<ArenaCase> {};

TEST_P(TextArenaTest, ViewsStayValidAsItGrowsAndMoves) {
    TextArena arena = GetParam().blockSize == 0 ? TextArena() : TextArena(GetParam().blockSize);
    std::vector<std::string> texts;
    std::vector<std::string_view> views;
    const std::string longer(3 * kHugePageSize + 5, 'x');  // more than any block
    // More than a heap block, less than a huge page: a block of exactly its
    // size, which the texts after it must not be written past.
    const std::string longish(100000, 'y');
    for (int i = 0; i < 200000; ++i) {
        texts.push_back(i == 1000 ? longer : i == 2000 ? longish : "text " + std::to_string(i));
        views.push_back(arena.Add(texts.back()));
    }
    views.push_back(arena.Add(""));
    texts.emplace_back();
    const TextArena moved = std::move(arena);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(views[i], texts[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, TextArenaTest,
                         ::testing::Values(ArenaCase{"SmallBlocksFromTheHeap", 0},
                                           ArenaCase{"HugePageBlocks", kHugePageSize}),
                         [](const ::testing::TestParamInfo<ArenaCase>& param) {
                             return param.param.name;
                         });

}  // namespace
}  // namespace lexoscope
