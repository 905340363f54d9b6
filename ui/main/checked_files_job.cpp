#include "ui/main/checked_files_job.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <new>

#include "core/reading/page_loading.h"
#include "core/text/codepage.h"
#include "core/text/error.h"

namespace lexoscope::ui {

namespace {

CheckedFilesProgress Shown(const CheckedRunProgress& progress) {
    if (progress.step == CheckedRunProgress::Step::Grouping) {
        return {progress.entryCount, progress.entryCount, true};
    }
    return {std::min(progress.entriesDone + 1, progress.entryCount), progress.entryCount, false};
}

// Carries the run's progress from whichever thread reports it to the thread
// that made the relay. Only the latest report is kept and one delivery at a
// time is queued, so a fast run cannot flood the event queue, and the shows
// are at least interval ms apart.
class ProgressRelay {
  public:
    ProgressRelay(const std::function<void(const CheckedFilesProgress&)>& show, int interval)
        : show_(show), interval_(interval) {}

    // Any thread, one call at a time.
    void Report(const CheckedFilesProgress& progress) {
        const std::lock_guard lock(mutex_);
        latest_ = progress;
        if (queued_) {
            return;
        }
        queued_ = true;
        QMetaObject::invokeMethod(
            &receiver_, [this] { Deliver(); }, Qt::QueuedConnection);
    }

    // The caller's thread, before any other thread reports: shown at once,
    // so that no later report can take its place.
    void ShowNow(const CheckedFilesProgress& progress) {
        shown_.start();
        show_(progress);
    }

  private:
    void Deliver() {
        const qint64 wait = shown_.isValid() ? interval_ - shown_.elapsed() : 0;
        if (wait > 0) {
            QTimer::singleShot(std::chrono::milliseconds(wait), &receiver_, [this] { Show(); });
            return;
        }
        Show();
    }

    void Show() {
        CheckedFilesProgress progress;
        {
            const std::lock_guard lock(mutex_);
            progress = latest_;
            queued_ = false;
        }
        shown_.start();
        show_(progress);
    }

    const std::function<void(const CheckedFilesProgress&)>& show_;
    const int interval_;
    QElapsedTimer shown_;
    std::mutex mutex_;
    CheckedFilesProgress latest_;
    bool queued_ = false;
    // Destroyed first: a delivery still queued goes with it.
    QObject receiver_;
};

}  // namespace

RunOutcome RunCheckedFilesInBackground(
    RunRequest request, const std::function<void(const CheckedFilesProgress&)>& onProgress,
    ResultTable& table, const CheckedFilesJobOptions& options) {
    // The caller's stop, or the application's end.
    std::stop_source stop;
    const std::stop_callback forwardStop(options.stop, [&stop] { stop.request_stop(); });
    std::exception_ptr error;
    RunOutcome outcome = RunOutcome::Finished;
    ResultTable result;
    RunDetails resultDetails;
    DroppedFragments dropped;
    std::int64_t pagesWithoutMainContent = 0;
    RunNotes notes;
    CodePage codePage = CodePage::Open(request.codePageName);
    ProgressRelay relay(onProgress, options.progressInterval);
    if (onProgress && !request.entries.empty()) {
        relay.ShowNow({1, request.entries.size(), false});
    }
    const bool detailed = request.details && options.details != nullptr;

    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            auto buffers = std::make_unique<Buffers>(codePage);
            auto details = detailed ? std::make_unique<RunDetails>() : nullptr;
            const RunPlaces places{.codePage = codePage,
                                   .buffers = *buffers,
                                   .details = details ? &details->groups : nullptr,
                                   .dropped = &dropped,
                                   .pagesWithoutMainContent = &pagesWithoutMainContent,
                                   .notes = &notes};
            if (details) {
                for (const FileEntry& entry : request.entries) {
                    if (entry.checked) {
                        (PassesExistenceTest(entry.path) ? details->pagesRead
                                                         : details->pagesPassedOver) += 1;
                    }
                }
            }
            CheckedRunOptions runOptions;
            // The windows show the table alone after this run.
            runOptions.keepFragments = false;
            if (onProgress) {
                runOptions.onProgress = [&relay](const CheckedRunProgress& progress) {
                    relay.Report(Shown(progress));
                };
            }
            runOptions.stop = stop.get_token();
            outcome = options.runner(request, places, runOptions);
            if (outcome == RunOutcome::Finished) {
                result = std::move(buffers->table);
                if (details) {
                    resultDetails = std::move(*details);
                }
            }
            // Freeing the buffers and the list of a big run takes a while:
            // not on the GUI thread.
            buffers.reset();
            request.entries = {};
            if (outcome == RunOutcome::Finished && details) {
                resultDetails.request = request;
            }
        } catch (const std::bad_alloc&) {
            // The run names the page or step; this is what is left around it.
            error =
                std::make_exception_ptr(NotEnoughMemoryTo("count the words of the checked files"));
        } catch (...) {
            error = std::current_exception();
        }
    }));
    worker->setObjectName(QStringLiteral("CheckedFilesRun"));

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
        // Qt only warns when the system has no room for another thread.
        throw Error("Cannot start a thread to read the pages");
    }
    loop.exec();
    if (!finished) {
        // Only the application's end (QCoreApplication::exit) ends the loop
        // before the worker: no event loop runs from now on, so the run stops
        // before its next entry.
        stop.request_stop();
    }
    worker->wait();
    if (error) {
        std::rethrow_exception(error);
    }
    table = std::move(result);
    if (options.details != nullptr) {
        *options.details = std::move(resultDetails);
    }
    if (options.dropped != nullptr && outcome == RunOutcome::Finished) {
        *options.dropped = dropped;
    }
    if (options.pagesWithoutMainContent != nullptr && outcome == RunOutcome::Finished) {
        *options.pagesWithoutMainContent = pagesWithoutMainContent;
    }
    if (options.notes != nullptr && outcome == RunOutcome::Finished) {
        *options.notes = std::move(notes);
    }
    return outcome;
}

}  // namespace lexoscope::ui
