/*
 * Matches each finished request to its job and decides what follows: another try, a redirect, new
 * rules for the host, or a page saved and read for links. Handle is the way in and tests for
 * failure, retry and redirect before it looks at the kind of job. New URLs go through Enqueue,
 * while retries and robots.txt redirects go straight to the host's queue. Outcomes are written as
 * rows of the site list and counted in result_, and pagesTaken_ is lowered again when a request
 * should not use up a place in maxPages.
 */
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/reading/unicode_decoding.h"
#include "core/text/unicode_text.h"
#include "fetch/answer_headers.h"
#include "fetch/site_fetch_state.h"
#include "fetch/sitemap.h"

// What the fetch does with each answer.
namespace lexoscope::fetch::site_fetch {

void SiteFetch::Stopped(const Job& job, const std::string& why, long status) {
    site_.List(job.url.Text(), status, "", "", "", "", why);
    if (job.kind == JobKind::Page) {
        // Only pages count as failed; a lost sitemap or robots.txt is just listed and reported.
        ++result_.pagesFailed;
        if (job.depth == 0 && job.redirects == 0 && startFailure_.empty()) {
            startFailure_ = why;
        }
    }
    // Many sites have no /sitemap.xml, so a 404 for the guessed one is listed but not reported.
    if (observer_.onPageStopped && !(job.guessed && status == 404)) {
        observer_.onPageStopped(job.url.Text() + ": " + why);
    }
}

// Returns true when the answer has been dealt with, also when the redirect was refused, and false
// when it is no redirect.
bool SiteFetch::Redirected(Job& job, const HttpAnswer& answer) {
    const long status = answer.status;
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308) {
        return false;
    }
    const int limit = job.kind == JobKind::Robots ? kMaxRobotsRedirects : kMaxRedirects;
    const std::optional<Url> target = ParseUrl(answer.location, &job.url);
    std::string why;
    // redirects counts the hops already made: with a limit of 5, five are followed and the sixth
    // is refused.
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
            // The made-up 404 leads HandleRobots to its allow-all branch, which also releases the
            // host's waiting jobs.
            HttpAnswer unavailable;
            unavailable.status = 404;
            HandleRobots(job, hosts_[job.hostKey], unavailable);
        } else {
            Stopped(job, why, status);
        }
        return true;
    }
    site_.List(job.url.Text(), status, "", "", "", "", "redirect to " + target->Text());
    // The copy keeps the depth, so a redirect does not count as a link followed, while retries
    // start afresh at the new address.
    Job next = job;
    next.url = *target;
    next.redirects = job.redirects + 1;
    next.attempt = 0;
    next.notBefore = {};
    if (job.kind == JobKind::Robots) {
        // The rules of the original host, wherever they are kept.
        Host& host = hosts_[job.hostKey];
        // The copy still has the first host's key, so the answer comes back to the host that needs
        // the rules. Enqueue would file the job under the target's host.
        host.waiting.push_front(std::move(next));
        ++queued_;
        return true;
    }
    if (job.kind == JobKind::Page && job.depth == 0 && job.redirects == 0) {
        // The start page moved: where it went counts as the start.
        startFailure_.clear();
    }
    // Goes to the front of the target host's queue. A target seen before is dropped there, as it
    // has been dealt with already.
    Enqueue(std::move(next), true);
    return true;
}

bool SiteFetch::Retried(Job& job, Host& host, const HttpAnswer& answer) {
    // attempt starts at 0, so 3 retries allow four requests in all. The last answer falls through
    // and is treated as an ordinary error status.
    if ((answer.status != 429 && answer.status != 503) || job.attempt >= request_.retries) {
        return false;
    }
    const milliseconds wait = RetryWait(answer.retryAfter, job.attempt);
    Job again = job;
    ++again.attempt;
    again.notBefore = Clock::now() + wait;
    // The whole host is asked to slow down.
    host.nextStart = std::max(host.nextStart, again.notBefore);
    // Pushed directly because Enqueue would drop the URL as already seen.
    host.waiting.push_front(std::move(again));
    ++queued_;
    return true;
}

// Turns the outcome into the host's rules: a 2xx body is parsed, a 4xx allows everything, and the
// rest, including a 429 that outlasted its retries, forbids everything.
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
    // Set after each outcome, since StartWhatMay holds back the host's other jobs until then.
    host.robotsKnown = true;
    // A delay in the request outranks the file's Crawl-delay, of which 1.5 seconds become 1500 ms.
    // With neither, the host keeps the delay it has.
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
    // The guess comes last, so when the file names the same URL, Enqueue has seen it and drops the
    // guess.
    sitemaps.push_back({.kind = JobKind::Sitemap, .url = guessed, .guessed = true});
    for (Job& sitemap : sitemaps) {
        // The limit covers all hosts together and counts sitemaps handed to Enqueue, even those it
        // then drops.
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
            // Sitemap pages count as one link away from the start page, so a maxDepth of 0 takes
            // none of them.
            if (!request_.maxDepth || *request_.maxDepth >= 1) {
                Enqueue({.kind = JobKind::Page, .url = *url, .depth = 1});
            }
        }
    }
    for (const std::string& sitemap : entries.sitemaps) {
        // Sitemaps that name each other come to an end through seen_ and through this limit.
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
        // An image or other file is no page, so it gives back its place in maxPages.
        --pagesTaken_;
        site_.List(text, answer.status, "", answer.contentType, "", "", "not HTML or XML");
        return;
    }
    const std::size_t hash = std::hash<std::string_view>{}(answer.body);
    // A body whose hash was met before is neither saved nor read for links. Its row names the URL
    // that had it first.
    if (const auto same = bodies_.find(hash); same != bodies_.end()) {
        site_.List(text, answer.status, "", answer.contentType, "", "", "same as " + same->second);
        return;
    }
    bodies_.emplace(hash, text);
    const std::string headerCharset = CharsetOf(answer.contentType);
    std::string recorded;
    std::string bytes = SavedBytes(answer.body, headerCharset, &recorded);
    // bytes now holds the page, so the body's memory is let go before decoding may need another
    // copy.
    answer.body.clear();
    answer.body.shrink_to_fit();
    std::string note;
    // recorded is also empty when the body had a mark of its own. Testing for the marks leaves
    // only the charset names that were not recognised.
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
    // The NUL test is needed because plain English text in UTF-16 can pass as UTF-8: "A" is the
    // bytes 41 00. DecodePage gets bytes with the recorded mark or charset still in front.
    if (!IsValidUtf8(utf8) || utf8.find('\0') != std::string_view::npos) {
        decoded = DecodePage(bytes, codePage_).text;
        utf8 = decoded;
    }
    const PageLinks links = ReadPageLinks(utf8, job.url, request_.productToken, &links_);
    bool noindex = links.noindex;
    bool nofollow = links.nofollow;
    ReadRobotsTag(answer.robotsTag, request_.productToken, noindex, nofollow);
    std::string file;
    // A noindex page is left out of the folder, but its links are still followed unless nofollow
    // is set too.
    if (noindex && !request_.countNoindex) {
        note += note.empty() ? "noindex" : ", noindex";
    } else {
        file = site_.Save(job.url, kind, bytes);
        ++result_.pagesSaved;
    }
    site_.List(text, answer.status, file, answer.contentType, recorded, links.canonical, note);
    // With a maxDepth of 2, a page at depth 1 passes its links on and a page at depth 2 does not.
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
    // The job is taken out of running_ first, and the connection is freed for every outcome below.
    running_.erase(found);
    Host& host = hosts_[job.hostKey];
    --host.inFlight;
    // A request that failed without a usable answer is not tried again; only the statuses Retried
    // accepts are.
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
            // The follow-up request is counted when it starts. Without this, a page that needed
            // two retries would use up three places of maxPages.
            --pagesTaken_;
        }
        return;
    }
    // Comes before the status test because HandleRobots gives error statuses a meaning of their
    // own.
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

}  // namespace lexoscope::fetch::site_fetch
