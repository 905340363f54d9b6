#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lexoscope::fetch {

// One HTTP GET as libcurl ended it. Redirects are not followed: the crawler
// records and checks each hop itself.
struct HttpAnswer {
    std::uint64_t id = 0;  // as Start returned it
    // Empty when an answer came; else why none did ("timed out", "too
    // large", libcurl's own message).
    std::string failure;
    long status = 0;
    std::string contentType;  // the header's value, as sent
    std::string location;     // of a redirect
    std::string retryAfter;
    std::string robotsTag;           // X-Robots-Tag headers, joined by ", "
    std::string body;                // unpacked
    std::int64_t bytesReceived = 0;  // as sent, before unpacking
};

struct TransferLimits {
    std::size_t maxBodySize = 0;  // before and after unpacking
    std::chrono::milliseconds timeout{};
    std::chrono::milliseconds stallTimeout{};
    std::string userAgent;
};

// The transfers under way, over one libcurl multi handle: HTTP/1.1 and
// HTTP/2, gzip, deflate, brotli and zstd, TLS with the system's
// certificates and proxies from the environment, as curl reads them.
class HttpTransfers {
  public:
    explicit HttpTransfers(TransferLimits limits);
    ~HttpTransfers();
    HttpTransfers(const HttpTransfers&) = delete;
    HttpTransfers& operator=(const HttpTransfers&) = delete;

    // Starts a GET of url; the id comes back with its answer.
    std::uint64_t Start(const std::string& url);
    std::size_t Running() const;
    // Works on the transfers for at most wait, and returns those that ended.
    std::vector<HttpAnswer> Work(std::chrono::milliseconds wait);
    // Bytes received so far, by every transfer, as sent.
    std::int64_t BytesReceived() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace lexoscope::fetch
