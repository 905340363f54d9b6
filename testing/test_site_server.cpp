/*
 * Runs an HTTP server on a loopback port that answers from set replies, route functions,
 * misbehaving bodies or a folder, and logs what was asked. The setup methods fill a shared State,
 * and Start then binds the port and listens on a thread of its own. A request is recorded before
 * routing, Answer picks its source, and Finished takes it off the number under way. Pool threads
 * read the setup without a lock, so it belongs before Start; the log and the counters share a
 * mutex. The destructor wakes waiting answers, stops the server and joins the thread.
 */
#include "testing/test_site_server.h"

#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace lexoscope::testing {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The endless body does stop at 64 MiB, so a client without a limit of its own still comes to an
// end.
constexpr std::size_t kEndlessCap = std::size_t{64} << 20;
// Must be a whole multiple of the 1 MiB block in GzipBombBody, whose loop finishes the stream when
// it meets this size exactly.
constexpr std::size_t kBombSize = std::size_t{256} << 20;
// Serves both as the number of slow letters in the trickled body and as the seconds a stalled one
// waits.
constexpr int kSlowSeconds = 60;
constexpr std::size_t kPiece = 16 * 1024;

// The flag in the table marks text types, which alone get the charset: "A.HTML" with "utf-8" gives
// "text/html; charset=utf-8", while a .png stays "image/png". Unknown extensions fall back to
// plain bytes.
std::string ContentTypeOf(const fs::path& file, const std::string& charset) {
    static const std::map<std::string, std::pair<std::string, bool>> kTypes = {
        {".html", {"text/html", true}},
        {".htm", {"text/html", true}},
        {".xhtml", {"application/xhtml+xml", true}},
        {".xml", {"application/xml", true}},
        {".txt", {"text/plain", true}},
        {".css", {"text/css", true}},
        {".js", {"text/javascript", true}},
        {".gz", {"application/gzip", false}},
        {".png", {"image/png", false}},
        {".jpg", {"image/jpeg", false}},
        {".pdf", {"application/pdf", false}},
    };
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto found = kTypes.find(extension);
    if (found == kTypes.end()) {
        return "application/octet-stream";
    }
    const auto& [type, text] = found->second;
    return text && !charset.empty() ? type + "; charset=" + charset : type;
}

// A file that is empty or cannot be opened gives an empty string, with no error raised.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A gzip member of kBombSize bytes of one letter (about 250 KiB), made once.
const std::string& GzipBombBody() {
    static const std::string body = [] {
        const std::string letters(1 << 20, 'a');
        z_stream stream{};
        // Window bits of 15 are zlib's largest window; adding 16 asks for a gzip header and
        // trailer instead of the zlib ones.
        deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
        std::string out;
        char buffer[64 * 1024];
        // The loop runs 257 times: 256 blocks of letters, then a pass without input that finishes
        // the stream.
        for (std::size_t done = 0; done <= kBombSize; done += letters.size()) {
            const bool last = done == kBombSize;
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(letters.data()));
            stream.avail_in = last ? 0 : static_cast<uInt>(letters.size());
            // A full output buffer means deflate may hold more, so it is called again until some
            // room is left over.
            do {
                stream.next_out = reinterpret_cast<Bytef*>(buffer);
                stream.avail_out = sizeof buffer;
                deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
                out.append(buffer, sizeof buffer - stream.avail_out);
            } while (stream.avail_out == 0);
        }
        deflateEnd(&stream);
        return out;
    }();
    return body;
}

}  // namespace

std::string Gzip(const std::string& bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest possible output for this stream, so the single Z_FINISH call
    // below can complete it. The string is cut to the real size afterwards.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// What the handlers share. The fields up to answerDelay are setup, stopping is atomic because
// waiting handlers poll it, and mutex guards log, atOnce and mostAtOnce.
struct TestSiteServer::State {
    std::string folder;
    std::string charset;
    std::map<std::string, SiteRoute> routes;
    std::vector<std::pair<std::string, SiteRoute>> prefixRoutes;
    std::map<std::string, HostileBody> hostile;
    std::chrono::milliseconds answerDelay{0};

    httplib::Server server;
    std::thread thread;
    std::atomic<bool> stopping{false};
    // The zero point of SiteRequest::seconds: the making of this object, not the call of Start.
    const Clock::time_point start = Clock::now();

    mutable std::mutex mutex;
    std::vector<SiteRequest> log;
    int atOnce = 0;
    int mostAtOnce = 0;

    // Sleeps for time, less when the server stops; false when it did.
    bool Wait(std::chrono::milliseconds time) const {
        const auto until = Clock::now() + time;
        while (Clock::now() < until) {
            if (stopping) {
                return false;
            }
            // Short naps let a stop be noticed within about 20 ms. The last nap is cut to what
            // remains: 50 ms is slept as 20, 20 and 10.
            std::this_thread::sleep_for(
                std::min<Clock::duration>(std::chrono::milliseconds(20), until - Clock::now()));
        }
        return !stopping;
    }

    SiteRequest RequestOf(const httplib::Request& request) const {
        SiteRequest entry;
        entry.method = request.method;
        entry.target = request.target;
        entry.path = request.path;
        // The query is taken without its question mark: "/a?n=3" gives "n=3", and a target without
        // a mark leaves it empty.
        const auto mark = request.target.find('?');
        if (mark != std::string::npos) {
            entry.query = request.target.substr(mark + 1);
        }
        entry.host = request.get_header_value("Host");
        entry.userAgent = request.get_header_value("User-Agent");
        entry.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return entry;
    }

    void Record(const httplib::Request& request) {
        // Pool threads and kept-alive connections serve one request after another, so the flag
        // left by the last one must be cleared, or this request would never be counted down.
        finished = false;
        SiteRequest entry = RequestOf(request);
        const std::lock_guard lock(mutex);
        log.push_back(std::move(entry));
        // The raised count and the maximum are updated under one lock, so no peak is missed
        // between them.
        mostAtOnce = std::max(mostAtOnce, ++atOnce);
    }

    // A request stops counting as under way before its last byte is sent:
    // by then the client cannot have its answer, so the server never sees
    // more at once than the client asked for. A request is answered on one
    // thread, from routing to logging.
    static inline thread_local bool finished = false;

    // Called with the last piece of a body and again by the logger. The exchange lets just the
    // first call lower the count, and the logger covers replies that have no body provider.
    void Finished() {
        if (std::exchange(finished, true)) {
            return;
        }
        const std::lock_guard lock(mutex);
        --atOnce;
    }

    void Send(const SiteReply& reply, httplib::Response& response) {
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers) {
            response.set_header(name, value);
        }
        // Without a body there is no provider to carry the content type, so it is set as a header,
        // and the logger ends the count.
        if (reply.body.empty()) {
            if (!reply.contentType.empty()) {
                response.set_header("Content-Type", reply.contentType);
            }
            return;
        }
        // A sized provider: httplib compresses bodies given as strings.
        auto body = std::make_shared<std::string>(reply.body);
        response.set_content_provider(
            body->size(), reply.contentType,
            [this, body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                // The body goes out in pieces of at most 16 KiB: 40,000 bytes leave as 16,384,
                // 16,384 and 7,232. The captured shared pointer keeps the bytes alive, as httplib
                // calls this after Send has returned.
                const std::size_t piece = std::min(length, kPiece);
                if (offset + piece == body->size()) {
                    Finished();
                }
                return sink.write(body->data() + offset, piece);
            });
    }

    // These bodies do not call Finished themselves, which leaves their count to the logger.
    void SendHostile(HostileBody kind, httplib::Response& response) {
        switch (kind) {
            case HostileBody::Endless:
                // Chunked, so the client is told no length in advance.
                response.set_chunked_content_provider(
                    "text/html", [this](std::size_t offset, httplib::DataSink& sink) {
                        if (stopping) {
                            return false;
                        }
                        if (offset >= kEndlessCap) {
                            sink.done();
                            return true;
                        }
                        // Letters that change, so that compression keeps little.
                        std::string piece(kPiece, 'a');
                        // Seeded from the offset, so a given position in the body has the same
                        // letters in each answer.
                        std::uint32_t seed = static_cast<std::uint32_t>(offset) | 1;
                        for (char& c : piece) {
                            seed = seed * 1664525u + 1013904223u;
                            // The top byte picks the letter: 200 leaves 18 when divided by 26,
                            // which is 's'.
                            c = static_cast<char>('a' + (seed >> 24) % 26);
                        }
                        if (offset == 0) {
                            // Overwrites exactly the 15 characters of the opening tags, so the
                            // first piece keeps its full size.
                            piece.replace(0, 15, "<html><body><p>");
                        }
                        return sink.write(piece.data(), piece.size());
                    });
                return;
            case HostileBody::Trickle: {
                // 15 bytes of tags and 60 letters make 75 bytes. The first goes at once and the
                // others wait a second each, about 74 seconds in all.
                const std::string body = "<html><body><p>" + std::string(kSlowSeconds, 'a');
                response.set_content_provider(
                    body.size(), "text/html",
                    [this, body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                        if (offset > 0 && !Wait(std::chrono::seconds(1))) {
                            return false;
                        }
                        return sink.write(body.data() + offset, 1);
                    });
                return;
            }
            case HostileBody::Stall:
                response.set_content_provider(
                    1000, "text/html",
                    [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                        if (offset == 0) {
                            return sink.write("<", 1);
                        }
                        Wait(std::chrono::seconds(kSlowSeconds));
                        return false;
                    });
                return;
            case HostileBody::GzipBomb: {
                // The body is a static that lives until the program ends, so the provider can hold
                // a reference instead of a copy.
                const std::string& bomb = GzipBombBody();
                response.set_header("Content-Encoding", "gzip");
                response.set_content_provider(
                    bomb.size(), "text/html",
                    [&bomb](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                        return sink.write(bomb.data() + offset, std::min(length, kPiece));
                    });
                return;
            }
        }
    }

    // False means that no file was sent and nothing was set on the response, so the caller can
    // still answer 404.
    bool SendFile(const std::string& path, httplib::Response& response) {
        if (folder.empty() || path.empty() || path[0] != '/') {
            return false;
        }
        fs::path relative = fs::path(path.substr(1)).lexically_normal();
        // Both "/" and "/a/" ask for a folder's index.html; "/a" without the slash does not.
        if (relative.empty() || path.back() == '/') {
            relative /= "index.html";
        }
        // Normalizing resolves inner parent steps, so one that remains in a relative path stands
        // first: "/a/../../x" becomes "../x" and is refused.
        if (!relative.empty() && *relative.begin() == "..") {
            return false;
        }
        const fs::path file = fs::path(folder) / relative;
        std::error_code error;
        // With an error code a missing file is simply not regular, rather than an exception on a
        // server thread.
        if (!fs::is_regular_file(file, error)) {
            return false;
        }
        Send(SiteReply{200, ContentTypeOf(file, charset), ReadFile(file)}, response);
        return true;
    }

    // The first source that fits wins: hostile bodies, exact paths, prefixes, the folder, then a
    // 404. A path set as both hostile and a route is therefore answered as hostile.
    void Answer(const httplib::Request& request, httplib::Response& response) {
        if (answerDelay.count() > 0 && !Wait(answerDelay)) {
            response.status = 503;
            return;
        }
        // Built anew after the delay, so a route sees a later time in seconds than the log holds
        // for the same request.
        const SiteRequest asked = RequestOf(request);
        if (const auto kind = hostile.find(request.path); kind != hostile.end()) {
            SendHostile(kind->second, response);
            return;
        }
        if (const auto route = routes.find(request.path); route != routes.end()) {
            Send(route->second(asked), response);
            return;
        }
        for (const auto& [prefix, route] : prefixRoutes) {
            // A starts-with test. Prefixes are tried in the order they were added, so a longer one
            // must be added before a shorter one that covers it.
            if (request.path.rfind(prefix, 0) == 0) {
                Send(route(asked), response);
                return;
            }
        }
        if (!SendFile(request.path, response)) {
            Send(SiteReply{404, "text/html", "<html><body>Not found</body></html>"}, response);
        }
    }
};

TestSiteServer::TestSiteServer(std::string folder, std::string charset)
    : state_(std::make_shared<State>()) {
    state_->folder = std::move(folder);
    state_->charset = std::move(charset);
}

TestSiteServer::~TestSiteServer() {
    // Without a successful Start there is no thread to stop or join.
    if (!state_->thread.joinable()) {
        return;
    }
    // Set before stop so that handlers sleeping in Wait give up soon. Otherwise the join could
    // last as long as a stalled body.
    state_->stopping = true;
    state_->server.stop();
    state_->thread.join();
}

void TestSiteServer::Page(const std::string& path, SiteReply reply) {
    // A later Page or Route for the same path replaces this one. The lambda owns the reply and
    // hands out a copy for each request.
    state_->routes[path] = [reply = std::move(reply)](const SiteRequest&) { return reply; };
}

void TestSiteServer::Route(const std::string& path, SiteRoute route) {
    state_->routes[path] = std::move(route);
}

void TestSiteServer::PrefixRoute(const std::string& prefix, SiteRoute route) {
    state_->prefixRoutes.emplace_back(prefix, std::move(route));
}

void TestSiteServer::Hostile(const std::string& path, HostileBody body) {
    if (body == HostileBody::GzipBomb) {
        // Builds the body now, so that the first request does not have to wait while 256 MiB are
        // compressed.
        GzipBombBody();
    }
    state_->hostile[path] = body;
}

void TestSiteServer::SetAnswerDelay(std::chrono::milliseconds delay) {
    state_->answerDelay = delay;
}

void TestSiteServer::Start() {
    // libcurl takes a proxy from the environment, as the fetch should; the
    // requests of the tests go to this server alone, never through one.
    setenv("no_proxy", "127.0.0.1,localhost,::1", 1);
    // Both spellings are set because libcurl reads either. The 1 overwrites an existing value, and
    // the change holds for the whole process, even after this server is gone.
    setenv("NO_PROXY", "127.0.0.1,localhost,::1", 1);
    State& state = *state_;
    httplib::Server& server = state.server;
    // Enough threads that the server never limits how many requests overlap.
    server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    // Bounds how long the destructor waits for idle connections.
    server.set_keep_alive_timeout(1);
    server.set_keep_alive_max_count(1000);
    // Headers and body go in two writes: without this the body waits for the
    // client's delayed acknowledgement.
    server.set_tcp_nodelay(true);
    server.set_read_timeout(2, 0);
    // Runs before a handler is chosen, so a request is logged even if nothing answers it.
    // Unhandled lets the normal routing go on.
    server.set_pre_routing_handler([&state](const httplib::Request& request, httplib::Response&) {
        state.Record(request);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_logger(
        [&state](const httplib::Request&, const httplib::Response&) { state.Finished(); });
    server.Get(".*", [&state](const httplib::Request& request, httplib::Response& response) {
        state.Answer(request, response);
    });
    // Bound on the calling thread, so the port is known before Start returns and a failure is
    // thrown to the caller.
    port_ = server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("the test site server could not bind 127.0.0.1");
    }
    state.thread = std::thread([&server] { server.listen_after_bind(); });
    // Answers only once listening; a bounded wait for that.
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (!server.is_running() && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string TestSiteServer::Url(const std::string& path) const {
    // The port is known only after Start has bound it.
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<SiteRequest> TestSiteServer::Log() const {
    // The copy is made under the lock, so the caller can read it while further requests come in.
    const std::lock_guard lock(state_->mutex);
    return state_->log;
}

std::vector<std::string> TestSiteServer::Targets(const std::string& host) const {
    std::vector<std::string> targets;
    for (const SiteRequest& request : Log()) {
        // The Host header is compared whole, including a port if the client sent one. An empty
        // host selects every request.
        if (host.empty() || request.host == host) {
            targets.push_back(request.target);
        }
    }
    return targets;
}

int TestSiteServer::MostAtOnce() const {
    const std::lock_guard lock(state_->mutex);
    return state_->mostAtOnce;
}

// Each answer leads to a new address: "/a" to "/a?n=1", that to "/a?n=2" and so on, so remembering
// visited addresses does not end the chain. A missing or unreadable number counts as 0.
SiteRoute RedirectLoop(const std::string& path) {
    return [path](const SiteRequest& request) {
        int n = 0;
        if (request.query.rfind("n=", 0) == 0) {
            n = std::atoi(request.query.c_str() + 2);
        }
        return SiteReply{
            302, "text/html", {}, {{"Location", path + "?n=" + std::to_string(n + 1)}}};
    };
}

SiteRoute CalendarTrap(const std::string& path) {
    return [path](const SiteRequest& request) {
        int day = 0;
        if (request.query.rfind("d=", 0) == 0) {
            day = std::atoi(request.query.c_str() + 2);
        }
        std::string body = "<html><body><h1>Day " + std::to_string(day) + "</h1>\n";
        for (int next = 1; next <= 100; ++next) {
            // The pages link to ranges that do not overlap: day 0 to 1 through 100, day 1 to 101
            // through 200. Following links thus keeps turning up new addresses.
            const std::string target = path + "?d=" + std::to_string(day * 100 + next);
            body += "<a href=\"" + target + "\">" + target + "</a>\n";
        }
        return SiteReply{200, "text/html", body + "</body></html>\n"};
    };
}

SiteRoute FailFirst(int failures, int status, const std::string& retryAfter, SiteReply reply) {
    // Shared, because copies of a route must keep one tally and an atomic cannot be copied itself.
    // Atomic, because requests arrive on several threads.
    auto count = std::make_shared<std::atomic<int>>(0);
    return [=](const SiteRequest&) {
        // fetch_add returns the count before this request: with failures at 2, requests 0 and 1
        // get the error and the third gets the reply.
        if (count->fetch_add(1) < failures) {
            return SiteReply{status,
                             "text/html",
                             "<html><body>Busy</body></html>",
                             {{"Retry-After", retryAfter}}};
        }
        return reply;
    };
}

}  // namespace lexoscope::testing
