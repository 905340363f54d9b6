#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lexoscope::fetch {

// What to fetch and how politely. A plain value: either front fills it.
struct FetchRequest {
    std::string startUrl;              // http or https
    std::string saveFolder;            // empty: a new folder under the user's cache folder
    std::vector<std::string> hosts{};  // hosts besides the start host to follow links to
    bool sitemaps = false;             // read robots.txt's Sitemap: lines and /sitemap.xml too
    std::size_t maxPages = 10000;      // pages fetched, at most
    std::optional<int> maxDepth{};     // links followed from the start page; none: any
    std::size_t maxPageSize = std::size_t{16} << 20;  // bytes, before and after unpacking
    std::size_t maxPerPath = 100;  // URLs of one path that differ only in their query
    int connections = 4;           // requests at once to one host
    // Between two requests to one host; none: robots.txt's Crawl-delay, else 0.25 s.
    std::optional<std::chrono::milliseconds> delay{};
    std::chrono::seconds timeout{30};  // one request, start to end
    // A request that receives nothing for this long is given up.
    std::chrono::seconds stallTimeout{15};
    int retries = 3;  // of a 429 or 503 answer
    // The crawler's name in robots.txt groups and the User-Agent header
    // (sent as "<name>/<version>").
    std::string productToken = "Lexoscope";
    std::string productVersion = "1.0";
    bool countNoindex = false;  // save noindex pages too
};

// How far a fetch has come.
struct FetchProgress {
    std::int64_t fetched = 0;  // pages saved or read for links
    std::int64_t queued = 0;   // URLs waiting
    std::int64_t failed = 0;   // pages given up
    std::int64_t bytes = 0;    // received, as sent (before unpacking)
    double seconds = 0;        // since the start
};

// What the fetch tells its front while it runs. Every callback is called on
// the thread that runs FetchSite; each may be empty.
struct FetchObserver {
    std::function<void(const FetchProgress&)> onProgress;  // at most ten times a second
    // A page given up, and why ("http://h/a: too many redirects"): one line
    // for the front to show.
    std::function<void(const std::string& line)> onPageStopped;
    // Checked between steps: true stops the fetch soon, leaving the folder as
    // far as it came (readable).
    const std::atomic<bool>* cancel = nullptr;
};

struct FetchResult {
    std::string folder;  // where the pages were saved
    std::int64_t pagesSaved = 0;
    std::int64_t pagesFailed = 0;
    bool cancelled = false;
};

// Fetches the site into the request's folder: one file per page under
// "<host>/<path>", ending in .html or .xml by its content type, with the
// charset the HTTP header named recorded at its start (a byte-order mark
// for UTF-8 and UTF-16, else <meta charset>); and "lexoscope-site.tsv", the
// list of every URL met and what became of it. Throws lexoscope::Error
// when the start URL is not an http(s) URL, the folder cannot be made, or
// the start page cannot be fetched at all.
FetchResult FetchSite(const FetchRequest& request, const FetchObserver& observer);

// The folder a fetch of url saves into by default: "<cache>/lexoscope/sites/
// <host>[_<port>]", numbered "-2", "-3"... when it is there already; <cache>
// is $XDG_CACHE_HOME, else ~/.cache.
std::string DefaultSaveFolder(const std::string& url);

// The list of a fetched folder.
inline constexpr const char* kSiteListName = "lexoscope-site.tsv";

}  // namespace lexoscope::fetch
