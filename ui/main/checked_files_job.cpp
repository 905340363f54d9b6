#include "ui/main/checked_files_job.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <exception>
#include <memory>

#include "core/codepage.h"

namespace lexoscope::ui {

CheckedFilesRunner CoreCheckedFilesRunner() {
    return [](const std::vector<FileEntry>& entries,
              const std::function<void(std::size_t)>& beforeEntry, const RunSettings& settings,
              Buffers& buffers) {
        std::size_t next = 0;
        RunCheckedFiles(
            entries.size(), [&entries](std::size_t row) { return entries[row]; },
            [&] { beforeEntry(next++); }, settings, buffers);
    };
}

void RunCheckedFilesInBackground(std::vector<FileEntry> entries, const std::string& codePageName,
                                 bool keywords,
                                 const std::function<void(const CheckedFilesProgress&)>& onProgress,
                                 ResultTable& table, const CheckedFilesRunner& runner,
                                 int progressInterval) {
    const std::size_t count = entries.size();
    // Written by the worker, read by the timer below.
    std::atomic<std::size_t> begun{0};
    std::exception_ptr error;
    ResultTable result;
    CodePage codePage = CodePage::Open(codePageName);

    QThread* worker = QThread::create([&] {
        try {
            auto buffers = std::make_unique<Buffers>(codePage);
            RunSettings settings{codePage};
            settings.keywords = keywords;
            runner(
                entries, [&begun](std::size_t entry) { begun.store(entry + 1); }, settings,
                *buffers);
            result = std::move(buffers->table);
            // Freeing the pages and fragments of a big run takes a while: not
            // on the GUI thread.
            buffers.reset();
            entries = {};
        } catch (...) {
            error = std::current_exception();
        }
    });
    worker->setObjectName(QStringLiteral("CheckedFilesRun"));

    QEventLoop loop;
    QTimer progress;
    std::size_t reported = 0;
    bool lastStepReported = false;
    const auto report = [&] {
        const std::size_t entry = begun.load();
        const bool lastStep = count > 0 && entry >= count;
        if (!onProgress || (entry == reported && lastStep == lastStepReported))
            return;
        reported = entry;
        lastStepReported = lastStep;
        onProgress({entry, count, lastStep});
    };
    bool finished = false;
    QObject::connect(&progress, &QTimer::timeout, &loop, report);
    QObject::connect(
        worker, &QThread::finished, &loop,
        [&] {
            finished = true;
            loop.quit();
        },
        Qt::QueuedConnection);
    progress.start(progressInterval);
    worker->start();
    // Only the worker's end counts: a loop ended by anything else goes on.
    while (!finished) {
        loop.exec();
    }
    worker->wait();
    progress.stop();
    delete worker;
    if (error)
        std::rethrow_exception(error);
    table = std::move(result);
}

}  // namespace lexoscope::ui
