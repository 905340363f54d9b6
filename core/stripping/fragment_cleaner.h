#pragma once

#include <string>
#include <string_view>

namespace lexoscope {

// Trims a candidate, drops it when it looks like markup or a link, turns a
// fixed set of entities and punctuation into blanks, removes one further
// entity and collapses runs of blanks. May return the empty text.
std::string CleanFragment(std::string_view text);

// The same, appended to out (reusing its storage).
void CleanFragmentInto(std::string_view text, std::string& out);

}  // namespace lexoscope
