#include "fetch/url.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace lexoscope::fetch {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// What no URL may hold as it stands; curl refuses some of these and passes
// others, so they are escaped here the same way every time.
bool NeedsEscape(unsigned char c) {
    switch (c) {
        case '"':
        case '<':
        case '>':
        case '\\':
        case '^':
        case '`':
        case '{':
        case '|':
        case '}':
            return true;
        default:
            return c <= 0x20 || c >= 0x7F;
    }
}

void AppendEscape(unsigned char c, std::string& out) {
    out += '%';
    out += kHexDigits[c >> 4];
    out += kHexDigits[c & 0xF];
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool IsSchemeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
}

// The text as a browser reads an href: without the fragment, without
// surrounding spaces and control characters, without tabs and line breaks
// inside, a backslash before the query read as "/", "//" before the host of
// an http URL however many slashes it has, and what follows the host
// escaped (the host stays as written, for curl to check).
std::string Prepare(std::string_view text, const Url* base) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) {
        text.remove_suffix(1);
    }
    text = text.substr(0, text.find('#'));
    std::string cleaned;
    cleaned.reserve(text.size());
    for (const char c : text) {
        if (c != '\t' && c != '\n' && c != '\r') {
            cleaned += c;
        }
    }
    const std::size_t query = cleaned.find('?');
    for (std::size_t i = 0; i < cleaned.size() && i < query; ++i) {
        if (cleaned[i] == '\\') {
            cleaned[i] = '/';
        }
    }
    std::size_t colon = 0;
    while (colon < cleaned.size() && IsSchemeChar(cleaned[colon])) {
        ++colon;
    }
    std::string scheme;
    if (colon > 0 && colon < cleaned.size() && cleaned[colon] == ':') {
        for (std::size_t i = 0; i < colon; ++i) {
            scheme += AsciiLower(cleaned[i]);
        }
    }
    const bool special = scheme == "http" || scheme == "https";
    std::size_t start = scheme.empty() ? 0 : colon + 1;
    const bool twoSlashes = cleaned.compare(start, 2, "//") == 0;
    if (special && !twoSlashes && base != nullptr && base->scheme == scheme) {
        // "http:page" against an http base is relative, as in a browser.
        cleaned.erase(0, start);
        start = 0;
    } else if (special || (scheme.empty() && twoSlashes)) {
        // Any number of slashes starts the host of an http URL.
        std::size_t host = start;
        while (host < cleaned.size() && cleaned[host] == '/') {
            ++host;
        }
        const std::size_t end = std::min(cleaned.find_first_of("/?", host), cleaned.size());
        const std::string authority = cleaned.substr(host, end - host);
        cleaned = cleaned.substr(0, start) + "//" + authority + cleaned.substr(end);
        start += 2 + authority.size();
    }
    return cleaned.substr(0, start) + NormalizeEscapes(std::string_view(cleaned).substr(start));
}

struct HandleDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using Handle = std::unique_ptr<CURLU, HandleDeleter>;

std::optional<std::string> Part(CURLU* handle, CURLUPart part, unsigned flags = 0) {
    char* value = nullptr;
    if (curl_url_get(handle, part, &value, flags) != CURLUE_OK || value == nullptr) {
        return std::nullopt;
    }
    std::string result(value);
    curl_free(value);
    return result;
}

int DefaultPort(std::string_view scheme) {
    return scheme == "https" ? 443 : 80;
}

}  // namespace

std::string NormalizeEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            const int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
            const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
            if (low < 0) {
                out += "%25";
                continue;
            }
            const auto decoded = static_cast<unsigned char>(high * 16 + low);
            if (IsUnreserved(decoded)) {
                out += static_cast<char>(decoded);
            } else {
                AppendEscape(decoded, out);
            }
            i += 2;
        } else if (NeedsEscape(c)) {
            AppendEscape(c, out);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Url::Text() const {
    std::string text = scheme + "://" + HostKey() + path;
    if (hasQuery) {
        text += '?';
        text += query;
    }
    return text;
}

std::string Url::HostKey() const {
    return port == DefaultPort(scheme) ? host : host + ":" + std::to_string(port);
}

std::string Url::PathAndQuery() const {
    return hasQuery ? path + "?" + query : path;
}

std::optional<Url> ParseUrl(std::string_view text, const Url* base) {
    if (text.size() > kMaxUrlSize) {
        return std::nullopt;
    }
    const Handle handle(curl_url());
    if (!handle) {
        return std::nullopt;
    }
    if (base != nullptr &&
        curl_url_set(handle.get(), CURLUPART_URL, base->Text().c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    const std::string prepared = Prepare(text, base);
    if (prepared.empty() && base == nullptr) {
        return std::nullopt;
    }
    // An empty reference names the base itself.
    if (!prepared.empty() &&
        curl_url_set(handle.get(), CURLUPART_URL, prepared.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    Url url;
    const auto scheme = Part(handle.get(), CURLUPART_SCHEME);
    if (!scheme) {
        return std::nullopt;
    }
    for (const char c : *scheme) {
        url.scheme += AsciiLower(c);
    }
    if (url.scheme != "http" && url.scheme != "https") {
        return std::nullopt;
    }
    // A non-ASCII host stays as written: libcurl 7.88 turns it to punycode
    // only in a UTF-8 locale, and leaks when it cannot.
    const auto host = Part(handle.get(), CURLUPART_HOST);
    const auto port = Part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    const auto path = Part(handle.get(), CURLUPART_PATH);
    if (!host || host->empty() || !port || !path) {
        return std::nullopt;
    }
    for (const char c : *host) {
        // An escaped host is refused: it would be read another way again.
        if (c == '%' || static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
            return std::nullopt;
        }
        url.host += AsciiLower(c);
    }
    url.port = std::atoi(port->c_str());
    url.path = path->empty() ? "/" : NormalizeEscapes(*path);
    if (const auto query = Part(handle.get(), CURLUPART_QUERY)) {
        url.query = NormalizeEscapes(*query);
        url.hasQuery = true;
    }
    if (url.port <= 0 || url.port > 65535 || url.path.front() != '/' ||
        url.Text().size() > kMaxUrlSize) {
        return std::nullopt;
    }
    return url;
}

}  // namespace lexoscope::fetch
