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

// The same for UTF-8 text: the guillemets and the low and left double
// quotation marks are the characters U+00AB, U+00BB, U+201E and U+201C, and
// the reach of the further entity counts characters.
void CleanUtf8FragmentInto(std::string_view text, std::string& out);

}  // namespace lexoscope
