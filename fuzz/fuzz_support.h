#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "testing/temp_dir.h"

namespace lexoscope::fuzz {

// An ignore list path that names no file: the run leaves no word out.
inline constexpr const char* kNoIgnoreList = "/nonexistent/IgnoreList.txt";

// An invariant a target holds: its failure is a crash libFuzzer keeps.
inline void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A file of this process under the temporary folder, rewritten with bytes.
inline const std::string& ScratchFile(std::string_view bytes, const char* name = "page.htm") {
    static const testing::TempDir folder("lexoscope-fuzz");
    static std::string path;
    path = folder.Path() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Cuts the input in two at the first NUL byte (all of it goes first when there is none).
inline std::pair<std::string_view, std::string_view> SplitAtNul(std::string_view text) {
    const std::size_t nul = text.find('\0');
    if (nul == std::string_view::npos) {
        return {text, {}};
    }
    return {text.substr(0, nul), text.substr(nul + 1)};
}

}  // namespace lexoscope::fuzz
