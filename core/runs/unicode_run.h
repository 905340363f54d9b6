#pragma once

#include <string>
#include <vector>

#include "core/reading/buffers.h"
#include "core/runs/runs.h"

namespace lexoscope {

// The single-file run of the Unicode reading: the page decoded as
// DecodePage decides, held as UTF-8 lines of any length, stripped, split and
// grouped over characters. Expects what RunSingleFile expects.
void RunUnicodeSingleFile(const std::string& path, const RunSettings& settings, Buffers& buffers);

// The word list of the Unicode reading (split, ignore list, character edits)
// over UTF-8 fragments: BuildWordList's counterpart.
std::vector<std::string> BuildUnicodeWordList(const CodePage& codePage,
                                              const std::vector<std::string>& fragments,
                                              const std::string& ignoreListPath);

}  // namespace lexoscope
