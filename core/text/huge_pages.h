#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Memory for the tables that grow all through a run. Such a table is written
// all over as it fills and copied whole when it grows, and with 4 KiB pages
// the kernel's first-touch faults cost as much as the lookups themselves. A
// block of 2 MiB or more is therefore asked for in transparent huge pages,
// where the kernel offers them (Linux's "madvise" mode, Debian's default):
// one fault where there were 512. Smaller blocks come from the heap.
namespace lexoscope {

inline constexpr std::size_t kHugePageSize = std::size_t{2} << 20;

// Throws std::bad_alloc. bytes is rounded up to whole huge pages.
void* AllocateHuge(std::size_t bytes);
// bytes as given to AllocateHuge.
void FreeHuge(void* block, std::size_t bytes) noexcept;
// What the blocks in use take, whole huge pages counted: memory that the
// heap's own figures leave out.
std::size_t HugeBytesInUse() noexcept;

// For containers: blocks of a huge page or more in huge pages, the rest from
// the standard allocator.
template <typename T>
class HugePageAllocator {
  public:
    using value_type = T;

    HugePageAllocator() = default;
    template <typename U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n * sizeof(T) < kHugePageSize) {
            return std::allocator<T>().allocate(n);
        }
        return static_cast<T*>(AllocateHuge(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept {
        if (n * sizeof(T) < kHugePageSize) {
            std::allocator<T>().deallocate(block, n);
        } else {
            FreeHuge(block, n * sizeof(T));
        }
    }

    template <typename U>
    bool operator==(const HugePageAllocator<U>&) const noexcept {
        return true;
    }
};

// A vector that grows with a run's vocabulary.
template <typename T>
using HugeVector = std::vector<T, HugePageAllocator<T>>;

}  // namespace lexoscope
