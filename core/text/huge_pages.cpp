#include "core/text/huge_pages.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <new>

namespace lexoscope {

namespace {

std::size_t WholeHugePages(std::size_t bytes) {
    return (bytes + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
}

std::atomic<std::size_t> bytesInUse{0};

}  // namespace

void* AllocateHuge(std::size_t bytes) {
    const std::size_t size = WholeHugePages(bytes);
    // A huge page must start on a 2 MiB boundary: map one more and give back
    // what lies outside the aligned part.
    void* mapped = mmap(nullptr, size + kHugePageSize, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = WholeHugePages(start);
    if (aligned > start) {
        munmap(mapped, aligned - start);
    }
    const std::uintptr_t end = start + size + kHugePageSize;
    if (end > aligned + size) {
        munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    }
    auto* block = reinterpret_cast<void*>(aligned);
    // Only advice: without huge pages the block still works, in small pages.
    madvise(block, size, MADV_HUGEPAGE);
    bytesInUse.fetch_add(size, std::memory_order_relaxed);
    return block;
}

void FreeHuge(void* block, std::size_t bytes) noexcept {
    munmap(block, WholeHugePages(bytes));
    bytesInUse.fetch_sub(WholeHugePages(bytes), std::memory_order_relaxed);
}

std::size_t HugeBytesInUse() noexcept {
    return bytesInUse.load(std::memory_order_relaxed);
}

}  // namespace lexoscope
