#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/text/codepage.h"
#include "fetch/http_transfers.h"
#include "fetch/page_links.h"
#include "fetch/robots_txt.h"
#include "fetch/saved_site.h"
#include "fetch/site_fetch.h"
#include "fetch/url.h"

// The state of one fetch of a site, for its two halves: site_fetch.cpp keeps
// the queues and starts the requests as each host's limits allow,
// site_fetch_answers.cpp handles what comes back (robots.txt, sitemaps,
// pages, redirects, retries). Used by nothing else.
namespace lexoscope::fetch::site_fetch {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kMaxRedirects = 10;
constexpr int kMaxRobotsRedirects = 5;  // as RFC 9309 asks at least
constexpr std::size_t kMaxSitemaps = 1000;
constexpr milliseconds kDefaultDelay{250};
constexpr milliseconds kProgressEvery{100};

enum class JobKind { Robots, Sitemap, Page };

struct Job {
    JobKind kind = JobKind::Page;
    Url url{};
    int depth = 0;
    int redirects = 0;
    int attempt = 0;
    bool guessed = false;  // /sitemap.xml, asked for without being named
    // Whose queue and rules: a robots.txt redirected elsewhere is still its host's.
    std::string hostKey{};
    Clock::time_point notBefore{};
};

// What the fetch knows of one host (and port): its rules and its queue.
struct Host {
    bool robotsKnown = false;
    bool robotsAsked = false;
    RobotsRules rules = RobotsRules::AllowAll();
    std::deque<Job> waiting;
    int inFlight = 0;
    Clock::time_point nextStart{};
    milliseconds delay = kDefaultDelay;
};

class SiteFetch {
  public:
    SiteFetch(const FetchRequest& request, const FetchObserver& observer, const Url& start)
        : request_(request),
          observer_(observer),
          start_(start),
          site_(request.saveFolder.empty() ? DefaultSaveFolder(start.Text()) : request.saveFolder),
          transfers_(
              TransferLimits{.maxBodySize = request.maxPageSize,
                             .timeout = request.timeout,
                             .stallTimeout = request.stallTimeout,
                             .userAgent = request.productToken + "/" + request.productVersion}),
          codePage_(CodePage::Open("windows-1252")),
          seenCap_(4 * request.maxPages + 100'000) {}

    FetchResult Run();

  private:
    bool HostAllowed(const Url& url) const;
    void Enqueue(Job job, bool first = false);
    Clock::time_point StartWhatMay(Clock::time_point now);
    void Handle(HttpAnswer& answer);
    void HandleRobots(Job& job, Host& host, HttpAnswer& answer);
    void HandleSitemap(Job& job, HttpAnswer& answer);
    void HandlePage(Job& job, HttpAnswer& answer);
    bool Redirected(Job& job, const HttpAnswer& answer);
    bool Retried(Job& job, Host& host, const HttpAnswer& answer);
    void Stopped(const Job& job, const std::string& why, long status);
    void ShowProgress(bool always);
    bool Cancelled() const {
        return observer_.cancel != nullptr && observer_.cancel->load(std::memory_order_relaxed);
    }

    const FetchRequest& request_;
    const FetchObserver& observer_;
    const Url start_;
    SavedSite site_;
    HttpTransfers transfers_;
    const CodePage codePage_;
    const std::size_t seenCap_;
    std::map<std::string, Host> hosts_;
    std::unordered_map<std::uint64_t, Job> running_;
    std::unordered_set<std::string> seen_;
    std::unordered_map<std::string, std::size_t> pathCounts_;
    LinkCache links_;
    std::unordered_map<std::size_t, std::string> bodies_;  // hash of a saved body: its URL
    std::size_t sitemaps_ = 0;
    std::int64_t pagesTaken_ = 0;  // pages answered or under way, for maxPages
    std::int64_t queued_ = 0;
    FetchResult result_;
    std::string startFailure_;
    Clock::time_point began_ = Clock::now();
    Clock::time_point shown_{};
};

}  // namespace lexoscope::fetch::site_fetch
