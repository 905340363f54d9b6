/*
 * Turns the text of the options for reading a live site into a FetchRequest. AddSiteOptions
 * registers the options with the parser and binds them to the fields of a SiteOptions; after the
 * parse, Request converts the texts that are not empty, with helpers that check form and range. A
 * bad value becomes a UsageError that names the option, what it needs and what it got.
 */
#include "cli/site_options.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>

#include "cli/option_numbers.h"
#include "cli/options.h"

namespace cli {

// Names the same options as fetchOnly in AddSiteOptions; an option added to one belongs in the
// other.
const char* const kFetchOnlyWithoutUrl =
    "--sitemap, --hosts, --max-pages, --depth, --save, --user-agent, --connections, --delay, "
    "--max-page-size, --timeout and --count-noindex go with --url";

namespace {

// The messages for --delay and --timeout spell out 3600, and the one for --max-page-size 1K and
// 1G, so a changed bound needs its text changed too.
constexpr unsigned long kMaxSeconds = 3600;
constexpr std::size_t kLeastPageSize = std::size_t{1} << 10;
constexpr std::size_t kMostPageSize = std::size_t{1} << 30;

UsageError BadValue(const std::string& option, const std::string& needs, const std::string& text) {
    return UsageError(option + " needs " + needs + ", not \"" + text + "\"");
}

unsigned long NumberOf(const std::string& option, const std::string& text, unsigned long least,
                       unsigned long most) {
    if (const std::optional<unsigned long> number = NumberWithin(text, least, most)) {
        return *number;
    }
    throw BadValue(option, "a number from " + std::to_string(least) + " to " + std::to_string(most),
                   text);
}

// Decimal seconds ("2", "0.25", ".5") to the millisecond, rounded.
std::optional<std::chrono::milliseconds> Milliseconds(const std::string& text, unsigned long most) {
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    // Only the left side of the point may be empty: ".5" passes, while "2.", "." and an empty text
    // do not.
    if ((whole.empty() && fraction.empty()) || (point != std::string::npos && fraction.empty()) ||
        fraction.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const std::optional<unsigned long> seconds =
        whole.empty() ? std::optional<unsigned long>(0) : NumberWithin(whole, 0, most);
    if (!seconds) {
        return std::nullopt;
    }
    // The zeros make sure that there are four digits to cut: three are the milliseconds, the
    // fourth rounds them. "0.0625" gives "0625", so 62 + 1 = 63 ms; "1.9996" gives 999 + 1, which
    // carries to 2000 ms.
    const std::string digits = (fraction + "0000").substr(0, 4);
    const long millis = std::stol(digits.substr(0, 3)) + (digits[3] >= '5' ? 1 : 0);
    const auto total = std::chrono::milliseconds(static_cast<long>(*seconds) * 1000 + millis);
    // Checked again because the fraction can pass the bound that the whole seconds kept: 3600 is
    // taken, 3600.5 is not.
    if (total > std::chrono::seconds(most)) {
        return std::nullopt;
    }
    return total;
}

// Bytes, or kibibytes, mebibytes or gibibytes with K, M or G after them.
std::optional<std::size_t> Bytes(std::string text) {
    unsigned shift = 0;
    if (!text.empty()) {
        switch (text.back()) {
            case 'K':
            case 'k':
                shift = 10;
                break;
            case 'M':
            case 'm':
                shift = 20;
                break;
            case 'G':
            case 'g':
                shift = 30;
                break;
            default:
                break;
        }
    }
    if (shift > 0) {
        text.pop_back();
    }
    // At most nine digits keep the shift within a 64-bit size: a number under 2^30 shifted by 30
    // stays under 2^60. "64K" gives 65536; "2G" can be computed too, but is over kMostPageSize.
    const std::optional<unsigned long> number = NumberWithin(text, 0, 999'999'999);
    if (!number) {
        return std::nullopt;
    }
    const std::size_t bytes = std::size_t{*number} << shift;
    if (bytes < kLeastPageSize || bytes > kMostPageSize) {
        return std::nullopt;
    }
    return bytes;
}

// "a.example,b.example:8080": the host names in lower case, as the fetch
// compares them.
std::vector<std::string> HostList(const std::string& text) {
    std::vector<std::string> hosts;
    std::size_t start = 0;
    for (;;) {
        // The end of the text counts as a last comma. An empty name, as in "a,,b" or "a,", is
        // refused rather than skipped.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::string host = text.substr(start, comma - start);
        const bool fits =
            !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
                return std::isalnum(c) != 0 || std::string_view("-._:[]").find(
                                                   static_cast<char>(c)) != std::string_view::npos;
            });
        if (!fits) {
            throw BadValue("--hosts", "host names separated by commas", text);
        }
        std::transform(host.begin(), host.end(), host.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        hosts.push_back(host);
        if (comma == text.size()) {
            return hosts;
        }
        start = comma + 1;
    }
}

// robots.txt names a crawler by its product token alone (RFC 9309).
bool IsProductToken(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '-' || c == '_';
    });
}

}  // namespace

// The parser keeps references to the fields, and site keeps pointers to options that app owns, so
// both must stay in place until the values have been used.
void AddSiteOptions(CLI::App& app, SiteOptions& site) {
    site.urlGiven = app.add_option("--url", site.url);
    site.fetchOnly = {
        app.add_flag("--sitemap", site.sitemaps),
        app.add_option("--hosts", site.hosts),
        app.add_option("--max-pages", site.maxPages),
        app.add_option("--depth", site.depth),
        app.add_option("--save", site.save),
        app.add_option("--user-agent", site.userAgent),
        app.add_option("--connections", site.connections),
        app.add_option("--delay", site.delay),
        app.add_option("--max-page-size", site.maxPageSize),
        app.add_option("--timeout", site.timeout),
        app.add_flag("--count-noindex", site.countNoindex),
    };
}

// Goes by how often an option was typed, not by its text, so flags and value options are treated
// alike.
bool SiteOptions::AnyFetchOnlyGiven() const {
    return std::any_of(fetchOnly.begin(), fetchOnly.end(),
                       [](const CLI::Option* option) { return option->count() > 0; });
}

lexoscope::fetch::FetchRequest SiteOptions::Request() const {
    // No value option takes an empty value (CheckedValues): one left empty
    // was not given.
    lexoscope::fetch::FetchRequest request;
    request.startUrl = url;
    request.saveFolder = save;
    request.sitemaps = sitemaps;
    request.countNoindex = countNoindex;
    if (!hosts.empty()) {
        request.hosts = HostList(hosts);
    }
    if (!maxPages.empty()) {
        request.maxPages = NumberOf("--max-pages", maxPages, 1, 10'000'000);
    }
    if (!depth.empty()) {
        request.maxDepth = static_cast<int>(NumberOf("--depth", depth, 0, 1000));
    }
    if (!userAgent.empty()) {
        if (!IsProductToken(userAgent)) {
            throw BadValue("--user-agent", "a name of letters, digits, \"-\" and \"_\"", userAgent);
        }
        request.productToken = userAgent;
    }
    if (!connections.empty()) {
        request.connections = static_cast<int>(NumberOf("--connections", connections, 1, 64));
    }
    if (!delay.empty()) {
        request.delay = Milliseconds(delay, kMaxSeconds);
        if (!request.delay) {
            throw BadValue("--delay", "seconds from 0 to 3600", delay);
        }
    }
    if (!maxPageSize.empty()) {
        const std::optional<std::size_t> bytes = Bytes(maxPageSize);
        if (!bytes) {
            throw BadValue("--max-page-size", "a size from 1K to 1G (bytes, or K, M or G after it)",
                           maxPageSize);
        }
        request.maxPageSize = *bytes;
    }
    if (!timeout.empty()) {
        const std::optional<unsigned long> seconds = NumberWithin(timeout, 1, kMaxSeconds);
        if (!seconds) {
            throw BadValue("--timeout", "seconds from 1 to 3600", timeout);
        }
        request.timeout = std::chrono::seconds(static_cast<long>(*seconds));
        // A stall limit longer than the whole time allowed would never apply, so a short --timeout
        // lowers it as well; a long one leaves it as it is.
        request.stallTimeout = std::min(request.stallTimeout, request.timeout);
    }
    return request;
}

}  // namespace cli
