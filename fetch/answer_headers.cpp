/*
 * Turns the values of HTTP answer headers into decisions: the kind of page, the charset named,
 * whether indexing or following is forbidden, and the wait before another try. The functions keep
 * no state and do not call one another. Names and rules compare in ASCII lower case, and a value
 * of no known form leads to a fallback instead of an error.
 */
#include "fetch/answer_headers.h"

#include <algorithm>

#include "core/html/ascii.h"

namespace lexoscope::fetch {

namespace {

using html::AsciiLower;
using html::TrimAsciiSpace;

constexpr std::chrono::milliseconds kMaxRetryWait{120'000};

}  // namespace

PageKind PageKindOf(std::string_view contentType, std::string_view body) {
    const std::string type =
        AsciiLower(TrimAsciiSpace(contentType.substr(0, contentType.find(';'))));
    // XHTML must be tested before the XML types, as it also ends in "+xml" and would be taken for
    // plain XML.
    if (type == "text/html" || type == "application/xhtml+xml") {
        return PageKind::Html;
    }
    if (type == "text/xml" || type == "application/xml" ||
        (type.starts_with("application/") && type.ends_with("+xml"))) {
        return PageKind::Xml;
    }
    if (type.empty()) {
        // No type named: markup is taken for a page, as a browser sniffs it.
        const std::size_t first = body.find_first_not_of(" \t\r\n");
        // A body of blanks alone has no first character and falls through to Other, as does one
        // that starts with, say, "{".
        if (first != std::string_view::npos && body[first] == '<') {
            return body.substr(first).starts_with("<?xml") ? PageKind::Xml : PageKind::Html;
        }
    }
    return PageKind::Other;
}

std::string CharsetOf(std::string_view contentType) {
    std::size_t at = contentType.find(';');
    while (at != std::string_view::npos) {
        std::string_view parameter = contentType.substr(at + 1);
        const std::size_t end = parameter.find(';');
        parameter = TrimAsciiSpace(parameter.substr(0, end));
        // The end counts from the character after the semicolon, so it is turned back into a place
        // in the whole header: in "a/b; x=1; charset=k" it goes from 3 to 3 + 1 + 4 = 8. This must
        // happen before the continue below, or the loop would stay on one parameter.
        at = end == std::string_view::npos ? end : at + 1 + end;
        const std::size_t equals = parameter.find('=');
        if (equals == std::string_view::npos ||
            AsciiLower(TrimAsciiSpace(parameter.substr(0, equals))) != "charset") {
            continue;
        }
        std::string_view value = TrimAsciiSpace(parameter.substr(equals + 1));
        // The size test keeps a lone quote from being taken for both ends of a pair.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        return std::string(value);
    }
    return {};
}

void ReadRobotsTag(std::string_view header, std::string_view token, bool& noindex, bool& nofollow) {
    // A name holds for the rules after it until another name comes: in "somebot: noindex,
    // nofollow" both rules are for somebot. Rules before the first name are for everyone.
    std::string_view forWhom;
    std::size_t at = 0;
    while (at <= header.size()) {
        const std::size_t comma = header.find(',', at);
        std::string_view part = TrimAsciiSpace(header.substr(at, comma - at));
        // One past the size ends the loop, while a comma at the very end still gives a last, empty
        // part that matches no rule.
        at = comma == std::string_view::npos ? header.size() + 1 : comma + 1;
        const std::size_t colon = part.find(':');
        if (colon != std::string_view::npos) {
            forWhom = TrimAsciiSpace(part.substr(0, colon));
            part = TrimAsciiSpace(part.substr(colon + 1));
        }
        if (!forWhom.empty() && AsciiLower(forWhom) != AsciiLower(token)) {
            continue;
        }
        const std::string rule = AsciiLower(part);
        // The flags are only ever raised, so the caller sets them first and may pass several
        // headers in turn.
        noindex = noindex || rule == "noindex" || rule == "none";
        nofollow = nofollow || rule == "nofollow" || rule == "none";
    }
}

std::chrono::milliseconds RetryWait(std::string_view retryAfter, int attempt) {
    using std::chrono::milliseconds;
    // At most six digits get through, so neither stol nor the product can overflow. "5" waits
    // 5,000 ms and "500" is held to the two-minute limit; a date goes to the doubling wait below.
    if (!retryAfter.empty() && retryAfter.find_first_not_of("0123456789") == std::string::npos &&
        retryAfter.size() < 7) {
        return std::min(milliseconds(std::stol(std::string(retryAfter)) * 1000), kMaxRetryWait);
    }
    // The wait doubles from one second at attempt 0 to 64 seconds at attempt 6 and stays there,
    // which also bounds the shift. The attempt must not be negative.
    return std::min(milliseconds(1000L << std::min(attempt, 6)), kMaxRetryWait);
}

}  // namespace lexoscope::fetch
