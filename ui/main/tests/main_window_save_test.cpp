// Saving the table.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "ui/main/save_formats.h"
#include "ui/main/tests/main_window_fixture.h"

class MainWindowSaveTest : public MainWindowFixture {
    Q_OBJECT

  private slots:
    void saving_writes_the_rows_with_line_ends() {
        WritePage("a.htm", Words("alpha", 4) + Words("bravo", 3));
        Start();
        const QString path = pages_->path() + "/table.txt";
        // The old file has 42 bytes and the table only 18, so a save that wrote over the start
        // without cutting the rest would leave a tail.
        WritePage("table.txt", "old content that is longer than the table\n");
        dialogs_->saveAnswer = path;
        QTest::mouseClick(Button(control_name::kSaveButton), Qt::LeftButton);
        QCOMPARE(ReadFile(path), QByteArray("alpha=4\r\nbravo=3\r\n"));
        QCOMPARE(dialogs_->saveFilters.constFirst(), QString("Txt files (*.txt)"));
        QCOMPARE(dialogs_->saveFilters.constLast(), QString("All files (*)"));
        window_->SwitchToEnglish();
        // With the first result gone, the second comparison can only succeed if the save after the
        // language switch wrote the file anew.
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
        // A hex escape runs on as long as hex digits follow. Here a space or the letter s ends it;
        // a letter from a to f in that place would be taken into the byte.
        const QByteArray classic = "caf\xE9 \xC6sop";
        const QByteArray utf8 = "caf\xC3\xA9 \xC3\x86sop \xE6\x97\xA5\xE6\x9C\xAC";
        const QStringList classicFilters =
            lexoscope::ui::SaveNameFilters(lexoscope::ui::Language::English, false);
        const QStringList utf8Filters =
            lexoscope::ui::SaveNameFilters(lexoscope::ui::Language::English, true);
        // Two kinds of run times two encodings give four rows, since each kind of run hands its
        // table to the window by its own path.
        for (const bool checkedFiles : {false, true}) {
            const char* run = checkedFiles ? "checked files" : "single file";
            QTest::addRow("%s, classic", run) << checkedFiles << false << classic << classicFilters;
            QTest::addRow("%s, unicode", run) << checkedFiles << true << utf8 << utf8Filters;
        }
    }

    // The runs are replaced by ones that append a single row with known bytes, so what is shown,
    // copied and saved can be compared byte for byte without any page being decoded.
    void a_table_is_shown_copied_and_saved_as_its_run_left_it() {
        QFETCH(bool, checkedFiles);
        QFETCH(bool, unicode);
        QFETCH(QByteArray, key);
        QFETCH(QStringList, filters);
        WriteStore("\"CodePage\"=\"windows-1252\"\n\"Language\"=dword:00000002");
        WritePage("a.htm", Words("alpha", 3));
        Start();
        lexoscope::ui::AnalysisRuns runs;
        runs.singleFile = [&](const lexoscope::RunRequest&, const lexoscope::RunPlaces& places) {
            // Only this row is expected later, although Start had put alpha=3 into the table: the
            // window has to empty the table before it calls the run.
            places.buffers.table.AppendRow(key.toStdString(), "12");
        };
        runs.checkedPages = [&](const lexoscope::RunRequest&, const lexoscope::RunPlaces& places,
                                const lexoscope::CheckedRunOptions&) {
            places.buffers.table.AppendRow(key.toStdString(), "12");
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
        // Turned over after the run and before any check. Code that asked the box instead of
        // remembering the run's setting would read the bytes in the wrong encoding from here on.
        Check(control_name::kUnicodeCheck)->setChecked(!unicode);

        // Latin-1 can stand in for windows-1252 because the two agree from A0 to FF, and both high
        // bytes of the classic key, E9 and C6, lie there.
        const QString shown = unicode ? QString::fromUtf8(key) : QString::fromLatin1(key);
        QCOMPARE(TableRows(), QStringList({shown + "=12"}));
        QCOMPARE(Table()->model()->index(0, 0).data(Qt::ToolTipRole).toString(), shown);
        Table()->selectRow(0);
        QTest::keyClick(Table(), Qt::Key_C, Qt::ControlModifier);
        // A copied row has a tab between word and count and ends in a plain line feed, whereas the
        // saved file uses an equals sign and \r\n.
        QCOMPARE(QApplication::clipboard()->text(), shown + "\t12\n");

        const QString path = pages_->path() + "/table.txt";
        dialogs_->saveAnswer = path;
        window_->SaveTable();
        QCOMPARE(dialogs_->saveFilters, filters);
        // The key is compared as raw bytes: saving must write what the run left, with no
        // conversion on the way.
        QCOMPARE(ReadFile(path), key + "=12\r\n");
        QCOMPARE(BoxTexts(), QStringList());
    }

    // A Unicode table's file is UTF-8: the save dialog says so in the
    // window's language.
    void the_save_dialog_names_a_utf8_file_in_the_window_s_language() {
        // The Unicode setting is in the store before Start, so the opening run already leaves a
        // UTF-8 table and no further run is needed.
        WriteStore("\"Unicode\"=dword:00000001\n\"Language\"=dword:00000001");
        WritePage("a.htm", Words("alpha", 3));
        Start();
        window_->SaveTable();
        QCOMPARE(dialogs_->saveFilters.constFirst(), QString("Текстовые файлы UTF-8 (*.txt)"));
        QCOMPARE(dialogs_->saveFilters.constLast(), QString("Все файлы (*)"));
        // No run happens between the two saves. The UTF-8 part of the filter stays with the table,
        // while its wording follows the language of the moment.
        window_->SwitchToEnglish();
        window_->SaveTable();
        QCOMPARE(dialogs_->saveFilters.constFirst(), QString("UTF-8 text files (*.txt)"));
        QCOMPARE(dialogs_->saveFilters.constLast(), QString("All files (*)"));
    }

    // The file's suffix picks the format; the table is that of a
    // checked-files run over three pages, one of them gone before the run.
    void saving_in_each_format_writes_what_the_command_line_writes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("russian");
        QTest::addColumn<bool>("whole");  // else a part of the file
        QTest::addColumn<QByteArray>("expected");
        const QByteArray classic = "bravo=4\r\nalpha=3\r\n";
        QTest::newRow("classic") << "t.txt" << false << true << classic;
        // A name without a suffix, or with one that is not known, falls back to the plain
        // word=count lines.
        QTest::newRow("no suffix") << "t" << false << true << classic;
        QTest::newRow("other suffix") << "t.dat" << true << true << classic;
        // The shares are percentages of the words counted: 4 of 7 is 57.14 and 3 of 7 is 42.86.
        // The tab-separated file ends its lines with \n, the comma-separated one with \r\n.
        QTest::newRow("tsv") << "t.tsv" << false << true
                             << QByteArray(
                                    "group\tcount\tshare\tpages\tmembers\n"
                                    "bravo\t4\t57.14\t1\tbravo=4\n"
                                    "alpha\t3\t42.86\t1\talpha=3\n");
        // The capitals show that the suffix is matched without regard to case, and the Russian
        // window that the column names stay English.
        QTest::newRow("csv") << "t.CSV" << true << true
                             << QByteArray(
                                    "group,count,share,pages,members\r\n"
                                    "bravo,4,57.14,1,bravo=4\r\n"
                                    "alpha,3,42.86,1,alpha=3\r\n");
        // Only a fragment is compared, but it includes the line break and the four spaces, so the
        // indentation of the JSON is pinned too.
        QTest::newRow("json") << "t.json" << false << false
                              << QByteArray("\"pages_read\": 2,\n    \"pages_passed_over\": 1,");
        QTest::newRow("html english")
            << "t.html" << false << false << QByteArray("<dt>Pages passed over</dt><dd>1</dd>");
        QTest::newRow("html russian")
            << "t.htm" << true << false << QByteArray("<h1>Частотность слов</h1>");
    }

    void saving_in_each_format_writes_what_the_command_line_writes() {
        QFETCH(QString, name);
        QFETCH(bool, russian);
        QFETCH(bool, whole);
        QFETCH(QByteArray, expected);
        WritePage("a.htm", Words("alpha", 3));
        WritePage("b.htm", Words("bravo", 4));
        WritePage("c.htm", Words("charlie", 5));
        Start();
        if (russian)
            window_->SwitchToRussian();
        else
            window_->SwitchToEnglish();
        window_->CheckAll();
        // Removed after it was ticked, so the run passes it over. That gives the two pages read
        // and one passed over in the reports, and charlie=5, which would have led the table, is
        // absent.
        QVERIFY(QFile::remove(pages_->path() + "/c.htm"));
        window_->CountCheckedFiles();
        QCOMPARE(TableRows(), QStringList({"bravo=4", "alpha=3"}));
        const QString path = pages_->path() + "/" + name;
        dialogs_->saveAnswer = path;
        window_->SaveTable();
        QCOMPARE(BoxTexts(), QStringList());
        QCOMPARE(dialogs_->saveFilters,
                 lexoscope::ui::SaveNameFilters(russian ? lexoscope::ui::Language::Russian
                                                        : lexoscope::ui::Language::English));
        const QByteArray saved = ReadFile(path);
        if (whole) {
            QCOMPARE(saved, expected);
        } else {
            // On a mismatch the first 1000 bytes of the file are printed, enough to see which
            // format was written.
            QVERIFY2(saved.contains(expected), saved.left(1000).constData());
        }
    }

    // Start alone fills the table here, so the totals describe a single-file run: one page, none
    // passed over, and 4 + 3 = 7 words.
    void the_json_file_tells_the_run_of_a_single_page() {
        WritePage("a.htm", Words("alpha", 4) + Words("bravo", 3));
        Start();
        const QString path = pages_->path() + "/t.json";
        dialogs_->saveAnswer = path;
        window_->SaveTable();
        const QJsonObject document = QJsonDocument::fromJson(ReadFile(path)).object();
        const QJsonObject totals = document["totals"].toObject();
        // A missing key or unreadable JSON would give 0 here, so the totals that are not zero are
        // what prove the file was parsed.
        QCOMPARE(totals["pages_read"].toInt(), 1);
        QCOMPARE(totals["pages_passed_over"].toInt(), 0);
        QCOMPARE(totals["words"].toInt(), 7);
        const QJsonArray groups = document["groups"].toArray();
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0].toObject()["head"].toString(), QString("alpha"));
        QCOMPARE(groups[0].toObject()["pages"].toInt(), 1);
    }

    void saving_an_empty_table_asks_nothing_and_a_cancel_writes_nothing() {
        // Two occurrences are too few for a row, while three are enough elsewhere. That gives an
        // empty table from a page that does have words.
        WritePage("a.htm", Words("alpha", 2));
        Start();
        QCOMPARE(TableRows(), QStringList());
        window_->SaveTable();
        QCOMPARE(dialogs_->saveRequests, 0);

        WritePage("b.htm", Words("bravo", 3));
        window_->RefreshFileList();
        ClickItem(1);
        // No answer was set for the dialog, which counts as a cancel. It is asked once, and the
        // folder still holds only the two pages.
        window_->SaveTable();
        QCOMPARE(dialogs_->saveRequests, 1);
        QCOMPARE(QDir(pages_->path()).entryList(QDir::Files).size(), 2);
    }

    // Saving does not create folders. The box carries the path and the system's own reason, and no
    // file appears.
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
        // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, the
        // write fails with an error that the window can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = saved;
        // Only the soft limit is lowered, so the old value can be put back without special rights.
        // The table needs the 9 bytes of alpha=3 and its line end, which is more than 4.
        tight.rlim_cur = 4;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
        window_->SaveTable();
        // Put back before the comparisons, because a failing one returns at once and would leave
        // the limit on for the rest of the program. The limit goes first and the signal handler
        // second, so that no write meets the limit with the default handler in place.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        QCOMPARE(BoxTexts(), QStringList({"Stream write error. File too large: \"" + path + "\""}));
        QCOMPARE(ReadFile(path), QByteArray("old"));
        // The page and the old table are the only files: a partly written temporary file must not
        // stay behind.
        QCOMPARE(QDir(pages_->path()).entryList(QDir::Files).size(), 2);
    }
};

// Defines main, so these tests build into a program of their own, separate from the tests of the
// runs.
QTEST_MAIN(MainWindowSaveTest)
#include "main_window_save_test.moc"
