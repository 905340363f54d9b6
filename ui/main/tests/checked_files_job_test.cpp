#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <optional>
#include <random>
#include <stdexcept>
#include <stop_token>

#include "core/text/error.h"
#include "testing/checked_files_in_order.h"
#include "ui/main/checked_files_job.h"

using lexoscope::Buffers;
using lexoscope::CheckedRunOptions;
using lexoscope::CheckedRunProgress;
using lexoscope::CodePage;
using lexoscope::FileEntry;
using lexoscope::Reading;
using lexoscope::ResultTable;
using lexoscope::RunOutcome;
using lexoscope::RunPlaces;
using lexoscope::RunRequest;
using lexoscope::ui::CheckedFilesJobOptions;
using lexoscope::ui::CheckedFilesProgress;
using lexoscope::ui::RunCheckedFilesInBackground;

namespace {

// Pages of words that share stems and of seeded random tokens, some
// unchecked, one missing, one with a byte-order mark and keywords, so that
// the grouping and the order of first occurrence both matter.
std::vector<FileEntry> WritePages(const QString& folder, int count) {
    static const char* const kStems[] = {"garden", "plant", "water", "window", "house"};
    static const char* const kEndings[] = {"", "s", "ing", "ed", "er"};
    // The fixed seed makes the same pages on each run of the test, so a failure can be repeated.
    std::mt19937 random(11);
    std::vector<FileEntry> entries;
    for (int i = 0; i < count; ++i) {
        // Pads the number to three digits, so page 7 is p007.htm.
        const QString path = folder + QString("/p%1.htm").arg(i, 3, 10, QChar('0'));
        // Pages 3, 10, 24 and so on start with the three bytes of the UTF-8 byte-order mark.
        QByteArray text = i % 7 == 3 ? "\xEF\xBB\xBF" : "";
        text += "<html><head><meta name=\"keywords\" content=\"keyword" +
                QByteArray::number(i % 4) + " seeds\"></head><body>\n<p>";
        for (int word = 0; word < 60; ++word) {
            // About one word in three is five random letters from a to f, which gives many rare
            // words beside the 25 forms built from stems and endings.
            if (random() % 3 == 0) {
                QByteArray token;
                for (int letter = 0; letter < 5; ++letter)
                    token += char('a' + random() % 6);
                text += token + ' ';
            } else {
                text += QByteArray(kStems[random() % 5]) + kEndings[random() % 5] + ' ';
            }
            // Breaks the line after words 20, 40 and 60, which keeps lines short; the run refuses
            // a line that is too long.
            if (word % 20 == 19)
                text += "</p>\n<p>";
        }
        QFile file(path);
        if (i != 17 && file.open(QIODevice::WriteOnly))
            file.write(text + "</p></body></html>\n");
        // Entries 2, 7, 12 and so on are unchecked: 24 of 120.
        entries.push_back({path.toStdString(), i % 5 != 2});
    }
    return entries;
}

// The checked-files run of the entries as the desktop asks for it.
RunRequest Request(std::vector<FileEntry> entries, const std::string& codePageName,
                   unsigned threads = 0, bool keywords = false, bool unicode = false) {
    // Fields not set here keep the defaults of RunRequest. The entries are taken by value and
    // moved in, so a caller's own list stays usable afterwards.
    RunRequest request;
    request.checked = true;
    request.entries = std::move(entries);
    request.codePageName = codePageName;
    request.readingKind = unicode ? Reading::Kind::Unicode : Reading::Kind::CodePage;
    request.keywords = keywords;
    request.threads = threads;
    return request;
}

// The expected result for the parallel test: the same entries go through the in-order run, which
// gets them as its own argument, so the request carries an empty list.
ResultTable OnePageAtATime(const std::vector<FileEntry>& entries, const std::string& codePageName,
                           bool keywords) {
    const CodePage codePage = CodePage::Open(codePageName);
    Buffers buffers(codePage);
    lexoscope::testing::RunCheckedFilesInOrder(entries, Request({}, codePageName, 0, keywords),
                                               {.codePage = codePage, .buffers = buffers});
    // The table is a member of the local buffers, so it is copied out before they are destroyed.
    return buffers.table;
}

}  // namespace

// The checked-files run off the GUI thread, its pages in parallel: the table
// of the one-page-at-a-time run, events handled while it works, the progress
// in list order up to the last step, errors passed on, a stop honoured.
class CheckedFilesJobTest : public QObject {
    Q_OBJECT

  private slots:
    // The rows differ in thread count, code page and keywords; 0 threads stands for every core.
    void the_table_is_that_of_the_one_page_at_a_time_run_data() {
        QTest::addColumn<unsigned>("threads");
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<bool>("keywords");
        QTest::newRow("1 thread") << 1u << "windows-1251" << false;
        QTest::newRow("2 threads") << 2u << "windows-1251" << true;
        QTest::newRow("3 threads, windows-1252") << 3u << "windows-1252" << false;
        QTest::newRow("8 threads") << 8u << "windows-1252" << true;
        QTest::newRow("every core") << 0u << "windows-1251" << true;
    }

    void the_table_is_that_of_the_one_page_at_a_time_run() {
        QFETCH(unsigned, threads);
        QFETCH(QString, codePage);
        QFETCH(bool, keywords);
        QTemporaryDir pages;
        const std::vector<FileEntry> entries = WritePages(pages.path(), 120);
        const ResultTable expected = OnePageAtATime(entries, codePage.toStdString(), keywords);
        // Makes sure that the pages gave a table of some size, since two nearly empty tables would
        // match without proving much.
        QVERIFY(expected.Count() > 20);

        QList<CheckedFilesProgress> shown;
        ResultTable table;
        CheckedFilesJobOptions options;
        // Uses the smallest interval, so that the order of the steps is checked on as many reports
        // as possible.
        options.progressInterval = 0;
        const RunOutcome outcome = RunCheckedFilesInBackground(
            Request(entries, codePage.toStdString(), threads, keywords),
            [&](const CheckedFilesProgress& progress) { shown.append(progress); }, table, options);
        QCOMPARE(outcome, RunOutcome::Finished);
        // Compares the rows in sequence, so a different order fails as well as a different count.
        QCOMPARE(table.RowTexts(), expected.RowTexts());
        // Shown in list order, ending with the last step.
        QVERIFY(!shown.isEmpty());
        // Entries are numbered from 1. A number may repeat or be skipped, but it must not go back,
        // even though the pages are read in parallel.
        for (qsizetype i = 0; i < shown.size(); ++i) {
            QCOMPARE(shown[i].count, entries.size());
            QVERIFY(shown[i].entry >= 1 && shown[i].entry <= entries.size());
            if (i > 0)
                QVERIFY(shown[i].entry >= shown[i - 1].entry);
        }
        // The end has to be reported even if earlier steps were passed over, or the window would
        // stop short of the full count.
        QVERIFY(shown.last().lastStep);
        QCOMPARE(shown.last().entry, entries.size());
    }

    void the_run_works_on_a_worker_without_keeping_fragments() {
        // A run that reaches its last entry, then works until the calling
        // thread has shown the last step (or ten seconds have passed).
        std::atomic<bool> lastStepShown{false};
        // Set by the worker, as lastStepShown is set by the calling thread, so both are atomic.
        // seen and seenThreads are plain because they are read only after the run has returned.
        std::atomic<bool> onWorker{false};
        CheckedRunOptions seen;
        unsigned seenThreads = 0;
        const QThread* caller = QThread::currentThread();
        CheckedFilesJobOptions options;
        options.progressInterval = 5;
        // Replaces the core's run, so the test decides what is reported and when the run ends; no
        // page is opened, and the paths "a", "b" and "c" need not exist.
        options.runner = [&](const RunRequest& request, const RunPlaces& places,
                             const CheckedRunOptions& runOptions) {
            const std::vector<FileEntry>& entries = request.entries;
            Buffers& buffers = places.buffers;
            onWorker = QThread::currentThread() != caller;
            seen = runOptions;
            seenThreads = request.threads;
            for (std::size_t i = 0; i < entries.size(); ++i)
                runOptions.onProgress({CheckedRunProgress::Step::Pages, i + 1, entries.size(), 0});
            // The grouping step after the last page is the one the calling thread is expected to
            // receive with lastStep set.
            runOptions.onProgress(
                {CheckedRunProgress::Step::Grouping, entries.size(), entries.size(), 0});
            QElapsedTimer waited;
            waited.start();
            // Keeps the run unfinished until the report has been shown. If the calling thread
            // showed it only after the run, the wait would last the full ten seconds and the check
            // of lastStepShown would fail.
            while (!lastStepShown && waited.elapsed() < 10000)
                QThread::msleep(1);
            // Written to the run's own buffers; the last comparison shows that the row reaches the
            // caller's table.
            buffers.table.AppendRow("alpha", "3");
            return RunOutcome::Finished;
        };
        QList<CheckedFilesProgress> shown;
        int ticks = 0;
        // The timer belongs to the calling thread and fires only while that thread handles events,
        // so a tick proves that the thread was not blocked.
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        ticker.start(1);
        ResultTable table;
        RunCheckedFilesInBackground(
            Request({{"a", true}, {"b", true}, {"c", false}}, "windows-1251", 3),
            [&](const CheckedFilesProgress& progress) {
                shown.append(progress);
                if (progress.lastStep)
                    lastStepShown = true;
            },
            table, options);
        QVERIFY(onWorker);
        QCOMPARE(seenThreads, 3u);
        QVERIFY(!seen.keepFragments);
        QVERIFY2(lastStepShown, "the last step was not shown while the run worked");
        QVERIFY(ticks > 0);
        // The first entry is shown even with an interval of 5, and the unchecked third entry
        // counts in the total.
        QCOMPARE(shown.first().entry, std::size_t(1));
        QCOMPARE(shown.last().entry, std::size_t(3));
        QCOMPARE(shown.last().count, std::size_t(3));
        QCOMPARE(table.RowTexts(), std::vector<std::string>({"alpha=3"}));
    }

    // The run reads as asked: its own code page of that name, the keywords
    // and the Unicode switch.
    void the_run_is_given_the_page_reading_data() {
        // Covers keywords and Unicode in all four combinations, so a mix-up of the two flags would
        // show.
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<bool>("keywords");
        QTest::addColumn<bool>("unicode");
        QTest::newRow("classic") << "windows-1251" << false << false;
        QTest::newRow("keywords") << "windows-1252" << true << false;
        QTest::newRow("unicode") << "windows-1251" << false << true;
        QTest::newRow("unicode, keywords") << "windows-1252" << true << true;
    }

    void the_run_is_given_the_page_reading() {
        QFETCH(QString, codePage);
        QFETCH(bool, keywords);
        QFETCH(bool, unicode);
        QString seenCodePage;
        // Optional, so that a runner that was never called leaves them empty and cannot pass for
        // one that saw false.
        std::optional<bool> seenKeywords;
        std::optional<bool> seenUnicode;
        CheckedFilesJobOptions options;
        options.runner = [&](const RunRequest& request, const RunPlaces& places,
                             const CheckedRunOptions&) {
            // The name is read from the opened code page, not from the request, so the test covers
            // the page the job itself prepares.
            seenCodePage = QString::fromStdString(places.codePage.Name());
            seenKeywords = request.keywords;
            seenUnicode = request.IsUnicode();
            return RunOutcome::Finished;
        };
        ResultTable table;
        // The runner reports no progress, so an empty function is enough here.
        RunCheckedFilesInBackground(
            Request({{"a", true}}, codePage.toStdString(), 0, keywords, unicode), {}, table,
            options);
        QCOMPARE(seenCodePage, codePage);
        QCOMPARE(seenKeywords, std::optional<bool>(keywords));
        QCOMPARE(seenUnicode, std::optional<bool>(unicode));
    }

    void an_error_of_the_run_is_rethrown_and_the_table_kept_data() {
        // With one thread the failing page is met in turn; with four, other pages may be in work
        // when it fails.
        QTest::addColumn<unsigned>("threads");
        QTest::newRow("1 thread") << 1u;
        QTest::newRow("4 threads") << 4u;
    }

    void an_error_of_the_run_is_rethrown_and_the_table_kept() {
        QFETCH(unsigned, threads);
        QTemporaryDir pages;
        std::vector<FileEntry> entries = WritePages(pages.path(), 60);
        // Opening for writing empties page 40, which then holds a single line of more than 70000
        // bytes.
        QFile tooLong(QString::fromStdString(entries[40].path));
        QVERIFY(tooLong.open(QIODevice::WriteOnly));
        tooLong.write("<p>" + QByteArray(70000, 'x') + "</p>\n");
        // Closing writes the buffered bytes to disk before the run opens the page.
        tooLong.close();
        // Keeps the long page in the run whatever pattern WritePages uses for unchecked entries.
        entries[40].checked = true;

        ResultTable table;
        // A row from before the run tells a table that was kept from one that was cleared or
        // overwritten.
        table.AppendRow("before", "2");
        QString message;
        // If nothing is thrown, message stays empty and the comparison below fails. Catching
        // lexoscope::Error also checks that the type of the error survives the way from the worker
        // to the caller.
        try {
            RunCheckedFilesInBackground(Request(entries, "windows-1251", threads), {}, table);
        } catch (const lexoscope::Error& error) {
            message = error.what();
        }
        QCOMPARE(message, QString("Line too long"));
        QCOMPARE(table.RowTexts(), std::vector<std::string>({"before=2"}));
    }

    void a_stop_ends_the_run_without_a_table_data() {
        // One thread and four, since with several threads more pages can be in work when the stop
        // arrives.
        QTest::addColumn<unsigned>("threads");
        QTest::newRow("1 thread") << 1u;
        QTest::newRow("4 threads") << 4u;
    }

    // The stop is requested on the calling thread once it has shown the
    // fourth entry; the run's ordered step waits at that entry until then.
    void a_stop_ends_the_run_without_a_table() {
        QFETCH(unsigned, threads);
        QTemporaryDir pages;
        const std::vector<FileEntry> entries = WritePages(pages.path(), 120);
        std::stop_source stop;
        HeldRun held;
        CheckedFilesJobOptions options = held.Options();
        options.stop = stop.get_token();
        ResultTable table;
        table.AppendRow("before", "2");
        const RunOutcome outcome = RunCheckedFilesInBackground(
            Request(entries, "windows-1251", threads),
            [&](const CheckedFilesProgress& progress) {
                // Tests for at least 4 and not exactly 4, since reports can pass over an entry.
                // Asking again on a later report does no harm: a stop source takes the first
                // request and ignores the rest.
                if (progress.entry >= 4)
                    stop.request_stop();
            },
            table, options);
        // Checked first, so that a stop that never came is named as the cause and not seen as a
        // wrong outcome.
        QVERIFY2(!held.waitTimedOut, "the stop was not requested");
        QCOMPARE(outcome, RunOutcome::Stopped);
        // Unlike after an error, the row from before the run is gone too: a stopped run leaves the
        // table empty.
        QCOMPARE(table.Count(), std::size_t(0));
        // The pages in flight are finished, the list is not.
        QVERIFY2(held.lastDone < entries.size() / 2, qPrintable(QString::number(held.lastDone)));
    }

    // Last: once the application exits no event loop of this thread runs
    // again.
    void the_application_s_exit_stops_the_run() {
        QTemporaryDir pages;
        const std::vector<FileEntry> entries = WritePages(pages.path(), 120);
        HeldRun held;
        ResultTable table;
        const RunOutcome outcome = RunCheckedFilesInBackground(
            Request(entries, "windows-1251", 2),
            [&](const CheckedFilesProgress& progress) {
                // Runs on the calling thread while the job waits there. The test passes no stop
                // token of its own, so the stop that the held run sees has to come from the job's
                // reaction to the exit.
                if (progress.entry >= 4)
                    QCoreApplication::exit(0);
            },
            table, held.Options());
        // A time-out here means that the exit did not reach the run as a stop request.
        QVERIFY2(!held.waitTimedOut, "the run was not stopped");
        QCOMPARE(outcome, RunOutcome::Stopped);
        QCOMPARE(table.Count(), std::size_t(0));
    }

  private:
    // The core's run whose ordered step waits after the third entry until a
    // stop is requested (ten seconds at most).
    struct HeldRun {
        // Both are written from inside the run and read by the test, hence atomic.
        std::atomic<std::size_t> lastDone{0};
        std::atomic<bool> waitTimedOut{false};

        // The runner keeps a pointer to this object, so the HeldRun has to live until the run has
        // returned.
        CheckedFilesJobOptions Options() {
            CheckedFilesJobOptions options;
            options.progressInterval = 0;
            options.runner = [this](const RunRequest& request, const RunPlaces& places,
                                    const CheckedRunOptions& runOptions) {
                // A copy with only the progress function replaced; the stop token and the other
                // options stay those the job gave.
                CheckedRunOptions holding = runOptions;
                holding.onProgress = [&](const CheckedRunProgress& progress) {
                    // Passes the report on before waiting. The other way round, the calling thread
                    // would never see the entry that makes it ask for the stop, and the wait could
                    // end only by time.
                    runOptions.onProgress(progress);
                    lastDone = progress.entriesDone;
                    if (progress.entriesDone != 3)
                        return;
                    QElapsedTimer waited;
                    waited.start();
                    // Once the wait has timed out the flag stays set, so a further report with
                    // three entries done does not wait again and the run can finish.
                    while (!runOptions.stop.stop_requested() && !waitTimedOut) {
                        QThread::msleep(1);
                        waitTimedOut = waited.elapsed() > 10000;
                    }
                };
                // The pages are read by the core's own run, so the tests cover its real handling
                // of a stop. The call ends before holding and runOptions go out of scope, which
                // keeps the references in the lambda valid.
                return lexoscope::RunCheckedPages(request, places, holding);
            };
            return options;
        }
    };
};

QTEST_MAIN(CheckedFilesJobTest)
#include "checked_files_job_test.moc"
