#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace lexoscope {

// Bytes that stay where they are until the object goes: views into them stay
// valid while more is added, and bytes once added never change, so other
// threads may read what was handed to them.
class TextArena {
  public:
    std::string_view Add(std::string_view text) {
        if (kBlockSize - used_ < text.size()) {
            // A text longer than a block gets a block of its own.
            blocks_.push_back(std::make_unique<char[]>(std::max(kBlockSize, text.size())));
            used_ = 0;
        }
        char* at = blocks_.back().get() + used_;
        std::memcpy(at, text.data(), text.size());
        used_ += text.size();
        return {at, text.size()};
    }

  private:
    static constexpr std::size_t kBlockSize = std::size_t{64} << 10;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = kBlockSize;  // of the last block
};

}  // namespace lexoscope
