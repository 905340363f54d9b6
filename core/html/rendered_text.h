#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

#include "core/html/page_field.h"

namespace lexoscope::html {

// One block of a page's text as a browser shows it: the text of one block
// element (a paragraph, a heading, a list item, a table cell...), of one line
// of preformatted text, or one of the texts a page keeps beside its body (its
// title, description, keywords and image alternative texts).
struct TextBlock {
    // Where a page line starts within the text: its byte and its number.
    struct LineStart {
        std::size_t at;
        std::size_t line;
    };
    std::string_view text;  // UTF-8, its white space collapsed to single spaces
    PageField field = PageField::Body;
    std::size_t line = 1;  // the page line where the text starts, from 1
    // The lines after the first that the text goes on to, in order.
    std::span<const LineStart> nextLines;

    // The page line of the text's byte at.
    std::size_t LineAt(std::size_t at) const {
        std::size_t found = line;
        for (const LineStart& start : nextLines) {
            if (start.at > at) {
                break;
            }
            found = start.line;
        }
        return found;
    }
};

// A block holds at most this many characters: a longer one is cut at a space
// before the limit, so that no word is lost to the words' read limit.
inline constexpr std::size_t kMaxBlockCharacters = 4096;

// Reads a UTF-8 page with the HTML5 tokenizer and the parts of the tree
// construction that decide what shows, and hands over its text blocks in
// page order:
//  - left out: comments, script, style, template, noscript (as with
//    scripting on), iframe, and every element with the hidden attribute or an
//    inline style of display:none or visibility:hidden, with its content;
//    the content of a closed <details> but its summary, of a closed
//    <dialog>, and of SVG but its text;
//  - kept: the first <title>, the first <meta name="description">, with
//    keywords the first <meta name="keywords">, the alternative texts of
//    images, and the text of textarea elements;
//  - inline elements join the text around them; block elements and <br>
//    break it.
// Nesting deeper than the browsers' own limit costs no more than a flat page.
void ForEachTextBlock(std::string_view page, bool keywords,
                      const std::function<void(const TextBlock&)>& onBlock);

}  // namespace lexoscope::html
