// A small web site on 127.0.0.1 for the tests and benchmarks of the fetcher:
// the files of a folder, pages and hostile routes registered in code, and a
// log of every request it was sent.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lexoscope::testing {

// One request as the server received it.
struct SiteRequest {
    std::string method;
    std::string target;  // path and query as sent
    std::string path;    // without the query
    std::string query;   // without "?"
    std::string host;    // the Host header
    std::string userAgent;
    double seconds = 0;  // since the server started
};

// What a route answers. A body is sent as it is, with its length: the server
// never compresses it.
struct SiteReply {
    int status = 200;
    std::string contentType = "text/html";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers{};
};

using SiteRoute = std::function<SiteReply(const SiteRequest&)>;

// Bodies that misbehave on purpose.
enum class HostileBody {
    // text/html, chunked, until the client leaves (at most 64 MiB; packed
    // when the client accepts gzip or br, as the server does for streams)
    Endless,
    Trickle,  // text/html, one byte a second (at most a minute)
    Stall,    // text/html headers and one byte, then nothing (at most a minute)
    GzipBomb  // text/html, Content-Encoding: gzip, 250 KiB that unpack to 256 MiB
};

class TestSiteServer {
  public:
    // Serves the files below folder (none when empty); charset, when given,
    // is named in the Content-Type of the text files.
    explicit TestSiteServer(std::string folder = {}, std::string charset = {});
    // Stops, waiting for the requests under way (a hostile body ends within
    // a fraction of a second once the server stops).
    ~TestSiteServer();
    TestSiteServer(const TestSiteServer&) = delete;
    TestSiteServer& operator=(const TestSiteServer&) = delete;

    // Register before Start. A route answers its exact path (any query);
    // prefix routes answer every path that starts with the prefix. Routes
    // win over files.
    void Page(const std::string& path, SiteReply reply);
    void Route(const std::string& path, SiteRoute route);
    void PrefixRoute(const std::string& prefix, SiteRoute route);
    void Hostile(const std::string& path, HostileBody body);
    // Each request waits this long before it is answered, so that requests
    // under way overlap.
    void SetAnswerDelay(std::chrono::milliseconds delay);

    // Binds 127.0.0.1 on a port the system picks and serves in a thread.
    void Start();
    int Port() const { return port_; }
    // "http://127.0.0.1:PORT" followed by path.
    std::string Url(const std::string& path) const;

    std::vector<SiteRequest> Log() const;
    // The targets requested, in order, for one Host header (empty: any).
    std::vector<std::string> Targets(const std::string& host = {}) const;
    // The most requests that were being answered at once.
    int MostAtOnce() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
    int port_ = 0;
};

// Common hostile sites, each a route to register.
// A redirect to itself with a counter: /<prefix>?n=1 -> ?n=2 -> ... forever.
SiteRoute RedirectLoop(const std::string& path);
// /cal?d=N: a page of 100 links to the following days (a crawler trap).
SiteRoute CalendarTrap(const std::string& path);
// failures answers of status (429 or 503) with Retry-After: retryAfter, then
// the reply.
SiteRoute FailFirst(int failures, int status, const std::string& retryAfter, SiteReply reply);

// bytes gzipped (for sitemaps and pages sent with Content-Encoding: gzip).
std::string Gzip(const std::string& bytes);

}  // namespace lexoscope::testing
