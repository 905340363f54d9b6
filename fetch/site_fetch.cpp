#include "fetch/site_fetch.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <functional>
#include <map>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "core/html/ascii.h"
#include "core/reading/unicode_decoding.h"
#include "core/text/codepage.h"
#include "core/text/error.h"
#include "core/text/unicode_text.h"
#include "fetch/answer_headers.h"
#include "fetch/http_transfers.h"
#include "fetch/page_links.h"
#include "fetch/robots_txt.h"
#include "fetch/saved_site.h"
#include "fetch/sitemap.h"
#include "fetch/url.h"

namespace lexoscope::fetch {

namespace {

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

bool SiteFetch::HostAllowed(const Url& url) const {
    const std::string host = html::AsciiLower(url.host);
    if (host == html::AsciiLower(start_.host)) {
        return true;
    }
    return std::any_of(request_.hosts.begin(), request_.hosts.end(),
                       [&](const std::string& other) { return html::AsciiLower(other) == host; });
}

void SiteFetch::Enqueue(Job job, bool first) {
    const std::string text = job.url.Text();
    if (seen_.contains(text) || seen_.size() >= seenCap_) {
        return;
    }
    if (job.kind != JobKind::Robots && !HostAllowed(job.url)) {
        seen_.insert(text);
        site_.List(text, 0, "", "", "", "", "other host");
        return;
    }
    if (job.url.hasQuery) {
        const std::string path = job.url.HostKey() + job.url.path;
        const std::size_t count = ++pathCounts_[path];
        if (count > request_.maxPerPath) {
            if (count == request_.maxPerPath + 1 && observer_.onPageStopped) {
                observer_.onPageStopped(job.url.scheme + "://" + path + ": more than " +
                                        std::to_string(request_.maxPerPath) +
                                        " URLs of this path, the rest passed over");
            }
            return;
        }
    }
    seen_.insert(text);
    job.hostKey = job.url.HostKey();
    Host& host = hosts_[job.hostKey];
    if (host.robotsKnown && job.kind != JobKind::Robots &&
        !host.rules.Allows(job.url.PathAndQuery())) {
        site_.List(text, 0, "", "", "", "", "disallowed by robots.txt");
        return;
    }
    if (!host.robotsAsked && job.kind != JobKind::Robots) {
        host.robotsAsked = true;
        Job robots{.kind = JobKind::Robots, .url = job.url, .hostKey = job.hostKey};
        robots.url.path = "/robots.txt";
        robots.url.query.clear();
        robots.url.hasQuery = false;
        host.waiting.push_front(std::move(robots));
        ++queued_;
    }
    if (first) {
        // Before the rest, but after the robots.txt that has to come first.
        const bool robotsFirst =
            !host.waiting.empty() && host.waiting.front().kind == JobKind::Robots;
        host.waiting.insert(host.waiting.begin() + (robotsFirst ? 1 : 0), std::move(job));
    } else {
        host.waiting.push_back(std::move(job));
    }
    ++queued_;
}

// Starts each host's next requests as its limits allow; returns when the
// next one waiting may start.
Clock::time_point SiteFetch::StartWhatMay(Clock::time_point now) {
    Clock::time_point next = Clock::time_point::max();
    for (auto& [key, host] : hosts_) {
        while (!host.waiting.empty() && host.inFlight < request_.connections) {
            Job& job = host.waiting.front();
            const bool robots = job.kind == JobKind::Robots;
            if (!robots && !host.robotsKnown) {
                break;
            }
            if (job.kind == JobKind::Page &&
                pagesTaken_ >= static_cast<std::int64_t>(request_.maxPages)) {
                queued_ -= static_cast<std::int64_t>(host.waiting.size());
                host.waiting.clear();
                break;
            }
            if (!robots && !host.rules.Allows(job.url.PathAndQuery())) {
                site_.List(job.url.Text(), 0, "", "", "", "", "disallowed by robots.txt");
                host.waiting.pop_front();
                --queued_;
                continue;
            }
            const Clock::time_point when = std::max(host.nextStart, job.notBefore);
            if (when > now) {
                next = std::min(next, when);
                break;
            }
            const std::uint64_t id = transfers_.Start(job.url.Text());
            if (job.kind == JobKind::Page) {
                ++pagesTaken_;
            }
            ++host.inFlight;
            host.nextStart = now + host.delay;
            running_.emplace(id, std::move(job));
            host.waiting.pop_front();
            --queued_;
        }
    }
    return next;
}

void SiteFetch::Stopped(const Job& job, const std::string& why, long status) {
    site_.List(job.url.Text(), status, "", "", "", "", why);
    if (job.kind == JobKind::Page) {
        ++result_.pagesFailed;
        if (job.depth == 0 && job.redirects == 0 && startFailure_.empty()) {
            startFailure_ = why;
        }
    }
    if (observer_.onPageStopped && !(job.guessed && status == 404)) {
        observer_.onPageStopped(job.url.Text() + ": " + why);
    }
}

bool SiteFetch::Redirected(Job& job, const HttpAnswer& answer) {
    const long status = answer.status;
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308) {
        return false;
    }
    const int limit = job.kind == JobKind::Robots ? kMaxRobotsRedirects : kMaxRedirects;
    const std::optional<Url> target = ParseUrl(answer.location, &job.url);
    std::string why;
    if (job.redirects >= limit) {
        why = "more than " + std::to_string(limit) + " redirects";
    } else if (!target) {
        why = "a redirect to no http(s) URL";
    } else if (target->Text() == job.url.Text()) {
        why = "a redirect to itself";
    }
    if (!why.empty()) {
        if (job.kind == JobKind::Robots) {
            // A robots.txt that cannot be followed is one that is not there
            // (RFC 9309): everything is allowed.
            site_.List(job.url.Text(), status, "", "", "", "", why);
            HttpAnswer unavailable;
            unavailable.status = 404;
            HandleRobots(job, hosts_[job.hostKey], unavailable);
        } else {
            Stopped(job, why, status);
        }
        return true;
    }
    site_.List(job.url.Text(), status, "", "", "", "", "redirect to " + target->Text());
    Job next = job;
    next.url = *target;
    next.redirects = job.redirects + 1;
    next.attempt = 0;
    next.notBefore = {};
    if (job.kind == JobKind::Robots) {
        // The rules of the original host, wherever they are kept.
        Host& host = hosts_[job.hostKey];
        host.waiting.push_front(std::move(next));
        ++queued_;
        return true;
    }
    if (job.kind == JobKind::Page && job.depth == 0 && job.redirects == 0) {
        // The start page moved: where it went counts as the start.
        startFailure_.clear();
    }
    Enqueue(std::move(next), true);
    return true;
}

bool SiteFetch::Retried(Job& job, Host& host, const HttpAnswer& answer) {
    if ((answer.status != 429 && answer.status != 503) || job.attempt >= request_.retries) {
        return false;
    }
    const milliseconds wait = RetryWait(answer.retryAfter, job.attempt);
    Job again = job;
    ++again.attempt;
    again.notBefore = Clock::now() + wait;
    // The whole host is asked to slow down.
    host.nextStart = std::max(host.nextStart, again.notBefore);
    host.waiting.push_front(std::move(again));
    ++queued_;
    return true;
}

void SiteFetch::HandleRobots(Job& job, Host& host, HttpAnswer& answer) {
    if (answer.failure.empty() && answer.status >= 200 && answer.status < 300) {
        host.rules = RobotsRules::Parse(answer.body, request_.productToken);
    } else if (answer.failure.empty() && answer.status >= 400 && answer.status < 500 &&
               answer.status != 429) {
        host.rules = RobotsRules::AllowAll();
    } else {
        // Unreachable: nothing may be fetched from the host.
        host.rules = RobotsRules::DisallowAll();
        Stopped(job,
                answer.failure.empty() ? "HTTP " + std::to_string(answer.status) : answer.failure,
                answer.status);
    }
    host.robotsKnown = true;
    if (request_.delay) {
        host.delay = *request_.delay;
    } else if (const std::optional<double> seconds = host.rules.CrawlDelay()) {
        host.delay = milliseconds(static_cast<long>(*seconds * 1000));
    }
    if (!request_.sitemaps) {
        return;
    }
    Url guessed = job.url;
    guessed.path = "/sitemap.xml";
    std::vector<Job> sitemaps;
    for (const std::string& named : host.rules.Sitemaps()) {
        if (std::optional<Url> url = ParseUrl(named, &job.url)) {
            sitemaps.push_back({.kind = JobKind::Sitemap, .url = *url});
        }
    }
    sitemaps.push_back({.kind = JobKind::Sitemap, .url = guessed, .guessed = true});
    for (Job& sitemap : sitemaps) {
        if (sitemaps_ < kMaxSitemaps) {
            ++sitemaps_;
            Enqueue(std::move(sitemap));
        }
    }
}

void SiteFetch::HandleSitemap(Job& job, HttpAnswer& answer) {
    const SitemapEntries entries = ReadSitemap(answer.body, request_.maxPageSize);
    site_.List(job.url.Text(), answer.status, "", answer.contentType, "", "",
               "sitemap of " + std::to_string(entries.pages.size()) +
                   (entries.pages.size() == 1 ? " page" : " pages"));
    for (const std::string& page : entries.pages) {
        if (std::optional<Url> url = ParseUrl(page, &job.url)) {
            if (!request_.maxDepth || *request_.maxDepth >= 1) {
                Enqueue({.kind = JobKind::Page, .url = *url, .depth = 1});
            }
        }
    }
    for (const std::string& sitemap : entries.sitemaps) {
        if (std::optional<Url> url = ParseUrl(sitemap, &job.url); url && sitemaps_ < kMaxSitemaps) {
            ++sitemaps_;
            Enqueue({.kind = JobKind::Sitemap, .url = *url});
        }
    }
}

void SiteFetch::HandlePage(Job& job, HttpAnswer& answer) {
    const std::string text = job.url.Text();
    const PageKind kind = PageKindOf(answer.contentType, answer.body);
    if (kind == PageKind::Other) {
        --pagesTaken_;
        site_.List(text, answer.status, "", answer.contentType, "", "", "not HTML or XML");
        return;
    }
    const std::size_t hash = std::hash<std::string_view>{}(answer.body);
    if (const auto same = bodies_.find(hash); same != bodies_.end()) {
        site_.List(text, answer.status, "", answer.contentType, "", "", "same as " + same->second);
        return;
    }
    bodies_.emplace(hash, text);
    const std::string headerCharset = CharsetOf(answer.contentType);
    std::string recorded;
    std::string bytes = SavedBytes(answer.body, headerCharset, &recorded);
    answer.body.clear();
    answer.body.shrink_to_fit();
    std::string note;
    if (!headerCharset.empty() && recorded.empty() && !bytes.starts_with("\xEF\xBB\xBF") &&
        !bytes.starts_with("\xFF\xFE") && !bytes.starts_with("\xFE\xFF")) {
        note = "unknown charset " + headerCharset;
    }
    // Well-formed UTF-8 is read as it is (with or without a mark before it);
    // other pages are decoded as the Unicode reading decodes them.
    std::string_view utf8 = bytes;
    if (utf8.starts_with("\xEF\xBB\xBF")) {
        utf8.remove_prefix(3);
    }
    std::string decoded;
    if (!IsValidUtf8(utf8) || utf8.find('\0') != std::string_view::npos) {
        decoded = DecodePage(bytes, codePage_).text;
        utf8 = decoded;
    }
    const PageLinks links = ReadPageLinks(utf8, job.url, request_.productToken, &links_);
    bool noindex = links.noindex;
    bool nofollow = links.nofollow;
    ReadRobotsTag(answer.robotsTag, request_.productToken, noindex, nofollow);
    std::string file;
    if (noindex && !request_.countNoindex) {
        note += note.empty() ? "noindex" : ", noindex";
    } else {
        file = site_.Save(job.url, kind, bytes);
        ++result_.pagesSaved;
    }
    site_.List(text, answer.status, file, answer.contentType, recorded, links.canonical, note);
    if (nofollow || (request_.maxDepth && job.depth + 1 > *request_.maxDepth)) {
        return;
    }
    for (const Url& link : links.links) {
        Enqueue({.kind = JobKind::Page, .url = link, .depth = job.depth + 1});
    }
}

void SiteFetch::Handle(HttpAnswer& answer) {
    const auto found = running_.find(answer.id);
    if (found == running_.end()) {
        return;
    }
    Job job = std::move(found->second);
    running_.erase(found);
    Host& host = hosts_[job.hostKey];
    --host.inFlight;
    if (!answer.failure.empty()) {
        if (job.kind == JobKind::Robots) {
            HandleRobots(job, host, answer);
        } else {
            Stopped(job, answer.failure, answer.status);
        }
        return;
    }
    if (Retried(job, host, answer) || Redirected(job, answer)) {
        if (job.kind == JobKind::Page) {
            --pagesTaken_;
        }
        return;
    }
    if (job.kind == JobKind::Robots) {
        HandleRobots(job, host, answer);
    } else if (answer.status < 200 || answer.status >= 300) {
        Stopped(job, "HTTP " + std::to_string(answer.status), answer.status);
    } else if (job.kind == JobKind::Sitemap) {
        HandleSitemap(job, answer);
    } else {
        HandlePage(job, answer);
    }
}

void SiteFetch::ShowProgress(bool always) {
    const Clock::time_point now = Clock::now();
    if (!observer_.onProgress || (!always && now - shown_ < kProgressEvery)) {
        return;
    }
    shown_ = now;
    observer_.onProgress({
        .fetched = result_.pagesSaved,
        .queued = queued_,
        .failed = result_.pagesFailed,
        .bytes = transfers_.BytesReceived(),
        .seconds = std::chrono::duration<double>(now - began_).count(),
    });
}

FetchResult SiteFetch::Run() {
    result_.folder = site_.Folder();
    Enqueue({.kind = JobKind::Page, .url = start_});
    for (;;) {
        if (Cancelled()) {
            result_.cancelled = true;
            break;
        }
        const Clock::time_point now = Clock::now();
        const Clock::time_point next = StartWhatMay(now);
        if (transfers_.Running() == 0 && next == Clock::time_point::max()) {
            break;
        }
        const milliseconds untilNext =
            next == Clock::time_point::max()
                ? kProgressEvery
                : std::chrono::ceil<milliseconds>(std::max(next - now, Clock::duration::zero()));
        const milliseconds wait = std::min(untilNext, kProgressEvery);
        if (transfers_.Running() == 0) {
            std::this_thread::sleep_for(wait);
            continue;
        }
        for (HttpAnswer& answer : transfers_.Work(wait)) {
            Handle(answer);
        }
        ShowProgress(false);
    }
    ShowProgress(true);
    if (result_.pagesSaved == 0 && !result_.cancelled) {
        throw Error("Cannot read the site \"" + start_.Text() +
                    "\": " + (startFailure_.empty() ? "no page was saved" : startFailure_));
    }
    return result_;
}

}  // namespace

FetchResult FetchSite(const FetchRequest& request, const FetchObserver& observer) {
    const std::optional<Url> start = ParseUrl(request.startUrl);
    if (!start) {
        throw Error("Not an http or https URL: \"" + request.startUrl + "\"");
    }
    SiteFetch fetch(request, observer, *start);
    return fetch.Run();
}

}  // namespace lexoscope::fetch
