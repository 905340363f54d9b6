#include "ui/main/site_fetch_job.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

#include "core/text/error.h"

namespace lexoscope::ui {

namespace {

// Carries what the fetching thread reports to the thread that made the
// relay: the latest progress and every stopped page, with one delivery at a
// time queued, so a fast fetch cannot flood the event queue, and the shows
// at least interval ms apart.
class FetchRelay {
  public:
    explicit FetchRelay(const SiteFetchReports& reports) : reports_(reports) {}

    // The fetching thread.
    void Progress(const fetch::FetchProgress& progress) {
        const std::lock_guard lock(mutex_);
        progress_ = progress;
        QueueLocked();
    }
    void Stopped(const std::string& line) {
        const std::lock_guard lock(mutex_);
        stopped_.append(QString::fromStdString(line));
        QueueLocked();
    }

    // The caller's thread, once the fetch has ended: what is still waiting.
    void Flush() { Show(); }

  private:
    void QueueLocked() {
        if (queued_)
            return;
        queued_ = true;
        QMetaObject::invokeMethod(
            &receiver_, [this] { Deliver(); }, Qt::QueuedConnection);
    }

    void Deliver() {
        const qint64 wait = shown_.isValid() ? reports_.interval - shown_.elapsed() : 0;
        if (wait > 0) {
            QTimer::singleShot(std::chrono::milliseconds(wait), &receiver_, [this] { Show(); });
            return;
        }
        Show();
    }

    void Show() {
        std::optional<fetch::FetchProgress> progress;
        QStringList stopped;
        {
            const std::lock_guard lock(mutex_);
            progress.swap(progress_);
            stopped.swap(stopped_);
            queued_ = false;
        }
        shown_.start();
        if (progress && reports_.onProgress)
            reports_.onProgress(*progress);
        if (!stopped.isEmpty() && reports_.onPagesStopped)
            reports_.onPagesStopped(stopped);
    }

    const SiteFetchReports& reports_;
    QElapsedTimer shown_;
    std::mutex mutex_;
    std::optional<fetch::FetchProgress> progress_;
    QStringList stopped_;
    bool queued_ = false;
    // Destroyed first: a delivery still queued goes with it.
    QObject receiver_;
};

}  // namespace

fetch::FetchResult RunSiteFetchInBackground(const fetch::FetchRequest& request,
                                            const SiteFetcher& fetcher,
                                            const SiteFetchReports& reports,
                                            std::atomic<bool>& cancel) {
    FetchRelay relay(reports);
    fetch::FetchObserver observer;
    observer.onProgress = [&relay](const fetch::FetchProgress& progress) {
        relay.Progress(progress);
    };
    observer.onPageStopped = [&relay](const std::string& line) { relay.Stopped(line); };
    observer.cancel = &cancel;

    std::exception_ptr error;
    fetch::FetchResult result;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            result = fetcher(request, observer);
        } catch (...) {
            error = std::current_exception();
        }
    }));
    worker->setObjectName(QStringLiteral("SiteFetch"));

    QEventLoop loop;
    bool finished = false;
    QObject::connect(
        worker.get(), &QThread::finished, &loop,
        [&] {
            finished = true;
            loop.quit();
        },
        Qt::QueuedConnection);
    worker->start();
    if (!worker->isRunning() && !worker->isFinished()) {
        throw Error("Cannot start a thread to read the site");
    }
    loop.exec();
    if (!finished) {
        // Only the application's end ends the loop before the worker.
        cancel = true;
    }
    worker->wait();
    relay.Flush();
    if (error) {
        std::rethrow_exception(error);
    }
    return result;
}

}  // namespace lexoscope::ui
