#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/codepage.h"
#include "testing/temp_dir.h"
#include "testing/test_support.h"

// Inputs shared by the benchmarks, generated once per process and kept.
namespace lexoscope::bench {

// The seed of every generated input, so that a figure or a disagreement can
// be reproduced.
inline constexpr std::uint64_t kSeed = 1;

using testing::Cp1251;

// count words of the corpus of seed kSeed; longWordShare of them are long
// fragments without a space.
const std::vector<std::string>& WordsOf(std::size_t count, double longWordShare = 0.0);

// The same list for any seed, not kept.
std::vector<std::string> MakeWords(std::uint64_t seed, std::size_t count, double longWordShare);

// The row texts of the product's and the reference's grouping of words.
std::vector<std::string> ProductTable(const std::vector<std::string>& words);
std::vector<std::string> ReferenceTable(const std::vector<std::string>& words);

// The start of the names of the benchmarks' scratch folders.
inline constexpr const char* kScratchPrefix = "lexoscope-bench";
using testing::TempDir;

}  // namespace lexoscope::bench
