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
//
// A user:password part is dropped: the fetcher never sends credentials, and
// the page is the same one without them. A non-ASCII host stays as written
// (its ASCII letters in lower case), not in its punycode form.
std::optional<Url> ParseUrl(std::string_view text, const Url* base = nullptr);
inline constexpr std::size_t kMaxUrlSize = 8192;

// The text with its percent-escapes in the one form Url uses: hex digits in
// upper case, the unreserved characters (A-Z a-z 0-9 - . _ ~) unescaped, a
// "%" that starts no escape written "%25", and spaces, control characters,
// bytes over 0x7F and " < > \ ^ ` { | } escaped. Anything else is kept.
std::string NormalizeEscapes(std::string_view text);

}  // namespace lexoscope::fetch
