#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/text/huge_pages.h"

namespace lexoscope {

// Bytes that stay where they are until the object goes: views into them stay
// valid while more is added, and bytes once added never change, so other
// threads may read what was handed to them.
class TextArena {
  public:
    TextArena() = default;
    // An arena that grows large takes blocks of a huge page (see huge_pages.h).
    explicit TextArena(std::size_t blockSize) : blockSize_(blockSize), used_(blockSize) {}
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;
    TextArena(TextArena&& other) noexcept
        : blockSize_(other.blockSize_), blocks_(std::move(other.blocks_)), used_(other.used_) {
        other.blocks_.clear();
        other.used_ = other.blockSize_;
    }
    TextArena& operator=(TextArena&& other) noexcept {
        if (this != &other) {
            Release();
            blockSize_ = other.blockSize_;
            blocks_ = std::move(other.blocks_);
            used_ = other.used_;
            other.blocks_.clear();
            other.used_ = other.blockSize_;
        }
        return *this;
    }
    ~TextArena() { Release(); }

    std::string_view Add(std::string_view text) {
        // A block of its own may be longer than blockSize_: what is left is
        // measured against the block's own size.
        if (blocks_.empty() || blocks_.back().size - used_ < text.size()) {
            // A text longer than a block gets a block of its own.
            const std::size_t size = std::max(blockSize_, text.size());
            // Room for the block's entry first: once allocated, it is kept.
            if (blocks_.size() == blocks_.capacity()) {
                blocks_.reserve(blocks_.size() * 2 + 1);
            }
            blocks_.push_back({static_cast<char*>(Allocate(size)), size});
            used_ = 0;
        }
        char* at = blocks_.back().data + used_;
        std::memcpy(at, text.data(), text.size());
        used_ += text.size();
        return {at, text.size()};
    }

  private:
    struct Block {
        char* data;
        std::size_t size;
    };

    static void* Allocate(std::size_t size) {
        return size >= kHugePageSize ? AllocateHuge(size) : ::operator new(size);
    }
    void Release() noexcept {
        for (const Block& block : blocks_) {
            if (block.size >= kHugePageSize) {
                FreeHuge(block.data, block.size);
            } else {
                ::operator delete(block.data);
            }
        }
        blocks_.clear();
    }

    std::size_t blockSize_ = std::size_t{64} << 10;
    std::vector<Block> blocks_;
    std::size_t used_ = blockSize_;  // of the last block
};

}  // namespace lexoscope
