#include "cli/site_reading.h"

#include <signal.h>

#include <optional>

#include "cli/terminal_text.h"
#include "core/text/error.h"

namespace cli {

namespace {

// "1 page", "2 pages".
std::string Pages(std::int64_t count) {
    return std::to_string(count) + (count == 1 ? " page" : " pages");
}

// Set by Ctrl-C while a fetch runs; the fetch reads it between its steps.
std::atomic<bool> gInterrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set in a signal handler");

extern "C" void StopFetch(int) {
    gInterrupted.store(true);
}

// While it lives, SIGINT asks the fetch to stop instead of ending the
// process; SA_RESETHAND lets a second one end it as the default does. No
// result file is being written yet, so the handler of
// RemoveResultTemporaryOnSignals has nothing to remove; it is put back after.
class InterruptStopsFetch {
  public:
    InterruptStopsFetch() {
        gInterrupted.store(false);
        if (sigaction(SIGINT, nullptr, &old_) != 0 || old_.sa_handler == SIG_IGN) {
            return;  // ignored, as in a background job: stays so
        }
        struct sigaction action {};
        action.sa_handler = StopFetch;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_RESTART;
        installed_ = sigaction(SIGINT, &action, nullptr) == 0;
    }
    ~InterruptStopsFetch() {
        if (installed_) {
            sigaction(SIGINT, &old_, nullptr);
        }
    }
    InterruptStopsFetch(const InterruptStopsFetch&) = delete;
    InterruptStopsFetch& operator=(const InterruptStopsFetch&) = delete;

  private:
    struct sigaction old_ {};
    bool installed_ = false;
};

}  // namespace

std::string FetchProgressText(const lexoscope::fetch::FetchProgress& progress) {
    const double megabytes = static_cast<double>(progress.bytes) / 1e6;
    const double perSecond =
        progress.seconds > 0 ? static_cast<double>(progress.fetched) / progress.seconds : 0.0;
    char rates[64];
    std::snprintf(rates, sizeof rates, ", %.1f MB, %.1f pages/s", megabytes, perSecond);
    return Pages(progress.fetched) + " fetched, " + std::to_string(progress.queued) + " queued, " +
           std::to_string(progress.failed) + " failed" + rates;
}

std::string SavedPagesText(const lexoscope::fetch::FetchResult& result) {
    return "saved " + Pages(result.pagesSaved) + " in " + result.folder;
}

lexoscope::fetch::FetchObserver SiteObserver(ProgressLine* progress, std::FILE* err,
                                             const std::atomic<bool>* cancel) {
    lexoscope::fetch::FetchObserver observer;
    if (progress != nullptr) {
        observer.onProgress = [progress](const lexoscope::fetch::FetchProgress& done) {
            progress->Draw(FetchProgressText(done));
        };
    }
    observer.onPageStopped = [progress, err](const std::string& line) {
        if (progress != nullptr) {
            progress->Clear();  // drawn again by the next progress
        }
        const std::string message = EscapedMessage("lexoscope-cli: " + line) + "\n";
        std::fputs(message.c_str(), err);
        std::fflush(err);
    };
    observer.cancel = cancel;
    return observer;
}

std::string ReadSite(const lexoscope::fetch::FetchRequest& request, bool quiet) {
    std::optional<ProgressLine> progress;
    if (ProgressLine::Wanted(quiet)) {
        progress.emplace();
    }
    lexoscope::fetch::FetchResult result;
    {
        const InterruptStopsFetch interrupts;
        result = lexoscope::fetch::FetchSite(
            request, SiteObserver(progress ? &*progress : nullptr, stderr, &gInterrupted));
    }
    if (progress) {
        progress->Clear();
    }
    const std::string saved = EscapedMessage("lexoscope-cli: " + SavedPagesText(result)) + "\n";
    std::fputs(saved.c_str(), stderr);
    if (result.cancelled || gInterrupted.load()) {
        throw lexoscope::Error("Cancelled");
    }
    return result.folder;
}

}  // namespace cli
