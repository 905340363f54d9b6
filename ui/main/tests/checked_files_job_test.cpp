#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <stdexcept>

#include "core/error.h"
#include "ui/main/checked_files_job.h"

using lexoscope::Buffers;
using lexoscope::CodePage;
using lexoscope::FileEntry;
using lexoscope::ResultTable;
using lexoscope::RunSettings;
using lexoscope::ui::CheckedFilesProgress;
using lexoscope::ui::RunCheckedFilesInBackground;

// The checked-files run off the GUI thread: same results, events handled
// while it works, the last step shown, errors passed on.
class CheckedFilesJobTest : public QObject {
    Q_OBJECT

  private slots:
    void the_table_is_that_of_the_run_on_the_calling_thread() {
        QTemporaryDir pages;
        std::vector<FileEntry> entries;
        for (int i = 0; i < 5; ++i) {
            const QString path = pages.path() + QString("/p%1.htm").arg(i);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray text = "<html><body><p>";
            for (int j = 0; j <= i; ++j)
                text += "alpha bravo" + QByteArray::number(j % 3) + " charlie ";
            file.write(text + "</p></body></html>\n");
            entries.push_back({path.toStdString(), i != 2});
        }
        entries.push_back({(pages.path() + "/missing.htm").toStdString(), true});

        const CodePage codePage = CodePage::Open("windows-1251");
        Buffers direct(codePage);
        RunSettings settings{codePage};
        settings.keywords = true;
        lexoscope::RunCheckedFiles(
            entries.size(), [&](std::size_t row) { return entries[row]; }, {}, settings, direct);
        QVERIFY(direct.table.Count() > 0);

        ResultTable table;
        RunCheckedFilesInBackground(entries, "windows-1251", true, {}, table);
        QCOMPARE(table.RowTexts(), direct.table.RowTexts());
    }

    void events_are_handled_while_it_works_and_the_last_step_is_shown() {
        // A run that reaches its last entry, then works until the calling
        // thread has shown the last step (or ten seconds have passed).
        std::atomic<bool> lastStepShown{false};
        std::atomic<bool> onWorker{false};
        const QThread* caller = QThread::currentThread();
        const auto runner = [&](const std::vector<FileEntry>& entries,
                                const std::function<void(std::size_t)>& beforeEntry,
                                const RunSettings&, Buffers& buffers) {
            onWorker = QThread::currentThread() != caller;
            for (std::size_t i = 0; i < entries.size(); ++i)
                beforeEntry(i);
            QElapsedTimer waited;
            waited.start();
            while (!lastStepShown && waited.elapsed() < 10000)
                QThread::msleep(1);
            buffers.table.AppendRow("alpha", "3");
        };
        QList<CheckedFilesProgress> shown;
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        ticker.start(1);
        ResultTable table;
        RunCheckedFilesInBackground(
            {{"a", true}, {"b", true}, {"c", false}}, "windows-1251", false,
            [&](const CheckedFilesProgress& progress) {
                shown.append(progress);
                if (progress.lastStep)
                    lastStepShown = true;
            },
            table, runner, 5);
        QVERIFY(onWorker);
        QVERIFY2(lastStepShown, "the last step was not shown while the run worked");
        QVERIFY(ticks > 0);
        QCOMPARE(shown.last().entry, std::size_t(3));
        QCOMPARE(shown.last().count, std::size_t(3));
        QCOMPARE(table.RowTexts(), std::vector<std::string>({"alpha=3"}));
    }

    void an_error_of_the_run_is_rethrown_and_the_table_kept() {
        const auto runner = [](const std::vector<FileEntry>&,
                               const std::function<void(std::size_t)>&, const RunSettings&,
                               Buffers& buffers) {
            buffers.table.AppendRow("half", "1");
            throw lexoscope::Error("Line too long");
        };
        ResultTable table;
        table.AppendRow("before", "2");
        QString message;
        try {
            RunCheckedFilesInBackground({{"a", true}}, "windows-1251", false, {}, table, runner);
        } catch (const std::exception& error) {
            message = error.what();
        }
        QCOMPARE(message, QString("Line too long"));
        QCOMPARE(table.RowTexts(), std::vector<std::string>({"before=2"}));
    }
};

QTEST_MAIN(CheckedFilesJobTest)
#include "checked_files_job_test.moc"
