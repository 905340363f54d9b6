// Sitemaps: any bytes (gzipped or not, XML or plain text) give at most the
// protocol's 50,000 entries, each trimmed, not empty and of a URL's size.
#include <string>

#include "fetch/sitemap.h"
#include "fetch/url.h"
#include "fuzz/fuzz_support.h"

namespace {

using lexoscope::fuzz::Check;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

void CheckEntries(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        Check(!entry.empty() && entry.size() <= lexoscope::fetch::kMaxUrlSize);
        Check(!IsSpace(entry.front()) && !IsSpace(entry.back()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto entries =
        lexoscope::fetch::ReadSitemap(lexoscope::fuzz::AsText(data, size), std::size_t{1} << 20);
    Check(entries.pages.size() + entries.sitemaps.size() <= 50000);
    CheckEntries(entries.pages);
    CheckEntries(entries.sitemaps);
    return 0;
}
