#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexoscope::fetch {

// The rules of a site's robots.txt for one crawler, as RFC 9309 reads them:
// the groups whose user-agent line names the product token (compared
// without case), merged, else the groups of "*"; the longest matching rule
// wins and Allow wins a tie; "*" matches any run of characters and a final
// "$" the end of the path; paths are compared with their percent-escapes in
// one form. Lines it does not know are passed over; at most kMaxRobotsSize
// bytes are read, as the RFC allows.
class RobotsRules {
  public:
    // A robots.txt that could not be found (4xx): everything is allowed.
    static RobotsRules AllowAll();
    // One that the server could not give (5xx, no answer): nothing is.
    static RobotsRules DisallowAll();
    static RobotsRules Parse(std::string_view text, std::string_view productToken);

    // Whether the path (with "?query" when there is one) may be fetched.
    // "/robots.txt" itself is always allowed.
    bool Allows(std::string_view pathAndQuery) const;
    // The group's Crawl-delay in seconds, when it gives a valid one (a
    // number, not below zero); a longer one than kMaxCrawlDelaySeconds reads
    // as that, so a site that asks for minutes is still read, slowly.
    std::optional<double> CrawlDelay() const { return crawlDelay_; }
    // Every Sitemap: line of the file, whatever group it stands in.
    const std::vector<std::string>& Sitemaps() const { return sitemaps_; }

  private:
    struct Rule {
        std::string pattern;  // escapes in one form
        bool allow = false;
    };
    std::vector<Rule> rules_;
    bool disallowAll_ = false;
    std::optional<double> crawlDelay_;
    std::vector<std::string> sitemaps_;
};

inline constexpr std::size_t kMaxRobotsSize = 500 * 1024;
inline constexpr double kMaxCrawlDelaySeconds = 60;

}  // namespace lexoscope::fetch
