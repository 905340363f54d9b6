#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/html/main_content.h"
#include "core/html/rendered_text.h"
#include "core/reading/buffers.h"
#include "core/stripping/page_fields.h"

namespace lexoscope {

// Walks the 8-bit lines of one page and appends every cleaned text fragment
// of at least two characters to the fragment buffer, in the order found.
void RemoveTags(const std::vector<std::string>& lines, bool keywords, FragmentList& fragments);

// The same on the page buffer: reads all its lines through the 8-bit view
// first, so "Line too long" arises before anything is appended.
//
// The walks on the page buffer read what choice asks for: the Unicode
// reading may keep only the page's main content, the code-page reading
// always reads the whole page. Each returns false when the main content was
// asked for and none was found (the whole text was then handed over).
bool RemoveTags(const PageLines& page, const html::TextChoice& choice, FragmentList& fragments);

// The walk of RemoveTags on the page buffer, each fragment handed over as it
// is found instead of being kept (whole: the 4,096 read-back limit is the
// fragment buffer's). Throws "Line too long" before the first one.
bool ForEachFragment(const PageLines& page, const html::TextChoice& choice,
                     const std::function<void(std::string_view)>& onFragment);

// The same walk, each fragment handed over with the 1-based number of the
// page line it was cut from (after a skip, the line where the skip stopped).
// In the Unicode reading a fragment may go on over several lines: the block
// tells the line of each of its bytes.
bool ForEachNumberedFragment(const PageLines& page, const html::TextChoice& choice,
                             const std::function<void(const html::TextBlock&)>& onFragment);

// RemoveTags on the page buffer that also appends to fields the field each
// fragment stood in, one per fragment appended.
bool RemoveTags(const PageLines& page, const html::TextChoice& choice, FragmentList& fragments,
                std::vector<PageField>& fields);

// ForEachFragment, each fragment handed over with its field.
bool ForEachFragmentWithField(const PageLines& page, const html::TextChoice& choice,
                              const std::function<void(std::string_view, PageField)>& onFragment);

}  // namespace lexoscope
