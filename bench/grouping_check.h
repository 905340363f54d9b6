#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Runs outside the benchmark loop: the reference is too slow to be repeated
// at the sizes that matter, and a disagreement must name its input.
namespace lexoscope::bench {

// Times the product's and the reference's grouping of one generated list and
// compares their tables. Returns false when the tables differ. Without the
// reference, times the product alone (for sizes the reference cannot reach).
bool CompareGrouping(std::uint64_t seed, std::size_t size, double longWordShare,
                     bool withReference = true);

// The same on size distinct random words of length letters a to z.
bool CompareRandomGrouping(std::uint64_t seed, std::size_t size, std::size_t length,
                           bool withReference = true);

// The same on the words of a file, one a line (8-bit bytes as they stand).
bool CompareGroupingOfFile(const std::string& path, bool withReference = true);

// A checked-files run over the pages of a folder and its subfolders (mask
// "html"), its table compared with the reference's grouping of the same
// run's word list.
bool ComparePages(const std::string& folder);

// Compares product and reference (grouping and ignore list) on count small
// lists of seeds 1 to count, each of its own size and vocabulary. Returns
// false when any of them differ; each difference is printed with its seed.
bool SweepSeeds(std::size_t count);

}  // namespace lexoscope::bench
