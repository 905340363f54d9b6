#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace lexoscope::fetch {

// What the headers of an HTTP answer tell the fetch.

// What a page's Content-Type makes of it: a page kept as HTML or as XML, or
// something that is not kept. With no type named, markup counts as a page,
// as a browser sniffs it.
enum class PageKind { Html, Xml, Other };
PageKind PageKindOf(std::string_view contentType, std::string_view body);
// The charset parameter of a Content-Type, unquoted; empty: none.
std::string CharsetOf(std::string_view contentType);

// Adds what X-Robots-Tag headers (joined by ", ") say to this crawler: the
// rules for every crawler, and those after "<product token>:".
void ReadRobotsTag(std::string_view header, std::string_view productToken, bool& noindex,
                   bool& nofollow);

// How long to wait before asking again after a 429 or 503: Retry-After in
// seconds, else a backoff that doubles with each attempt; at most two
// minutes either way.
std::chrono::milliseconds RetryWait(std::string_view retryAfter, int attempt);

}  // namespace lexoscope::fetch
