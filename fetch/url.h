#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lexoscope::fetch {

// An http or https URL in the one form the fetcher compares and stores:
// scheme and host in lower case, no default port, no fragment, dot segments
// resolved, an empty path made "/", percent-escapes in upper case and the
// unreserved characters they stand for unescaped. Two links to one page
// become the same string.
struct Url {
    std::string scheme;  // "http" or "https"
    std::string host;    // lower case; an IPv6 address in brackets
    int port = 0;        // the effective port (80, 443 or the one given)
    std::string path;    // starts with "/", escaped
    std::string query;   // without "?"; empty when there is none
    bool hasQuery = false;

    std::string Text() const;          // the whole URL
    std::string HostKey() const;       // "host" or "host:port" when not the default
    std::string PathAndQuery() const;  // what robots.txt rules are matched against
};

// The URL that text names, resolved against base when it is relative (base
// is a URL as Text gives it). Nothing for anything but http and https
// (javascript:, mailto:, file:, data:...), for text that is no URL, and for
// text over kMaxUrlSize bytes.
std::optional<Url> ParseUrl(std::string_view text, const Url* base = nullptr);
inline constexpr std::size_t kMaxUrlSize = 8192;

}  // namespace lexoscope::fetch
