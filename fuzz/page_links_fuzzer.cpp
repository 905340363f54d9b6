// A page's links: any page against any page URL gives each link once, in the
// form that reading it again keeps, none when the page says nofollow, and a
// canonical URL in that form too. The input is the page, a NUL, then its URL.
#include <string>
#include <unordered_set>

#include "fetch/page_links.h"
#include "fuzz/fuzz_support.h"

namespace {

using lexoscope::fuzz::Check;

void CheckFixedPoint(const std::string& text) {
    const auto again = lexoscope::fetch::ParseUrl(text);
    Check(again.has_value() && again->Text() == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [page, url] = lexoscope::fuzz::SplitAtNul(lexoscope::fuzz::AsText(data, size));
    auto pageUrl = lexoscope::fetch::ParseUrl(url);
    if (!pageUrl) {
        pageUrl = lexoscope::fetch::ParseUrl("http://example.com/dir/page.html");
    }
    CheckFixedPoint(pageUrl->Text());
    const auto found = lexoscope::fetch::ReadPageLinks(page, *pageUrl, "Lexoscope");
    Check(!found.nofollow || found.links.empty());
    std::unordered_set<std::string> seen;
    for (const auto& link : found.links) {
        const std::string text = link.Text();
        Check(seen.insert(text).second);
        Check(link.scheme == "http" || link.scheme == "https");
        CheckFixedPoint(text);
    }
    if (!found.canonical.empty()) {
        CheckFixedPoint(found.canonical);
    }
    return 0;
}
