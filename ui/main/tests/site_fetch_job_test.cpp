// The fetch on its worker thread: what it reports reaches the calling
// thread whole and in order, its cancel flag is the caller's, its error is
// rethrown.
#include <QThread>
#include <QtTest>
#include <atomic>
#include <string>

#include "core/text/error.h"
#include "ui/main/site_fetch_job.h"

using lexoscope::fetch::FetchObserver;
using lexoscope::fetch::FetchProgress;
using lexoscope::fetch::FetchRequest;
using lexoscope::fetch::FetchResult;
using lexoscope::ui::RunSiteFetchInBackground;
using lexoscope::ui::SiteFetchReports;

class SiteFetchJobTest : public QObject {
    Q_OBJECT

  private slots:
    // However fast the fetch reports and however the reports are spaced,
    // every stopped page arrives, in order, on the calling thread, and the
    // last progress shown is the fetch's last, all before the call returns.
    void every_report_arrives_on_the_calling_thread_data() {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("interval");
        QTest::newRow("none") << 0 << 100;
        QTest::newRow("one") << 1 << 100;
        QTest::newRow("a burst, spaced") << 3000 << 100;
        QTest::newRow("a burst, unspaced") << 3000 << 0;
    }

    void every_report_arrives_on_the_calling_thread() {
        QFETCH(int, pages);
        QFETCH(int, interval);
        FetchRequest request;
        request.startUrl = "http://example.org/";
        std::atomic<bool> cancel{false};
        QStringList stopped;
        std::optional<FetchProgress> lastShown;
        bool offThread = false;
        SiteFetchReports reports;
        reports.interval = interval;
        reports.onProgress = [&](const FetchProgress& progress) {
            offThread |= QThread::currentThread() != thread();
            lastShown = progress;
        };
        reports.onPagesStopped = [&](const QStringList& lines) {
            offThread |= QThread::currentThread() != thread();
            stopped += lines;
        };
        const FetchResult result = RunSiteFetchInBackground(
            request,
            [&](const FetchRequest& given, const FetchObserver& observer) {
                for (int page = 1; page <= pages; ++page) {
                    observer.onPageStopped(given.startUrl + std::to_string(page) + ": 404");
                    observer.onProgress(FetchProgress{.fetched = page, .failed = page});
                }
                return FetchResult{"folder", 0, pages, observer.cancel->load()};
            },
            reports, cancel);
        QVERIFY(!offThread);
        QCOMPARE(result.pagesFailed, pages);
        QCOMPARE(result.folder, "folder");
        QCOMPARE(stopped.size(), pages);
        for (int page = 1; page <= pages; ++page)
            QCOMPARE(stopped[page - 1], QString("http://example.org/%1: 404").arg(page));
        QCOMPARE(lastShown.has_value(), pages > 0);
        if (lastShown)
            QCOMPARE(lastShown->fetched, pages);
    }

    // The flag the fetch checks is the caller's: set from the calling
    // thread while the fetch waits, the fetch sees it.
    void the_cancel_flag_is_the_callers() {
        std::atomic<bool> cancel{false};
        SiteFetchReports reports;
        reports.onProgress = [&](const FetchProgress&) { cancel = true; };
        const FetchResult result = RunSiteFetchInBackground(
            FetchRequest{},
            [](const FetchRequest&, const FetchObserver& observer) {
                observer.onProgress({});
                // Bounded: a flag that never comes fails the test, not hangs it.
                for (int turn = 0; turn < 20000 && !observer.cancel->load(); ++turn)
                    QThread::msleep(1);
                return FetchResult{"", 0, 0, observer.cancel->load()};
            },
            reports, cancel);
        QVERIFY(result.cancelled);
    }

    void an_error_of_the_fetch_is_rethrown_after_its_reports() {
        std::atomic<bool> cancel{false};
        QStringList stopped;
        SiteFetchReports reports;
        reports.onPagesStopped = [&](const QStringList& lines) { stopped += lines; };
        QString message;
        try {
            RunSiteFetchInBackground(
                FetchRequest{},
                [](const FetchRequest&, const FetchObserver& observer) -> FetchResult {
                    observer.onPageStopped("http://example.org/: refused");
                    throw lexoscope::Error("Cannot read the start page");
                },
                reports, cancel);
        } catch (const lexoscope::Error& error) {
            message = error.what();
        }
        QCOMPARE(message, "Cannot read the start page");
        QCOMPARE(stopped, QStringList({"http://example.org/: refused"}));
    }
};

QTEST_MAIN(SiteFetchJobTest)
#include "site_fetch_job_test.moc"
