// The progress window's Cancel, and what runs and scans pass over.
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <QProgressBar>
#include <QTableWidget>
#include <condition_variable>
#include <mutex>

#include "main_window_fixture.h"
#include "ui/main/settings.h"

using lexoscope::CheckedRunOptions;
using lexoscope::CheckedRunProgress;
using lexoscope::RunOutcome;
using lexoscope::RunPlaces;
using lexoscope::RunRequest;

namespace {

// A checked-files run that tells it is one entry in, then waits until it is
// asked to stop: the test decides when it ends, with no time in between.
RunOutcome RunUntilStopped(const RunRequest& request, const RunPlaces&,
                           const CheckedRunOptions& options) {
    if (options.onProgress)
        options.onProgress({CheckedRunProgress::Step::Pages, 1, request.entries.size(), 0});
    std::mutex mutex;
    std::condition_variable_any stopped;
    std::unique_lock lock(mutex);
    stopped.wait(lock, options.stop, [] { return false; });
    return RunOutcome::Stopped;
}

}  // namespace

class MainWindowProgressTest : public MainWindowFixture {
    Q_OBJECT

    QLabel* Status() const { return window_->findChild<QLabel*>(control_name::kStatusLabel); }

    QAction* Action(const char* name) const { return window_->findChild<QAction*>(name); }

    QByteArray Saved(const QString& name) {
        dialogs_->saveAnswer = config_->path() + "/" + name;
        window_->SaveTable();
        return ReadFile(*dialogs_->saveAnswer);
    }

    // The rows and reasons of the passed-over list a click on the status
    // line shows; empty when it shows none.
    QStringList ClickStatusForList() {
        QStringList rows;
        dialogs_->onModal = [&](QDialog& dialog) {
            QCOMPARE(dialog.objectName(), QString("PassedOverDialog"));
            const auto* list = dialog.findChild<QTableWidget*>("PassedOverList");
            QVERIFY(list != nullptr);
            for (int row = 0; row < list->rowCount(); ++row)
                rows.append(QFileInfo(list->item(row, 0)->text()).fileName() + " | " +
                            list->item(row, 1)->text());
        };
        QTest::mouseClick(Status(), Qt::LeftButton);
        dialogs_->onModal = {};
        return rows;
    }

    static void SetModified(const QString& path, std::time_t when) {
        const utimbuf times{when, when};
        QCOMPARE(utime(QFile::encodeName(path).constData(), &times), 0);
    }

  private slots:
    void cancel_brings_the_previous_table_back_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("cancelled");
        QTest::newRow("English, button") << 2 << "button"
                                         << "Cancelled";
        QTest::newRow("Russian, button") << 1 << "button"
                                         << "Отменено";
        QTest::newRow("English, Esc") << 2 << "Esc"
                                      << "Cancelled";
        QTest::newRow("Russian, close") << 1 << "close"
                                        << "Отменено";
    }

    // Cancel stops the run; the window comes back as it was before it, but
    // for the status line, which says so.
    void cancel_brings_the_previous_table_back() {
        QFETCH(int, language);
        QFETCH(QString, how);
        QFETCH(QString, cancelled);
        WriteStore("\"Language\"=dword:0000000" + QByteArray::number(language));
        WritePage("a.htm", Words("alpha", 3));
        WritePage("b.htm", Words("bravo", 3));
        Start();
        lexoscope::ui::Settings().SetAnalysisOptions({.phrases = 2});
        ClickItem(1);
        SetChecked(0, true);
        const QStringList rows = TableRows();
        QCOMPARE(rows, QStringList({"bravo=3"}));
        const QByteArray savedJson = Saved("before.json");
        QVERIFY(!savedJson.isEmpty());
        const bool phrases = Action(control_name::kPhrasesAction)->isEnabled();
        QVERIFY(phrases);
        const QString status = Status()->text();

        window_->SetAnalysisRuns({.checkedPages = RunUntilStopped});
        bool ran = false;
        QTimer::singleShot(0, this, [&] {
            ran = true;
            QWidget* progress = ProgressWindow();
            QVERIFY(progress != nullptr);
            QCOMPARE(progress->size(), QSize(301, 70));
            // The run is one entry of two in.
            auto* bar = progress->findChild<QProgressBar*>("ProgressBar");
            QTRY_COMPARE_WITH_TIMEOUT(bar->value(), 1, 10000);
            QCOMPARE(bar->maximum(), 2);
            QVERIFY(TableRows().isEmpty());
            if (how == "button")
                QTest::mouseClick(progress->findChild<QPushButton*>("CancelButton"),
                                  Qt::LeftButton);
            else if (how == "Esc")
                QTest::keyClick(progress, Qt::Key_Escape);
            else
                progress->close();
        });
        window_->CountCheckedFiles();
        QVERIFY(ran);
        QVERIFY(!ProgressWindow());
        QVERIFY(!window_->Busy());
        QVERIFY(window_->isEnabled());
        QCOMPARE(TableRows(), rows);
        QCOMPARE(Status()->text(),
                 status.isEmpty() ? cancelled : cancelled + QStringLiteral("; ") + status);
        QCOMPARE(Action(control_name::kPhrasesAction)->isEnabled(), phrases);
        QCOMPARE(CheckedItems(), QStringList({"a.htm"}));
        QVERIFY(Boxes().isEmpty());
        QCOMPARE(Saved("after.json"), savedJson);

        // The next table says nothing of the cancelled run.
        ClickItem(0);
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
        QCOMPARE(Status()->text(), status);
    }

    // A code page chosen after the table was made, and opened by the run
    // that is then cancelled: the table back on screen reads as it did.
    void a_cancelled_run_leaves_the_table_in_its_own_code_page() {
        WriteStore("\"Language\"=dword:00000002\n\"CodePage\"=\"windows-1251\"");
        WritePage("a.htm",
                  "<html><body><p>\xea\xee\xf8\xea\xe0 \xea\xee\xf8\xea\xe0 "
                  "\xea\xee\xf8\xea\xe0</p></body></html>\n");
        Start();
        QCOMPARE(TableRows(), QStringList({"кошка=3"}));
        lexoscope::ui::Settings().SetCodePage(std::string("windows-1252"));
        SetChecked(0, true);
        window_->SetAnalysisRuns({.checkedPages = RunUntilStopped});
        QTimer::singleShot(0, this, [&] {
            QWidget* progress = ProgressWindow();
            QVERIFY(progress != nullptr);
            progress->close();
        });
        window_->CountCheckedFiles();
        QCOMPARE(TableRows(), QStringList({"кошка=3"}));
        QCOMPARE(Saved("after.txt"), QByteArray("\xea\xee\xf8\xea\xe0=3\r\n"));

        // The next run reads in the page chosen.
        ClickItem(0);
        QCOMPARE(TableRows(), QStringList({"êîøêà=3"}));
    }

    void passed_over_pages_are_told_and_listed_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("checkedStatus");
        QTest::addColumn<QStringList>("checkedList");
        QTest::addColumn<QString>("singleStatus");
        QTest::newRow("English")
            << 2
            << "Passed over 3 pages: 1 dated before 1980, 1 dated after 2107, 1 not a regular file"
            << QStringList({"b_old.htm | dated before 1980", "c_pipe.htm | not a regular file",
                            "d_late.htm | dated after 2107"})
            << "Passed over 1 page: 1 dated before 1980";
        QTest::newRow("Russian")
            << 1
            << "Пропущено страниц: 3 (с датой до 1980 года: 1, с датой после 2107 года: 1, не "
               "обычный файл: 1)"
            << QStringList({"b_old.htm | с датой до 1980 года", "c_pipe.htm | не обычный файл",
                            "d_late.htm | с датой после 2107 года"})
            << "Пропущено страниц: 1 (с датой до 1980 года: 1)";
    }

    // After a checked run and after a single file, the status line counts
    // what was passed over by reason; a click on it lists each page.
    void passed_over_pages_are_told_and_listed() {
        QFETCH(int, language);
        QFETCH(QString, checkedStatus);
        QFETCH(QStringList, checkedList);
        QFETCH(QString, singleStatus);
        WriteStore("\"Language\"=dword:0000000" + QByteArray::number(language));
        WritePage("a.htm", Words("alpha", 3));
        WritePage("b_old.htm", Words("bravo", 3));
        SetModified(pages_->path() + "/b_old.htm", 0);
        QCOMPARE(mkfifo(QFile::encodeName(pages_->path() + "/c_pipe.htm").constData(), 0600), 0);
        WritePage("d_late.htm", Words("delta", 3));
        // 2108-06-15 in any time zone.
        SetModified(pages_->path() + "/d_late.htm", std::time_t{4368996000});
        Start();
        QVERIFY(Status()->text().isEmpty());
        QVERIFY(ClickStatusForList().isEmpty());
        QCOMPARE(dialogs_->modalRuns, 0);

        window_->CheckAll();
        window_->CountCheckedFiles();
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
        QCOMPARE(Status()->text(), checkedStatus);
        // The line may not fit its place; its tip holds it whole.
        QVERIFY(Status()->toolTip().startsWith(checkedStatus + "\n"));
        QCOMPARE(ClickStatusForList(), checkedList);
        QVERIFY(Boxes().isEmpty());

        ClickItem(1);
        QCOMPARE(TableRows(), QStringList());
        QCOMPARE(Status()->text(), singleStatus);
        QCOMPARE(ClickStatusForList().size(), 1);

        // A language switch tells it again in the other language.
        window_->SwitchToEnglish();
        QCOMPARE(Status()->text(), QString("Passed over 1 page: 1 dated before 1980"));
        ClickItem(0);
        QVERIFY(Status()->text().isEmpty());
    }

    // A folder that cannot be listed is named in a message with the system's
    // reason, and the table of the folder listed before goes.
    void an_unreadable_folder_is_told_and_its_table_cleared_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("locked");
        QTest::newRow("English, missing") << 2 << "Cannot read the folder \"%1\". %2"
                                          << "Cannot read the folder: %1" << false;
        QTest::newRow("Russian, missing") << 1 << "Не удаётся прочитать папку \"%1\". %2"
                                          << "Не удаётся прочитать папку: %1" << false;
        QTest::newRow("English, mode 000") << 2 << "Cannot read the folder \"%1\". %2"
                                           << "Cannot read the folder: %1" << true;
    }

    void an_unreadable_folder_is_told_and_its_table_cleared() {
        QFETCH(int, language);
        QFETCH(QString, message);
        QFETCH(QString, status);
        QFETCH(bool, locked);
        if (locked && geteuid() == 0)
            QSKIP("root reads a folder of mode 000");
        WriteStore("\"Language\"=dword:0000000" + QByteArray::number(language));
        WritePage("a.htm", Words("alpha", 3));
        Start();
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
        const QString folder = pages_->path() + (locked ? "/locked" : "/gone");
        if (locked) {
            QVERIFY(QDir().mkdir(folder));
            QCOMPARE(chmod(QFile::encodeName(folder).constData(), 0), 0);
        }
        const QString reason = QString::fromLocal8Bit(strerror(locked ? EACCES : ENOENT));
        dialogs_->folderAnswer = folder.toStdString();
        window_->ChooseFolder();
        if (locked)
            chmod(QFile::encodeName(folder).constData(), 0700);
        QCOMPARE(BoxTexts(), QStringList({message.arg(folder, reason)}));
        QCOMPARE(Boxes().constFirst().caption, QString("Lexoscope"));
        QVERIFY(ListItems().isEmpty());
        QVERIFY(TableRows().isEmpty());
        QCOMPARE(Status()->text(), status.arg(reason));
    }

    // Start-up in a folder that is gone asks nothing: the status line tells
    // it, and the window is ready for another folder.
    void a_missing_folder_at_start_up_is_told_on_the_status_line() {
        WriteStore("\"Dir\"=\"" + pages_->path().toUtf8() + "/gone\"\n\"Language\"=dword:00000002");
        Start();
        QVERIFY(Boxes().isEmpty());
        QVERIFY(ListItems().isEmpty());
        QCOMPARE(Status()->text(),
                 "Cannot read the folder: " + QString::fromLocal8Bit(strerror(ENOENT)));
        WritePage("a.htm", Words("alpha", 3));
        dialogs_->folderAnswer = pages_->path().toStdString();
        window_->ChooseFolder();
        QVERIFY(Boxes().isEmpty());
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
        QVERIFY(Status()->text().isEmpty());
    }

    // A subfolder the scan cannot enter is passed over, told and listed.
    void an_unreadable_subfolder_is_passed_over() {
        if (geteuid() == 0)
            QSKIP("root reads a folder of mode 000");
        WriteStore("\"Language\"=dword:00000002\n\"SubDir\"=dword:00000001");
        WritePage("a.htm", Words("alpha", 3));
        const QString locked = pages_->path() + "/locked";
        QVERIFY(QDir().mkdir(locked));
        QCOMPARE(chmod(QFile::encodeName(locked).constData(), 0), 0);
        Start();
        chmod(QFile::encodeName(locked).constData(), 0700);
        QCOMPARE(ListItems(), QStringList({"a.htm"}));
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
        QCOMPARE(Status()->text(), QString("Passed over 1 unreadable folder"));
        QCOMPARE(ClickStatusForList(),
                 QStringList({"locked | unreadable folder (" +
                              QString::fromLocal8Bit(strerror(EACCES)) + ")"}));
        QVERIFY(Boxes().isEmpty());
    }

    // With the stop words of each page's language, the pages that name none
    // are counted on the status line.
    void pages_naming_no_language_are_told() {
        WriteStore("\"Language\"=dword:00000002");
        WritePage("a.htm", "<html lang=\"en\"><body><p>about word word</p></body></html>\n");
        WritePage("b.htm", "<html><body><p>about word word</p></body></html>\n");
        WritePage("c.htm", "<html><body><p>about word word</p></body></html>\n");
        Start();
        QVERIFY(Status()->text().isEmpty());
        lexoscope::ui::Settings().SetAnalysisOptions({.stopWords = "auto"});
        window_->CheckAll();
        window_->CountCheckedFiles();
        QCOMPARE(TableRows().value(0), QString("word=6"));
        QCOMPARE(Status()->text(), QString("no stop words on 2 pages naming no language"));
        ClickItem(1);
        QCOMPARE(Status()->text(), QString("no stop words on 1 page naming no language"));
        ClickItem(0);
        QVERIFY(Status()->text().isEmpty());
    }
};

QTEST_MAIN(MainWindowProgressTest)
#include "main_window_progress_test.moc"
