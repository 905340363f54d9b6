/*
 * Reads a style attribute one declaration at a time and keeps what display, visibility and
 * content-visibility say; other properties are passed over. StyleOf splits, folds and trims the
 * text, and DisplayOf sorts the display values into the few cases the reader tells apart.
 */
#include "core/html/inline_style.h"

#include <algorithm>
#include <string>

#include "core/html/ascii.h"

namespace lexoscope::html {

namespace {

InlineStyle::Display DisplayOf(std::string_view value) {
    using Display = InlineStyle::Display;
    if (value == "none") {
        return Display::None;
    }
    if (value.starts_with("inline") || value == "ruby") {
        return Display::Inline;  // inline, inline-block, inline-flex...
    }
    // The prefix takes in the parts of a table too, so "table-cell" and "table-row" count as
    // blocks.
    if (value == "block" || value == "flex" || value == "grid" || value == "list-item" ||
        value == "flow-root" || value.starts_with("table")) {
        return Display::Block;
    }
    return Display::Unset;  // contents, unknown values: the element's own
}

}  // namespace

InlineStyle StyleOf(std::string_view style) {
    InlineStyle result;
    while (!style.empty()) {
        const std::size_t end = std::min(style.find(';'), style.size());
        const std::string_view declaration = style.substr(0, end);
        // Without a semicolon, end is the size of the rest. For "a:b" that is 3, and the second
        // min removes 3 characters rather than 4, which would run past the view.
        style.remove_prefix(std::min(end + 1, style.size()));
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::string property = AsciiLower(TrimAsciiSpace(declaration.substr(0, colon)));
        std::string value = AsciiLower(TrimAsciiSpace(declaration.substr(colon + 1)));
        // "none !important" is cut to "none", or the exact comparisons below would miss it.
        if (const std::size_t bang = value.find('!'); bang != std::string::npos) {
            value = std::string(TrimAsciiSpace(std::string_view(value).substr(0, bang)));
        }
        if (property == "display") {
            result.display = DisplayOf(value);
        } else if (property == "visibility") {
            result.visibility = value == "hidden" || value == "collapse"
                                    ? InlineStyle::Visibility::Hidden
                                : value == "visible" ? InlineStyle::Visibility::Visible
                                                     : InlineStyle::Visibility::Unset;
        } else if (property == "content-visibility") {
            result.contentHidden = value == "hidden";
        }
    }
    return result;
}

}  // namespace lexoscope::html
