#include "core/text/growth_safe_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <ostream>
#include <string>

namespace lexoscope {
namespace {

// Allocations the table may still make before one fails; -1: none fails.
int allocationsLeft = -1;

template <typename T>
struct FailingAllocator {
    using value_type = T;
    FailingAllocator() = default;
    template <typename U>
    FailingAllocator(const FailingAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (allocationsLeft == 0) {
            throw std::bad_alloc();
        }
        if (allocationsLeft > 0) {
            --allocationsLeft;
        }
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* block, std::size_t n) noexcept { std::allocator<T>().deallocate(block, n); }
    template <typename U>
    bool operator==(const FailingAllocator<U>&) const noexcept {
        return true;
    }
};

using Table =
    SafeHashMap<std::string, int, absl::container_internal::hash_default_hash<std::string>,
                absl::container_internal::hash_default_eq<std::string>,
                FailingAllocator<std::pair<const std::string, int>>>;

// Long enough that the keys live on the heap, as a failed slot would free them.
std::string Key(int i) {
    return "a key longer than the short-string buffer " + std::to_string(i);
}

struct GrowthCase {
    std::string name;
    // Adds key i to the table.
    std::function<void(Table&, int)> add;
    friend void PrintTo(const GrowthCase& test, std::ostream* out) { *out << test.name; }
};

class GrowthSafeTableTest : public ::testing::TestWithParam<GrowthCase> {
  protected:
    void TearDown() override { allocationsLeft = -1; }
};

// Every add is tried first with no memory left for the table: an add that
// must grow fails and leaves the table whole, one that need not succeeds.
// Then the growth takes the one block it allocated first, and no other.
TEST_P(GrowthSafeTableTest, AGrowthThatFailsLeavesTheTableWhole) {
    Table table;
    int failures = 0;
    for (int i = 0; i < 3000; ++i) {
        allocationsLeft = 0;
        try {
            GetParam().add(table, i);
        } catch (const std::bad_alloc&) {
            ++failures;
            allocationsLeft = -1;
            ASSERT_EQ(table.size(), static_cast<std::size_t>(i));
            for (int j = 0; j < i; ++j) {
                ASSERT_EQ(table.at(Key(j)), j) << j;
            }
            // Room for the one block the growth takes, made before it.
            allocationsLeft = 1;
            ASSERT_NO_THROW(GetParam().add(table, i)) << i;
        }
        allocationsLeft = -1;
    }
    EXPECT_GT(failures, 8);  // every growth, from the first slot on
    EXPECT_EQ(table.size(), 3000u);
    EXPECT_EQ(table.at(Key(2999)), 2999);
}

TEST_F(GrowthSafeTableTest, AReserveThatFailsLeavesTheTableWhole) {
    Table table;
    for (int i = 0; i < 100; ++i) {
        table.try_emplace(Key(i), i);
    }
    allocationsLeft = 0;
    EXPECT_THROW(table.reserve(10000), std::bad_alloc);
    allocationsLeft = -1;
    EXPECT_EQ(table.size(), 100u);
    EXPECT_EQ(table.at(Key(99)), 99);
    table.reserve(10000);
    EXPECT_GE(table.capacity(), 10000u);
}

INSTANTIATE_TEST_SUITE_P(
    Adds, GrowthSafeTableTest,
    ::testing::Values(GrowthCase{"TryEmplace",
                                 [](Table& table, int i) { table.try_emplace(Key(i), i); }},
                      GrowthCase{"Emplace", [](Table& table, int i) { table.emplace(Key(i), i); }},
                      GrowthCase{"Insert",
                                 [](Table& table, int i) {
                                     table.insert(std::pair<const std::string, int>(Key(i), i));
                                 }},
                      GrowthCase{"Subscript", [](Table& table, int i) { table[Key(i)] = i; }}),
    [](const ::testing::TestParamInfo<GrowthCase>& param) { return param.param.name; });

}  // namespace
}  // namespace lexoscope
