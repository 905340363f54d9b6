/*
 * Fetches URLs side by side over one libcurl multi handle and hands back each transfer once it has
 * ended, well or badly. Start sets up an easy handle whose callbacks write into a Transfer on the
 * heap, and a map keyed by that handle owns the Transfer until the end. Nothing moves between
 * calls: the caller has to keep calling Work, which drives libcurl, collects the ended transfers
 * and frees their handles. The size limit is checked on the packed and on the unpacked bytes, and
 * a flag in the Transfer carries the reason from the callbacks to Work.
 */
#include "fetch/http_transfers.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>

#include "core/html/ascii.h"
#include "core/text/error.h"

namespace lexoscope::fetch {

namespace {

// One GET under way. libcurl holds raw pointers to this object and to its error buffer, so it must
// stay at one address until the easy handle is cleaned up.
struct Transfer {
    CURL* easy = nullptr;
    HttpAnswer answer;
    std::size_t maxBodySize = 0;
    // Set by the callbacks when they stop a transfer, as libcurl then reports only a write error
    // or an abort.
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
};

// The headers of the answer; a status line starts a new answer (an interim
// 1xx one, say), so only the last answer's headers stay.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    HttpAnswer& answer = transfer->answer;
    if (line.starts_with("HTTP/")) {
        answer.contentType.clear();
        answer.location.clear();
        answer.retryAfter.clear();
        answer.robotsTag.clear();
        // libcurl takes any count other than the full one as an error and ends the transfer, so
        // ignored lines return their size too.
        return line.size();
    }
    const std::size_t colon = line.find(':');
    // The blank line that ends the headers comes through here as well.
    if (colon == std::string_view::npos) {
        return line.size();
    }
    // Names are compared in lower case, as HTTP/1.1 servers may write them in any case.
    const std::string name = html::AsciiLower(html::TrimAsciiSpace(line.substr(0, colon)));
    const std::string_view value = html::TrimAsciiSpace(line.substr(colon + 1));
    if (name == "content-type") {
        answer.contentType = value;
    } else if (name == "location") {
        answer.location = value;
    } else if (name == "retry-after") {
        answer.retryAfter = value;
    } else if (name == "x-robots-tag") {
        // A repeated X-Robots-Tag adds to the earlier ones: "noindex" and then "nofollow" give
        // "noindex, nofollow". For the other headers the last one stands.
        if (!answer.robotsTag.empty()) {
            answer.robotsTag += ", ";
        }
        answer.robotsTag += value;
    }
    return line.size();
}

// The unpacked body, never past the limit: a gzip bomb stops here.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    std::string& body = transfer->answer.body;
    // Compares with the room left, so that no sum can overflow; the min keeps the subtraction from
    // wrapping. With a limit of 1000 and 900 bytes held, a piece of 100 fits and one of 101 does
    // not.
    if (bytes > transfer->maxBodySize - std::min(body.size(), transfer->maxBodySize)) {
        transfer->tooLarge = true;
        // Taking fewer bytes than were offered makes libcurl end the transfer.
        return 0;
    }
    // An exception must not pass through libcurl's C code, so a failed allocation ends as a body
    // that is too large.
    try {
        body.append(data, bytes);
    } catch (const std::bad_alloc&) {
        transfer->tooLarge = true;
        return 0;
    }
    return bytes;
}

// The body as sent, before unpacking, when no Content-Length told it.
int OnProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    // Kept up to date during the transfer, for BytesReceived to add up.
    transfer->answer.bytesReceived = received;
    if (received > 0 && static_cast<std::size_t>(received) > transfer->maxBodySize) {
        transfer->tooLarge = true;
        // Anything but zero aborts the transfer.
        return 1;
    }
    return 0;
}

// Runs the global set-up once per process, however many HttpTransfers are made. When it throws,
// the flag stays unset and the next call tries again.
void InitialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw Error("Cannot start libcurl");
        }
    });
}

}  // namespace

struct HttpTransfers::State {
    TransferLimits limits;
    CURLM* multi = nullptr;
    // Counts from 1, so 0, the default id of an HttpAnswer, is never given out.
    std::uint64_t nextId = 1;
    // Keyed by easy handle because that is how libcurl's messages name a transfer.
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> running;
    // Packed bytes of ended transfers only; those still running are counted from their own
    // answers.
    std::int64_t bytesDone = 0;
};

HttpTransfers::HttpTransfers(TransferLimits limits) : state_(std::make_unique<State>()) {
    InitialiseCurl();
    state_->limits = std::move(limits);
    state_->multi = curl_multi_init();
    if (state_->multi == nullptr) {
        throw Error("Cannot start libcurl");
    }
    // Lets transfers to one host share an HTTP/2 connection.
    curl_multi_setopt(state_->multi, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
}

// Each easy handle leaves the multi handle before it is cleaned up, and the multi handle goes
// last. The Transfers outlive them all, as the map is destroyed after this body.
HttpTransfers::~HttpTransfers() {
    for (auto& [easy, transfer] : state_->running) {
        curl_multi_remove_handle(state_->multi, easy);
        curl_easy_cleanup(easy);
    }
    curl_multi_cleanup(state_->multi);
}

// Only queues the transfer; Work sends and receives. Throws when libcurl gives no handle or does
// not take it, and the id used up by then is not given again.
std::uint64_t HttpTransfers::Start(const std::string& url) {
    const TransferLimits& limits = state_->limits;
    auto transfer = std::make_unique<Transfer>();
    transfer->answer.id = state_->nextId++;
    transfer->maxBodySize = limits.maxBodySize;
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        throw Error("Cannot start libcurl");
    }
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, limits.userAgent.c_str());
    // Every encoding this libcurl unpacks: gzip, deflate, brotli, zstd.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // Offers HTTP/2 over TLS only; plain http stays with HTTP/1.1.
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeout.count()));
    // Connecting gets the shorter of the two limits: with 30 s in all and 10 s for a stall, 10 s.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::min(limits.timeout, limits.stallTimeout).count()));
    // Less than a byte a second for the stall timeout: the server has stopped.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // libcurl counts this in whole seconds, so 1500 ms becomes 2. At least 1, because 0 would
    // switch the check off.
    curl_easy_setopt(
        easy, CURLOPT_LOW_SPEED_TIME,
        std::max(1L, static_cast<long>(
                         std::chrono::ceil<std::chrono::seconds>(limits.stallTimeout).count())));
    // Ends the transfer before the body when Content-Length already tells a larger size.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodySize));
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    // OnProgress is called only with this set to 0.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    if (curl_multi_add_handle(state_->multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        throw Error("Cannot start libcurl");
    }
    const std::uint64_t id = transfer->answer.id;
    // Moving the unique_ptr leaves the Transfer where it is, so the pointers given to libcurl
    // above stay valid.
    state_->running.emplace(easy, std::move(transfer));
    return id;
}

std::size_t HttpTransfers::Running() const {
    return state_->running.size();
}

// An ended transfer moves from the map to bytesDone within one Work call, so it is counted once:
// 1000 done and 300 and 200 under way give 1500.
std::int64_t HttpTransfers::BytesReceived() const {
    std::int64_t bytes = state_->bytesDone;
    for (const auto& [easy, transfer] : state_->running) {
        bytes += transfer->answer.bytesReceived;
    }
    return bytes;
}

// With nothing running it returns at once, without waiting. The result may be empty, and an answer
// that failed is returned like the others, with its failure set.
std::vector<HttpAnswer> HttpTransfers::Work(std::chrono::milliseconds wait) {
    int active = 0;
    curl_multi_perform(state_->multi, &active);
    // Wait only while none has ended: an answer that came whole within the
    // perform above would otherwise wait out the poll.
    if (!state_->running.empty() && active == static_cast<int>(state_->running.size())) {
        curl_multi_poll(state_->multi, nullptr, 0, static_cast<int>(wait.count()), nullptr);
        curl_multi_perform(state_->multi, &active);
    }
    std::vector<HttpAnswer> ended;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(state_->multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        CURL* easy = message->easy_handle;
        // Copied now, as the message is no longer valid once the handle is removed.
        const CURLcode code = message->data.result;
        const auto found = state_->running.find(easy);
        if (found == state_->running.end()) {
            continue;
        }
        // Taken out of the map but kept alive to the end of this turn, past the cleanup of the
        // handle that points to it.
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        state_->running.erase(found);
        HttpAnswer& answer = transfer->answer;
        curl_off_t received = 0;
        curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
        // The final count replaces the last one OnProgress saw, which may lag behind.
        answer.bytesReceived = received;
        state_->bytesDone += received;
        // Stays 0 when no status line came.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &answer.status);
        // Asked first: a transfer the callbacks stopped also has an error code, which would hide
        // the real reason.
        if (transfer->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            answer.failure = "larger than " + std::to_string(state_->limits.maxBodySize) + " bytes";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            answer.failure = "timed out";
        } else if (code != CURLE_OK) {
            answer.failure =
                transfer->error[0] != '\0' ? transfer->error : curl_easy_strerror(code);
        }
        // A partial body is not passed on and its memory is given back; the status and headers
        // stay.
        if (!answer.failure.empty()) {
            answer.body.clear();
            answer.body.shrink_to_fit();
        }
        curl_multi_remove_handle(state_->multi, easy);
        curl_easy_cleanup(easy);
        ended.push_back(std::move(answer));
    }
    return ended;
}

}  // namespace lexoscope::fetch
