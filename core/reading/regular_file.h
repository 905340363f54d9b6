#pragma once

#include <cstddef>
#include <string>

namespace lexoscope {

// The largest settings or word-list file read whole.
inline constexpr std::size_t kMaxRegularFileSize = std::size_t{64} << 20;

// Reads a whole regular file (after links) of at most limit bytes. A FIFO, a
// device or a folder is refused before anything is read from it, so neither
// a writer that never comes nor an endless device can hold the caller.
// Throws Error("Cannot open file \"<full path>\". <reason>").
std::string ReadRegularFile(const std::string& path, std::size_t limit = kMaxRegularFileSize);

}  // namespace lexoscope
