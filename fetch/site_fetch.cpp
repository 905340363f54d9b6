/*
 * Crawls from the start page until no request is running and none is waiting for its time. Enqueue
 * filters each URL and puts it in its host's waiting queue, StartWhatMay moves jobs from there to
 * running_ as the limits allow, and Run passes finished answers to Handle, which may enqueue more.
 * A host's robots.txt goes ahead of its other jobs, which are held until the rules are known.
 * queued_ counts the jobs waiting over all hosts, so each push and pop has to change it too.
 */
#include "fetch/site_fetch.h"

#include <algorithm>
#include <string>
#include <thread>

#include "core/html/ascii.h"
#include "core/text/error.h"
#include "fetch/site_fetch_state.h"
#include "fetch/url.h"

namespace lexoscope::fetch {

namespace site_fetch {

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
    // seen_ has a size limit too: once it is full, new URLs are dropped without a row, which
    // bounds the memory a fetch can use.
    if (seen_.contains(text) || seen_.size() >= seenCap_) {
        return;
    }
    if (job.kind != JobKind::Robots && !HostAllowed(job.url)) {
        // Marked as seen first, so a foreign URL gets one row however many pages link to it.
        seen_.insert(text);
        site_.List(text, 0, "", "", "", "", "other host");
        return;
    }
    if (job.url.hasQuery) {
        const std::string path = job.url.HostKey() + job.url.path;
        const std::size_t count = ++pathCounts_[path];
        // With a limit of 100, the 101st URL of a path is reported and later ones are dropped
        // silently. They are not added to seen_ and so take none of its room.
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
    // Catches URLs met after the rules arrived. Those queued earlier are checked in StartWhatMay.
    if (host.robotsKnown && job.kind != JobKind::Robots &&
        !host.rules.Allows(job.url.PathAndQuery())) {
        site_.List(text, 0, "", "", "", "", "disallowed by robots.txt");
        return;
    }
    if (!host.robotsAsked && job.kind != JobKind::Robots) {
        // Set when the request is queued, not when it is answered, so further URLs of the host do
        // not ask again.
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
            // The robots.txt request is running at this point. Its answer ends the wait, so there
            // is no start time to report.
            if (!robots && !host.robotsKnown) {
                break;
            }
            if (job.kind == JobKind::Page &&
                pagesTaken_ >= static_cast<std::int64_t>(request_.maxPages)) {
                // Everything the host still has waiting is dropped, sitemaps included, and queued_
                // goes down by the same number.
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
            // The later of the host's pace and the job's own wait after a retry. Only the front
            // job is looked at, so it holds back those behind it.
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
            // With a delay of 250 ms a host starts one request per call, and slow answers can
            // still overlap up to the connection limit. With no delay one call can fill all
            // connections.
            host.nextStart = now + host.delay;
            // job refers to the front element, so it has to be moved out before pop_front destroys
            // it.
            running_.emplace(id, std::move(job));
            host.waiting.pop_front();
            --queued_;
        }
    }
    return next;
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
        // Both tests are needed: a running request may still bring links even when no job has a
        // start time.
        if (transfers_.Running() == 0 && next == Clock::time_point::max()) {
            break;
        }
        // Rounded up, since 0.4 ms cut down to 0 would make the loop spin until the time came.
        const milliseconds untilNext =
            next == Clock::time_point::max()
                ? kProgressEvery
                : std::chrono::ceil<milliseconds>(std::max(next - now, Clock::duration::zero()));
        // The cap makes the loop look at the cancel flag regularly, even during a long crawl
        // delay.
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
    // A cancelled fetch may end with no page, but otherwise that is an error, told with the start
    // page's own failure when one was recorded.
    if (result_.pagesSaved == 0 && !result_.cancelled) {
        throw Error("Cannot read the site \"" + start_.Text() +
                    "\": " + (startFailure_.empty() ? "no page was saved" : startFailure_));
    }
    return result_;
}

}  // namespace site_fetch

// The URL is parsed before SiteFetch is built, so a bad one fails before the fetch begins.
FetchResult FetchSite(const FetchRequest& request, const FetchObserver& observer) {
    const std::optional<Url> start = ParseUrl(request.startUrl);
    if (!start) {
        throw Error("Not an http or https URL: \"" + request.startUrl + "\"");
    }
    site_fetch::SiteFetch fetch(request, observer, *start);
    return fetch.Run();
}

}  // namespace lexoscope::fetch
