#pragma once

#include <functional>
#include <string_view>

#include "core/html/rendered_text.h"

namespace lexoscope::html {

// What of a page's text a run reads.
struct TextChoice {
    bool keywords = false;     // the keywords meta's text too
    bool mainContent = false;  // only the page's main content and its title
};

// Reads the page as ForEachTextBlock does and hands over, in page order, the
// blocks of its main content: the article, post or document body with its
// headings, lists, tables and captions, and the page's title. Navigation,
// headers and footers, sidebars, comments, forms, notices, share and related
// blocks, link lists and bylines are left out. Returns false when the page
// shows no main content: then every block was handed over.
bool ForEachMainContentBlock(std::string_view page, bool keywords,
                             const std::function<void(const TextBlock&)>& onBlock);

// ForEachTextBlock or ForEachMainContentBlock, as choice asks. Returns false
// when the main content was asked for and none was found.
bool ForEachChosenBlock(std::string_view page, const TextChoice& choice,
                        const std::function<void(const TextBlock&)>& onBlock);

}  // namespace lexoscope::html
