// Saving the table.
#include "ui/main/tests/main_window_fixture.h"

class MainWindowSaveTest : public MainWindowFixture {
    Q_OBJECT

  private slots:
    void saving_writes_the_rows_with_line_ends() {
        WritePage("a.htm", Words("alpha", 4) + Words("bravo", 3));
        Start();
        const QString path = pages_->path() + "/table.txt";
        WritePage("table.txt", "old content that is longer than the table\n");
        dialogs_->saveAnswer = path;
        QTest::mouseClick(Button(control_name::kSaveButton), Qt::LeftButton);
        QCOMPARE(ReadFile(path), QByteArray("alpha=4\r\nbravo=3\r\n"));
        window_->SwitchToEnglish();
        QFile::remove(path);
        window_->SaveTable();
        QCOMPARE(ReadFile(path), QByteArray("alpha=4\r\nbravo=3\r\n"));
        QCOMPARE(BoxTexts(), QStringList());
    }

    void saving_an_empty_table_asks_nothing_and_a_cancel_writes_nothing() {
        WritePage("a.htm", Words("alpha", 2));
        Start();
        QCOMPARE(TableRows(), QStringList());
        window_->SaveTable();
        QCOMPARE(dialogs_->saveRequests, 0);

        WritePage("b.htm", Words("bravo", 3));
        window_->RefreshFileList();
        ClickItem(1);
        window_->SaveTable();
        QCOMPARE(dialogs_->saveRequests, 1);
        QCOMPARE(QDir(pages_->path()).entryList(QDir::Files).size(), 2);
    }

    void saving_into_a_missing_folder_reports_it() {
        WritePage("a.htm", Words("alpha", 3));
        Start();
        const QString path = pages_->path() + "/missing/table.txt";
        dialogs_->saveAnswer = path;
        window_->SaveTable();
        QCOMPARE(BoxTexts(),
                 QStringList({"Cannot create file \"" + path + "\". No such file or directory."}));
        QVERIFY(!QFile::exists(path));
    }

    void a_failed_write_leaves_the_old_file() {
        WritePage("a.htm", Words("alpha", 3));
        Start();
        const QString path = pages_->path() + "/table.txt";
        WritePage("table.txt", "old");
        dialogs_->saveAnswer = path;
        // A file size limit makes every write past 4 bytes fail, as a full disk does.
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = saved;
        tight.rlim_cur = 4;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
        window_->SaveTable();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        QCOMPARE(BoxTexts(), QStringList({"Stream write error. File too large: \"" + path + "\""}));
        QCOMPARE(ReadFile(path), QByteArray("old"));
        QCOMPARE(QDir(pages_->path()).entryList(QDir::Files).size(), 2);
    }
};

QTEST_MAIN(MainWindowSaveTest)
#include "main_window_save_test.moc"
