#pragma once

#include <cstdint>
#include <string_view>

namespace lexoscope::html {

// What an element's style attribute says of how it shows.
struct InlineStyle {
    enum class Display : std::uint8_t { Unset, None, Block, Inline };
    enum class Visibility : std::uint8_t { Unset, Visible, Hidden };
    Display display = Display::Unset;
    Visibility visibility = Visibility::Unset;
    bool contentHidden = false;  // content-visibility:hidden: the content is skipped
};

// The declarations of a style attribute, property names and values with
// ASCII letters folded, "!important" ignored, the last of each property
// winning. A display the reader has no use for (contents, an unknown value)
// is Unset: the element's own.
InlineStyle StyleOf(std::string_view style);

}  // namespace lexoscope::html
