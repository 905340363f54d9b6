#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fetch/url.h"

namespace lexoscope::fetch {

// What a page says to a crawler, read by the HTML5 tokenizer of the Unicode
// reading (script and style content is not markup).
struct PageLinks {
    // The http and https targets of <a href> and <area href>, resolved
    // against <base href> (the first one) or the page's URL, in page order,
    // each once. Empty when the page says nofollow.
    std::vector<Url> links;
    std::string canonical;  // <link rel=canonical href>, resolved; empty: none
    bool noindex = false;   // <meta name=robots|<token> content=...noindex...> or "none"
    bool nofollow = false;  // likewise "nofollow" or "none"
};

// utf8Page is the page decoded to UTF-8; productToken names the crawler for
// <meta name="Lexoscope" content="noindex">.
PageLinks ReadPageLinks(std::string_view utf8Page, const Url& pageUrl,
                        std::string_view productToken);

}  // namespace lexoscope::fetch
