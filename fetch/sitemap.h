#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lexoscope::fetch {

// What a sitemap lists: pages (<urlset>) or further sitemaps
// (<sitemapindex>), each <loc> as written, trimmed. A gzipped sitemap is
// unpacked first, never past maxSize bytes; a plain-text sitemap (one URL a
// line) is read too. Malformed XML gives what was read before the fault.
struct SitemapEntries {
    std::vector<std::string> pages;
    std::vector<std::string> sitemaps;
};

SitemapEntries ReadSitemap(std::string_view bytes, std::size_t maxSize);

}  // namespace lexoscope::fetch
