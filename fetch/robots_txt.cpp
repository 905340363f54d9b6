#include "fetch/robots_txt.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>

#include "fetch/url.h"

namespace lexoscope::fetch {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

// The product token that starts a user-agent value ("ExampleBot" of
// "ExampleBot/1.0").
std::string_view ProductPart(std::string_view value) {
    std::size_t end = 0;
    while (end < value.size() &&
           ((value[end] >= 'a' && value[end] <= 'z') || (value[end] >= 'A' && value[end] <= 'Z') ||
            value[end] == '_' || value[end] == '-')) {
        ++end;
    }
    return value.substr(0, end);
}

// A rule's path in the form it is compared in: escapes as in a Url, runs of
// "*" as one, and a "$" that does not end the pattern meant literally. A
// path written without its leading "/" is given one: what its writer meant
// to keep crawlers from is kept from them.
std::string PatternOf(std::string_view value) {
    std::string escaped = NormalizeEscapes(value);
    if (escaped.front() != '/' && escaped.front() != '*') {
        escaped.insert(escaped.begin(), '/');
    }
    std::string pattern;
    pattern.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c == '*' && !pattern.empty() && pattern.back() == '*') {
            continue;
        }
        if (c == '$' && i + 1 < escaped.size()) {
            pattern += "%24";
        } else {
            pattern += c;
        }
    }
    return pattern;
}

// A path in the form rules are compared against: a "*" or "$" in it is a
// character like any other, written as the escape a rule would use for it.
std::string PathOf(std::string_view pathAndQuery) {
    const std::string escaped = NormalizeEscapes(pathAndQuery);
    std::string path;
    path.reserve(escaped.size());
    for (const char c : escaped) {
        if (c == '*') {
            path += "%2A";
        } else if (c == '$') {
            path += "%24";
        } else {
            path += c;
        }
    }
    return path;
}

// Whether the pattern matches the start of the path (all of it with a final
// "$"). Each piece between stars is taken at its first place after the
// previous one, which is where any match may take it: no backtracking, so
// the cost stays within the path's length times the pattern's.
bool Matches(std::string_view pattern, std::string_view path) {
    const bool anchored = !pattern.empty() && pattern.back() == '$';
    if (anchored) {
        pattern.remove_suffix(1);
    }
    std::size_t star = pattern.find('*');
    const std::string_view first = pattern.substr(0, star);
    if (path.substr(0, first.size()) != first) {
        return false;
    }
    if (star == std::string_view::npos) {
        return !anchored || path.size() == first.size();
    }
    std::size_t at = first.size();
    pattern.remove_prefix(star + 1);
    while ((star = pattern.find('*')) != std::string_view::npos) {
        const std::size_t found = path.find(pattern.substr(0, star), at);
        if (found == std::string_view::npos) {
            return false;
        }
        at = found + star;
        pattern.remove_prefix(star + 1);
    }
    if (!anchored) {
        return path.find(pattern, at) != std::string_view::npos;
    }
    return path.size() - at >= pattern.size() &&
           path.substr(path.size() - pattern.size()) == pattern;
}

std::optional<double> CrawlDelayOf(std::string_view value) {
    double seconds = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(seconds) ||
        seconds < 0) {
        return std::nullopt;
    }
    return std::min(seconds, kMaxCrawlDelaySeconds);
}

// The rules and delay of the groups for one kind of agent, merged.
struct Groups {
    bool found = false;
    std::vector<std::pair<std::string, bool>> rules;
    std::optional<double> crawlDelay;
};

}  // namespace

RobotsRules RobotsRules::AllowAll() {
    return RobotsRules();
}

RobotsRules RobotsRules::DisallowAll() {
    RobotsRules rules;
    rules.disallowAll_ = true;
    return rules;
}

RobotsRules RobotsRules::Parse(std::string_view text, std::string_view productToken) {
    text = text.substr(0, kMaxRobotsSize);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    RobotsRules result;
    Groups ours;
    Groups anyone;
    bool inGroup = false;     // a user-agent line has been read
    bool groupRules = false;  // the group has had a line besides user-agent
    bool forUs = false;
    bool forAnyone = false;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        line = line.substr(0, line.find('#'));
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::string_view field = Trim(line.substr(0, colon));
        const std::string_view value = Trim(line.substr(colon + 1));
        if (EqualsNoCase(field, "sitemap")) {
            if (!value.empty()) {
                result.sitemaps_.emplace_back(value);
            }
            continue;
        }
        if (EqualsNoCase(field, "user-agent")) {
            if (!inGroup || groupRules) {
                inGroup = true;
                groupRules = false;
                forUs = forAnyone = false;
            }
            if (value.substr(0, 1) == "*") {
                forAnyone = true;
                anyone.found = true;
            } else {
                const std::string_view product = ProductPart(value);
                if (!product.empty() && EqualsNoCase(product, productToken)) {
                    forUs = true;
                    ours.found = true;
                }
            }
            continue;
        }
        const bool allow = EqualsNoCase(field, "allow");
        const bool isRule = allow || EqualsNoCase(field, "disallow");
        const bool isDelay = !isRule && EqualsNoCase(field, "crawl-delay");
        if (!inGroup || (!isRule && !isDelay)) {
            continue;
        }
        groupRules = true;
        for (Groups* groups : {forUs ? &ours : nullptr, forAnyone ? &anyone : nullptr}) {
            if (groups == nullptr) {
                continue;
            }
            if (isRule && !value.empty()) {
                groups->rules.emplace_back(PatternOf(value), allow);
            } else if (isDelay && !groups->crawlDelay) {
                groups->crawlDelay = CrawlDelayOf(value);
            }
        }
    }
    Groups& chosen = ours.found ? ours : anyone;
    result.crawlDelay_ = chosen.crawlDelay;
    for (auto& [pattern, allow] : chosen.rules) {
        result.rules_.push_back(Rule{std::move(pattern), allow});
    }
    // The most specific rule first, Allow before Disallow of one length:
    // the first that matches decides.
    std::stable_sort(result.rules_.begin(), result.rules_.end(), [](const Rule& a, const Rule& b) {
        return a.pattern.size() != b.pattern.size() ? a.pattern.size() > b.pattern.size()
                                                    : a.allow && !b.allow;
    });
    return result;
}

bool RobotsRules::Allows(std::string_view pathAndQuery) const {
    const std::string path = PathOf(pathAndQuery);
    if (path == "/robots.txt" || path.starts_with("/robots.txt?")) {
        return true;
    }
    if (disallowAll_) {
        return false;
    }
    for (const Rule& rule : rules_) {
        if (Matches(rule.pattern, path)) {
            return rule.allow;
        }
    }
    return true;
}

}  // namespace lexoscope::fetch
