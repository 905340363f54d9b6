#pragma once

#include <string>
#include <vector>

#include "core/buffers.h"

namespace lexoscope {

// Walks the 8-bit lines of one page and appends every cleaned text fragment
// of at least two characters to the fragment buffer, in the order found.
void RemoveTags(const std::vector<std::string>& lines, bool keywords, Page2List& fragments);

// The same on the page buffer: reads all its lines through the 8-bit view
// first, so "Line too long" arises before anything is appended.
void RemoveTags(const Page1List& page, bool keywords, Page2List& fragments);

}  // namespace lexoscope
