// The single-file and checked-files runs and the progress window.
#include "ui/main/tests/main_window_fixture.h"

// Drives the main window through single-file and checked-files runs and checks the table rows, the
// message boxes and the state left behind. A test writes its pages and, where needed, its
// settings, then calls Start, which lists the pages and already fills the table from the first
// one. Clicking a list entry counts that page, while CountCheckedFiles counts the ticked ones and
// returns when the run is over. Tests that look inside a run queue a timer beforehand, because the
// command handles events while it works. Replacement runs go in after Start, so the first table
// still comes from the real code.
class MainWindowRunTest : public MainWindowFixture {
    Q_OBJECT

  private slots:
    // The word kilo stands only in the keywords tag, so it can reach the table only through the
    // box. The first check pins that Start ran with the box off, and the click after ticking
    // starts the run that must pick it up.
    void the_keywords_box_is_read_by_the_next_run() {
        WritePage("a.htm",
                  "<html><head><meta name=\"keywords\" content=\"kilo kilo kilo\"></head>"
                  "<body><p>alpha alpha alpha</p></body></html>\n");
        Start();
        QVERIFY(!TableRows().join(' ').contains("kilo"));
        Check(control_name::kKeywordsCheck)->setChecked(true);
        ClickItem(0);
        QVERIFY(TableRows().join(' ').contains("kilo"));
    }

    // Both runs read as the Unicode box says at the moment they start.
    void the_unicode_box_is_read_by_both_runs() {
        WritePage("a.htm", Words("alpha", 3));
        Start();
        QList<bool> singleFile;
        QList<bool> checkedFiles;
        // Each wrapper notes the flag of its request and then hands over to the real run, so the
        // table is still filled. They are set after Start, which keeps the opening run out of the
        // two lists.
        lexoscope::ui::AnalysisRuns runs;
        runs.singleFile = [&](const lexoscope::RunRequest& request,
                              const lexoscope::RunPlaces& places) {
            singleFile.append(request.IsUnicode());
            lexoscope::RunSingleFile(request, places);
        };
        runs.checkedPages = [&](const lexoscope::RunRequest& request,
                                const lexoscope::RunPlaces& places,
                                const lexoscope::CheckedRunOptions& options) {
            checkedFiles.append(request.IsUnicode());
            return lexoscope::RunCheckedPages(request, places, options);
        };
        window_->SetAnalysisRuns(runs);
        window_->CheckAll();
        // One pass gives one single-file run and one checked run. Two passes with the box on and
        // then off must leave exactly true, false in both lists, so a flag kept from an earlier
        // run would show.
        for (const bool unicode : {true, false}) {
            Check(control_name::kUnicodeCheck)->setChecked(unicode);
            ClickItem(0);
            window_->CountCheckedFiles();
        }
        QCOMPARE(singleFile, QList<bool>({true, false}));
        QCOMPARE(checkedFiles, QList<bool>({true, false}));
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
    }

    // Memory running out inside a run is an error box like any other, the
    // window usable after it: the worker tells it as the checked run's step,
    // the window std::bad_alloc that no step named.
    void running_out_of_memory_is_an_error_box_data() {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("text");
        // The two rows differ in where the exception is caught, and the text shows which one it
        // was: the plain message for the single page, the one naming the step for the checked
        // files.
        QTest::newRow("single file") << false << "Not enough memory.";
        QTest::newRow("checked files on the worker")
            << true << "Not enough memory to count the words of the checked files.";
    }

    void running_out_of_memory_is_an_error_box() {
        QFETCH(bool, checked);
        QFETCH(QString, text);
        WritePage("a.htm", Words("alpha", 3));
        Start();
        lexoscope::ui::AnalysisRuns runs;
        runs.singleFile = [](const lexoscope::RunRequest&, const lexoscope::RunPlaces&) {
            throw std::bad_alloc();
        };
        // The return type has to be written out: a body that only throws is deduced as void, which
        // does not fit a run that must return a RunOutcome.
        runs.checkedPages = [](const lexoscope::RunRequest&, const lexoscope::RunPlaces&,
                               const lexoscope::CheckedRunOptions&) -> lexoscope::RunOutcome {
            throw std::bad_alloc();
        };
        window_->SetAnalysisRuns(runs);
        window_->CheckAll();
        if (checked)
            window_->CountCheckedFiles();
        else
            ClickItem(0);
        QCOMPARE(BoxTexts(), QStringList({text}));
        // Start had filled the table with alpha=3. An empty table shows that a failed run does not
        // leave the rows of the page before it on view.
        QCOMPARE(TableRows(), QStringList());
        QVERIFY(!window_->Busy());
        QVERIFY(window_->isEnabled());
    }

    // A file that vanishes between listing and counting is passed over without a box, and the rest
    // are still counted. Of the four pages, d is unticked and b is deleted, so only c and a
    // remain, with the higher count first: charlie=5, then alpha=3.
    void the_checked_files_run_skips_a_missing_file() {
        WritePage("a.htm", Words("alpha", 3));
        WritePage("b.htm", Words("bravo", 4));
        WritePage("c.htm", Words("charlie", 5));
        WritePage("d.htm", Words("delta", 6));
        Start();
        window_->CheckAll();
        SetChecked(3, false);
        // The deletion comes after Start and CheckAll, so the entry is still listed and ticked
        // when the run reaches it.
        QVERIFY(QFile::remove(pages_->path() + "/b.htm"));
        QTest::mouseClick(Button(control_name::kCountCheckedButton), Qt::LeftButton);
        QCOMPARE(TableRows(), QStringList({"charlie=5", "alpha=3"}));
        QCOMPARE(BoxTexts(), QStringList());
        QVERIFY(!window_->Busy());
        QVERIFY(window_->isEnabled());
        QVERIFY(!ProgressWindow());
    }

    void the_checked_files_run_warns_when_nothing_is_checked_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        // The number is the stored language value, 1 for Russian and 2 for English. The \r inside
        // the text is part of what is compared.
        QTest::newRow("Russian") << 1 << "Предупреждение"
                                 << "Отметьте пожалуйста файлы!\r(правая кл. мыши на списке)";
        QTest::newRow("English") << 2 << "Warning"
                                 << "Please select a files!\r(Click right mouse button on the "
                                    "list)";
    }

    void the_checked_files_run_warns_when_nothing_is_checked() {
        QFETCH(int, language);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        // The fixed seven zeros and one digit make the eight digits of a dword, so this works for
        // one-digit values only.
        WriteStore("\"Language\"=dword:0000000" + QByteArray::number(language));
        WritePage("a.htm", Words("alpha", 3));
        Start();
        window_->CountCheckedFiles();
        QCOMPARE(Boxes().size(), 1);
        QCOMPARE(Boxes().first().caption, caption);
        QCOMPARE(Boxes().first().text, text);
        // The warning comes before the table is touched: the row that Start put there must survive
        // the refused run.
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
    }

    // With no pages written the list is empty, and both commands return without a word. This
    // differs from a list with entries of which none is ticked, which gets the warning.
    void an_empty_list_ignores_the_run_commands() {
        Start();
        window_->CountCheckedFiles();
        window_->ShowSelectedFile();
        QCOMPARE(Boxes().size(), 0);
    }

    void while_a_run_works_every_guarded_command_waits_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("info");
        QTest::newRow("Russian") << 1 << " Сбор данных"
                                 << "Пожалуйста, подождите...";
        QTest::newRow("English") << 2 << " Collecting data"
                                 << "Please wait...";
    }

    // The checks sit in a callback that fires while CountCheckedFiles is still working. Commands
    // called there must change neither the list, the store nor the language, and must open no
    // dialog. After the run the same window has to close normally.
    void while_a_run_works_every_guarded_command_waits() {
        QFETCH(int, language);
        QFETCH(QString, caption);
        QFETCH(QString, info);
        WriteStore("\"Language\"=dword:0000000" + QByteArray::number(language));
        WritePage("a.htm", Words("alpha", 3));
        WritePage("b.htm", Words("bravo", 3));
        Start();
        window_->CheckAll();
        // Set by the callback and checked after the run. Without it the test would pass with
        // nothing checked if the timer never fired. A failed QVERIFY in the callback leaves only
        // the callback, though it still fails the test.
        bool ran = false;
        QTimer::singleShot(0, this, [&] {
            ran = true;
            QVERIFY(window_->Busy());
            QVERIFY(!window_->isEnabled());
            QWidget* progress = ProgressWindow();
            QVERIFY(progress != nullptr);
            QVERIFY(progress->isVisible());
            QCOMPARE(progress->windowTitle(), caption);
            QCOMPARE(progress->findChild<QLabel*>("InfoLabel")->text(), info);

            // Taken before the commands, so that a language or a folder written to the store by
            // one of them shows as a difference.
            const QByteArray store = StoreText();
            window_->SwitchToRussian();
            // In the Russian row a switch that got through would leave the stored value 2 here
            // instead of 1.
            window_->SwitchToEnglish();
            window_->ChooseFolder();
            window_->RefreshFileList();
            window_->ShowSelectedFile();
            window_->CountCheckedFiles();
            window_->SaveTable();
            // close returns false when the window refuses the close event. CloseWindow returns
            // nothing to test, so the window still being visible is the sign for it.
            QVERIFY(!window_->close());
            window_->CloseWindow();
            QVERIFY(window_->isVisible());
            QCOMPARE(StoredLanguageValue(window_->InterfaceLanguage()), language);
            QCOMPARE(StoreText(), store);
            QCOMPARE(ListItems(), QStringList({"a.htm", "b.htm"}));
            QVERIFY(dialogs_->folderTitles.isEmpty());
            QCOMPARE(dialogs_->saveRequests, 0);
        });
        window_->CountCheckedFiles();
        QVERIFY(ran);
        // The counts are equal, so the order of ties is pinned as well: bravo stands before alpha
        // although its page comes second.
        QCOMPARE(TableRows(), QStringList({"bravo=3", "alpha=3"}));
        QVERIFY(!window_->Busy());
        QVERIFY(window_->isEnabled());
        QVERIFY(!ProgressWindow());
        QVERIFY(window_->close());
    }

    void a_run_error_is_reported_and_the_window_stays_usable() {
        WritePage("a.htm", Words("alpha", 3));
        // A paragraph of 70000 characters without a line break is over the length the reader
        // accepts. Unlike a missing file, such a page stops a checked run with an error box.
        WritePage("b.htm", "<p>" + QByteArray(70000, 'x') + "</p>\n");
        Start();
        ClickItem(1);
        QCOMPARE(BoxTexts(), QStringList({"Line too long."}));
        QCOMPARE(TableRows(), QStringList());
        QVERIFY(!window_->Busy());

        window_->CheckAll();
        window_->CountCheckedFiles();
        // The box texts add up over the test, so the second run must add one more to the one from
        // the click.
        QCOMPARE(BoxTexts(), QStringList({"Line too long.", "Line too long."}));
        QVERIFY(!window_->Busy());
        QVERIFY(window_->isEnabled());
        QVERIFY(!ProgressWindow());
        ClickItem(0);
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
    }

    void an_unreadable_language_ends_the_run_before_it_starts() {
        WritePage("a.htm", Words("alpha", 3));
        Start();
        window_->CheckAll();
        // The value turns from a number into a string only after Start, so the window opens
        // normally and it is the run command that meets the wrong type, before any progress window
        // appears.
        WriteStore("\"Language\"=\"1\"");
        window_->CountCheckedFiles();
        QCOMPARE(BoxTexts(), QStringList({"Invalid data type for 'Language'"}));
        QVERIFY(!window_->Busy());
        QVERIFY(window_->isEnabled());
        QVERIFY(!ProgressWindow());
    }

    // While a run works the main window takes no input: the language links
    // look disabled too, and the progress window stays in front of it.
    void while_a_run_works_the_progress_window_stays_in_front() {
        WriteStore("\"Language\"=dword:00000002");
        WritePage("a.htm", Words("alpha", 3));
        Start();
        window_->CheckAll();
        bool ran = false;
        QTimer::singleShot(0, this, [&] {
            ran = true;
            QWidget* progress = ProgressWindow();
            QVERIFY(progress != nullptr);
            for (const char* name : {"LangLabel1", "LangLabel2"}) {
                QLabel* label = LangLabel(name);
                QVERIFY(!label->isEnabled());
                // Blue is the colour of a live link. The disabled colour group must differ from
                // it, or the label would still look clickable during the run.
                QVERIFY2(label->palette().color(QPalette::Disabled, QPalette::WindowText) !=
                             QColor(0, 0, 255),
                         name);
                QTest::mouseClick(label, Qt::LeftButton);
            }
            QCOMPARE(window_->InterfaceLanguage(), Language::English);
            // A widget has no window handle until its native window exists, so this is checked
            // before the handle is used. The transient parent is what tells the window system to
            // keep the progress window above the main one.
            QVERIFY(progress->windowHandle() != nullptr);
            QCOMPARE(progress->windowHandle()->transientParent(), window_->windowHandle());
            window_->activateWindow();
            // Activation arrives through the window system some time after the request, so the
            // comparison is retried while events are handled.
            QTRY_COMPARE(QApplication::activeWindow(), progress);
        });
        window_->CountCheckedFiles();
        QVERIFY(ran);
        QVERIFY(LangLabel(control_name::kRussianLabel)->isEnabled());
        QCOMPARE(LangLabel(control_name::kRussianLabel)
                     ->palette()
                     .color(QPalette::Active, QPalette::WindowText),
                 QColor(0, 0, 255));
    }

    // The progress window tells which entry the run is at, and that the
    // last step is under way.
    void the_progress_window_shows_the_step() {
        WriteStore("\"Language\"=dword:00000002");
        // Two digits with a leading zero give p00.htm to p39.htm. Forty pages of three words each
        // make the alpha=120 expected below.
        for (int i = 0; i < 40; ++i)
            WritePage(QString("p%1.htm").arg(i, 2, 10, QChar('0')), Words("alpha", 3));
        Start();
        window_->CheckAll();
        QStringList steps;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] {
            if (QWidget* progress = ProgressWindow()) {
                const QString step = progress->findChild<QLabel*>("StepLabel")->text();
                // The label may still be empty early on, and the ticker fires far more often than
                // the step changes, so blanks and repeats are dropped.
                if (!step.isEmpty() && (steps.isEmpty() || steps.last() != step))
                    steps.append(step);
            }
        });
        // An interval of 0 fires on each pass of the event loop, which samples the label as often
        // as the run lets events through.
        ticker.start(0);
        window_->CountCheckedFiles();
        ticker.stop();
        QCOMPARE(TableRows(), QStringList({"alpha=120"}));
        // What the window showed depends on the speed of the run; what it
        // showed is always one of these.
        for (const QString& step : steps) {
            QVERIFY2(step == "Counting the words..." ||
                         QRegularExpression("^File \\d+ of 40$").match(step).hasMatch(),
                     qPrintable(step));
        }
    }
};

// Makes the application object and runs the private slots in order, calling a slot once per row
// where a twin ending in _data exists. The moc output has to be included below because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(MainWindowRunTest)
#include "main_window_run_test.moc"
