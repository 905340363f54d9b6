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
        QCOMPARE(dialogs_->saveFilters, QStringList({"Txt files (*.txt)", "All files (*)"}));
        window_->SwitchToEnglish();
        QFile::remove(path);
        window_->SaveTable();
        QCOMPARE(ReadFile(path), QByteArray("alpha=4\r\nbravo=3\r\n"));
        QCOMPARE(BoxTexts(), QStringList());
    }

    // A run leaves its texts as code page bytes or, reading as Unicode, as
    // UTF-8: the table, its tool tips, a copy and the saved file take them
    // as the run that filled the table left them, also after the box changed.
    void a_table_is_shown_copied_and_saved_as_its_run_left_it_data() {
        QTest::addColumn<bool>("checkedFiles");
        QTest::addColumn<bool>("unicode");
        QTest::addColumn<QByteArray>("key");  // the bytes the run leaves
        QTest::addColumn<QStringList>("filters");
        const QByteArray classic = "caf\xE9 \xC6sop";
        const QByteArray utf8 = "caf\xC3\xA9 \xC3\x86sop \xE6\x97\xA5\xE6\x9C\xAC";
        const QStringList classicFilters = {"Txt files (*.txt)", "All files (*)"};
        const QStringList utf8Filters = {"UTF-8 text files (*.txt)", "All files (*)"};
        for (const bool checkedFiles : {false, true}) {
            const char* run = checkedFiles ? "checked files" : "single file";
            QTest::addRow("%s, classic", run) << checkedFiles << false << classic << classicFilters;
            QTest::addRow("%s, unicode", run) << checkedFiles << true << utf8 << utf8Filters;
        }
    }

    void a_table_is_shown_copied_and_saved_as_its_run_left_it() {
        QFETCH(bool, checkedFiles);
        QFETCH(bool, unicode);
        QFETCH(QByteArray, key);
        QFETCH(QStringList, filters);
        WriteStore("\"CodePage\"=\"windows-1252\"\n\"Language\"=dword:00000002");
        WritePage("a.htm", Words("alpha", 3));
        Start();
        lexoscope::ui::AnalysisRuns runs;
        runs.singleFile = [&](const std::string&, const lexoscope::RunSettings&,
                              lexoscope::Buffers& buffers) {
            buffers.table.AppendRow(key.toStdString(), "12");
        };
        runs.checkedPages = [&](const std::vector<lexoscope::FileEntry>&,
                                const lexoscope::RunSettings&, lexoscope::Buffers& buffers,
                                const lexoscope::CheckedRunOptions&) {
            buffers.table.AppendRow(key.toStdString(), "12");
            return lexoscope::RunOutcome::Finished;
        };
        window_->SetAnalysisRuns(runs);
        Check(control_name::kUnicodeCheck)->setChecked(unicode);
        if (checkedFiles) {
            window_->CheckAll();
            window_->CountCheckedFiles();
        } else {
            ClickItem(0);
        }
        Check(control_name::kUnicodeCheck)->setChecked(!unicode);

        const QString shown = unicode ? QString::fromUtf8(key) : QString::fromLatin1(key);
        QCOMPARE(TableRows(), QStringList({shown + "=12"}));
        QCOMPARE(Table()->model()->index(0, 0).data(Qt::ToolTipRole).toString(), shown);
        Table()->selectRow(0);
        QTest::keyClick(Table(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), shown + "\t12\n");

        const QString path = pages_->path() + "/table.txt";
        dialogs_->saveAnswer = path;
        window_->SaveTable();
        QCOMPARE(dialogs_->saveFilters, filters);
        QCOMPARE(ReadFile(path), key + "=12\r\n");
        QCOMPARE(BoxTexts(), QStringList());
    }

    // A Unicode table's file is UTF-8: the save dialog says so in the
    // window's language.
    void the_save_dialog_names_a_utf8_file_in_the_window_s_language() {
        WriteStore("\"Unicode\"=dword:00000001\n\"Language\"=dword:00000001");
        WritePage("a.htm", Words("alpha", 3));
        Start();
        window_->SaveTable();
        QCOMPARE(dialogs_->saveFilters,
                 QStringList({"Текстовые файлы UTF-8 (*.txt)", "Все файлы (*)"}));
        window_->SwitchToEnglish();
        window_->SaveTable();
        QCOMPARE(dialogs_->saveFilters, QStringList({"UTF-8 text files (*.txt)", "All files (*)"}));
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
