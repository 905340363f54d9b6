#pragma once

#include <absl/container/flat_hash_map.h>
#include <absl/container/flat_hash_set.h>

#include <cstddef>
#include <memory>
#include <utility>

#include "core/text/huge_pages.h"

// abseil's tables are not safe against an allocation that throws while they
// grow: they take the new capacity before they allocate for it, so when
// memory runs out there, a table is left with its old slots and the new
// capacity, and destroying it reads past its slots and frees what is no
// pointer (a crash, or a corrupted heap). The tables here allocate the block
// of a growth before the operation that grows: when that fails, the table is
// as it was; the operation then takes the block from its allocator, which no
// longer fails.
//
// Their blocks of 2 MiB or more come in huge pages (see huge_pages.h): the
// tables that grow with a run's vocabulary are rebuilt in fresh memory at
// every growth, and in small pages the first touch of each page costs a
// fault.
namespace lexoscope {

namespace table_growth {

// The block allocated for the growth about to happen on this thread.
struct Spare {
    void* block = nullptr;
    std::size_t bytes = 0;
};
inline thread_local Spare spare;

// The spare block when it has exactly this size, else nullptr.
inline void* Take(std::size_t bytes) noexcept {
    if (spare.block == nullptr || spare.bytes != bytes) {
        return nullptr;
    }
    void* block = spare.block;
    spare = {};
    return block;
}

}  // namespace table_growth

// Base's blocks, except that a table's growth gets the block made ready for
// it. Base is stateless.
template <typename T, typename Base = std::allocator<T>>
class GrowthAllocator {
  public:
    using value_type = T;
    template <typename U>
    struct rebind {
        using other =
            GrowthAllocator<U, typename std::allocator_traits<Base>::template rebind_alloc<U>>;
    };

    GrowthAllocator() = default;
    template <typename U, typename B>
    GrowthAllocator(const GrowthAllocator<U, B>&) noexcept {}

    T* allocate(std::size_t n) {
        if (void* block = table_growth::Take(n * sizeof(T))) {
            return static_cast<T*>(block);
        }
        return Base().allocate(n);
    }
    void deallocate(T* block, std::size_t n) noexcept { Base().deallocate(block, n); }

    template <typename U, typename B>
    bool operator==(const GrowthAllocator<U, B>&) const noexcept {
        return true;
    }
};

// An abseil table (with a GrowthAllocator) whose growing operations allocate
// first. Only the ones used here: one element at a time, and reserve.
template <typename Table>
class GrowthSafe : public Table {
  public:
    using Table::Table;
    GrowthSafe() = default;
    // A copy grows as it fills: build one element by element instead.
    GrowthSafe(const GrowthSafe&) = delete;
    GrowthSafe& operator=(const GrowthSafe&) = delete;
    GrowthSafe(GrowthSafe&&) noexcept = default;
    GrowthSafe& operator=(GrowthSafe&&) noexcept = default;
    ~GrowthSafe() = default;

    template <typename... Args>
    auto try_emplace(Args&&... args) {
        const Room room(*this, GrowthForOneMore());
        return Table::try_emplace(std::forward<Args>(args)...);
    }
    template <typename... Args>
    auto emplace(Args&&... args) {
        const Room room(*this, GrowthForOneMore());
        return Table::emplace(std::forward<Args>(args)...);
    }
    template <typename Value>
    auto insert(Value&& value) {
        const Room room(*this, GrowthForOneMore());
        return Table::insert(std::forward<Value>(value));
    }
    // A construct that throws leaves its slot taken but unmade: only for
    // slots with nothing to destroy, in a table the run then drops.
    template <typename Key, typename Construct>
    auto lazy_emplace(const Key& key, Construct&& construct) {
        const Room room(*this, GrowthForOneMore());
        return Table::lazy_emplace(key, std::forward<Construct>(construct));
    }
    template <typename Key>
    auto& operator[](Key&& key) {
        const Room room(*this, GrowthForOneMore());
        return Table::operator[](std::forward<Key>(key));
    }
    void reserve(std::size_t count) {
        namespace internal = absl::container_internal;
        const std::size_t capacity = this->capacity();
        const std::size_t growth = capacity == 0 ? 0 : internal::CapacityToGrowth(capacity);
        const Room room(*this, count > growth ? internal::NormalizeCapacity(
                                                    internal::GrowthToLowerboundCapacity(count))
                                              : 0);
        Table::reserve(count);
    }

  private:
    using Slot = typename Table::slot_type;

    // The capacity the table grows to when one more element goes in, or 0.
    // These tables never erase, so no deleted slot takes room.
    std::size_t GrowthForOneMore() const {
        const std::size_t capacity = this->capacity();
        if (capacity == 0) {
            return 1;
        }
        return this->size() >= absl::container_internal::CapacityToGrowth(capacity)
                   ? capacity * 2 + 1
                   : 0;
    }

    // Allocates the block of the new capacity, if any, for the operation in
    // its scope, and frees it when the operation did not take it.
    class Room {
      public:
        Room(Table& table, std::size_t newCapacity) : table_(table) {
            if (newCapacity == 0) {
                return;
            }
            bytes_ = absl::container_internal::AllocSize(newCapacity, sizeof(Slot), alignof(Slot));
            auto allocator = table_.get_allocator();
            void* block = absl::container_internal::Allocate<alignof(Slot)>(&allocator, bytes_);
            // abseil asks for whole units of the alignment.
            table_growth::spare = {block,
                                   (bytes_ + alignof(Slot) - 1) / alignof(Slot) * alignof(Slot)};
        }
        ~Room() {
            if (table_growth::spare.block != nullptr) {
                auto allocator = table_.get_allocator();
                absl::container_internal::Deallocate<alignof(Slot)>(
                    &allocator, table_growth::spare.block, bytes_);
                table_growth::spare = {};
            }
        }
        Room(const Room&) = delete;
        Room& operator=(const Room&) = delete;

      private:
        Table& table_;
        std::size_t bytes_ = 0;
    };
};

template <typename Key, typename Value,
          typename Hash = absl::container_internal::hash_default_hash<Key>,
          typename Equal = absl::container_internal::hash_default_eq<Key>,
          typename Base = HugePageAllocator<std::pair<const Key, Value>>>
using SafeHashMap =
    GrowthSafe<absl::flat_hash_map<Key, Value, Hash, Equal,
                                   GrowthAllocator<std::pair<const Key, Value>, Base>>>;

template <typename Key, typename Hash = absl::container_internal::hash_default_hash<Key>,
          typename Equal = absl::container_internal::hash_default_eq<Key>>
using SafeHashSet =
    GrowthSafe<absl::flat_hash_set<Key, Hash, Equal, GrowthAllocator<Key, HugePageAllocator<Key>>>>;

}  // namespace lexoscope
