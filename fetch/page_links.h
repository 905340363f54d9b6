#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

// Links resolved already, by the base they were resolved against and the
// href as written: the pages of one folder share most of their links, and
// resolving one through the URL parser costs more than reading its page's
// markup. Holds at most kMaxEntries; then it starts again.
class LinkCache {
  public:
    // What ParseUrl(href, &base) gives; baseKey names the base as far as it
    // counts for href (see ReadPageLinks).
    std::optional<Url> Resolve(std::string_view href, const Url& base, std::string_view baseKey);
    static constexpr std::size_t kMaxEntries = 200000;

  private:
    std::unordered_map<std::string, std::optional<Url>> resolved_;
    std::string key_;
};

// utf8Page is the page decoded to UTF-8; productToken names the crawler for
// <meta name="Lexoscope" content="noindex">. The cache, when given, is
// asked before the URL parser.
PageLinks ReadPageLinks(std::string_view utf8Page, const Url& pageUrl,
                        std::string_view productToken, LinkCache* cache = nullptr);

}  // namespace lexoscope::fetch
