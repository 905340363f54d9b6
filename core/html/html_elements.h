#pragma once

#include <cstdint>
#include <string_view>

#include "core/html/html_tokenizer.h"

namespace lexoscope::html {

// What the reader needs to know of an HTML element, by its name.
struct ElementInfo {
    enum Flag : std::uint32_t {
        kBlock = 1u << 0,        // breaks the text before and after it
        kVoid = 1u << 1,         // has no content and no end tag
        kNotRendered = 1u << 2,  // its content never shows
        kPreformatted = 1u << 3,
        kHeading = 1u << 4,
        kSpecial = 1u << 5,          // stops the search for an end tag's element
        kClosesParagraph = 1u << 6,  // its start tag closes an open <p>
        kScopeBoundary = 1u << 7,    // an open <p> or cell is not looked for beyond it
        kFormatting = 1u << 8,       // closing it leaves the elements inside open
        kLeavesForeign = 1u << 9,    // its start tag ends SVG or MathML content
    };
    std::uint32_t flags = 0;
    Tokenizer::Content content = Tokenizer::Content::Data;

    bool Is(Flag flag) const { return (flags & flag) != 0; }
};

// The element of that lower-case name in the HTML namespace; an unknown
// (or custom) element is an inline one.
ElementInfo HtmlElement(std::string_view name);

}  // namespace lexoscope::html
