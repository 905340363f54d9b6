// The counting options: their dialog, their stored values and what a run
// shows after leaving repeated fragments out.
#include <QComboBox>
#include <QListWidget>
#include <QSpinBox>

#include "ui/main/analysis_options_dialog.h"
#include "ui/main/run_table_dialog.h"
#include "ui/main/settings.h"
#include "ui/main/tests/main_window_fixture.h"

using lexoscope::ui::AnalysisOptions;
using lexoscope::ui::Settings;
namespace options_control = lexoscope::ui::options_control;
namespace run_table_control = lexoscope::ui::run_table_control;

// Drives the main window through its counting options: a test writes pages or a settings store,
// opens the window, sets options through the dialog or straight through Settings, and then counts
// one clicked file or the checked ones. Results are read back from the store, the word table, the
// status line and the dialogs of phrases and field counts. With the fixture's dialogs, the
// callback in dialogs_->onModal acts in the user's place, so it has to be set before the menu item
// is triggered. Options have to be stored before the run they are meant for. Expected texts are
// Russian until the store or SwitchToEnglish chooses English.
class MainWindowOptionsTest : public MainWindowFixture {
    Q_OBJECT

    QAction* OptionsItem() const {
        return window_->findChild<QAction*>(control_name::kAnalysisOptionsAction);
    }
    QString Status() const {
        return window_->findChild<QLabel*>(control_name::kStatusLabel)->text();
    }

    // What the dialog shows, read off its controls.
    static AnalysisOptions Shown(QDialog& dialog) {
        // Stop words are not read here, so that field keeps its default. Tests that care about
        // them look at the combo and the language list themselves.
        AnalysisOptions shown;
        // The share counts only while its box is checked. With the box clear, the spin box may
        // still hold a number, and the field keeps its default so that the result compares equal
        // to options that are off.
        if (dialog.findChild<QCheckBox*>(options_control::kDropRepeatedCheck)->isChecked())
            shown.dropRepeatedShare =
                dialog.findChild<QSpinBox*>(options_control::kShareSpin)->value();
        // The combo's data is the phrase length, not the row: choosing index 1 gives 2 words and
        // index 2 gives 3.
        shown.phrases =
            dialog.findChild<QComboBox*>(options_control::kPhrasesCombo)->currentData().toInt();
        shown.byField = dialog.findChild<QCheckBox*>(options_control::kByFieldCheck)->isChecked();
        shown.mainContent =
            dialog.findChild<QCheckBox*>(options_control::kMainContentCheck)->isChecked();
        return shown;
    }

    // Three pages with one menu and one footer, all checked.
    void StartOnASite() {
        for (const char* topic : {"tomatoes", "compost", "orchards"}) {
            // Each menu word has a paragraph of its own, so the menu makes three fragments and the
            // footer a fourth. Together they hold six words a page, two of them "Gardens".
            QByteArray page = "<html><body>\n<p>Home</p><p>Gardens</p><p>Contact</p>\n<p>";
            // The topic differs from page to page, so its paragraph is on one page of three and
            // stays when the repeated fragments are left out. Three repeats make a row such as
            // "tomatoes=3".
            for (int i = 0; i < 3; ++i)
                page += QByteArray(topic) + " ";
            page += "</p>\n<p>Copyright Gardens Club</p>\n</body></html>\n";
            WritePage(QString::fromLatin1(topic) + ".htm", page);
        }
        Start();
        for (int row = 0; row < 3; ++row)
            SetChecked(row, true);
    }

    QAction* Item(const char* name) const { return window_->findChild<QAction*>(name); }

    // The rows of the dialog the item opens, cells set apart by tabs, and
    // the dialog's name; nothing when no dialog ran.
    QStringList RowsShownBy(const char* item, QString* dialogName = nullptr) {
        QStringList rows;
        // The count of dialogs before the trigger is what later tells whether this item opened
        // one.
        const int runsBefore = dialogs_->modalRuns;
        // The rows are copied out while the dialog is still open, as its view and model need not
        // outlive it.
        dialogs_->onModal = [&](QDialog& dialog) {
            if (dialogName != nullptr)
                *dialogName = dialog.objectName();
            const QAbstractItemModel* model =
                dialog.findChild<QTableView*>(run_table_control::kTableView)->model();
            // Cells are read through the model as text, so the expected rows hold what the user
            // sees, rounding included, as in "66.67".
            for (int row = 0; row < model->rowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < model->columnCount(); ++column)
                    cells.append(model->index(row, column).data().toString());
                rows.append(cells.join('\t'));
            }
        };
        Item(item)->trigger();
        // The callback refers to locals of this call, so it must not stay set after the return,
        // when a later dialog would run it on dead variables.
        dialogs_->onModal = nullptr;
        // The marker row keeps a dialog that never opened apart from one that opened with an empty
        // table; both would otherwise give an empty list.
        if (dialogs_->modalRuns == runsBefore)
            rows.append("<no dialog>");
        return rows;
    }

  private slots:
    void the_dialog_stores_each_option_and_shows_it_again() {
        Start();
        // No store was written, so the window starts in Russian.
        QCOMPARE(OptionsItem()->text(), QString("Параметры подсчёта..."));
        // A share of -1 is a value the dialog does not give. If the callback never ran, the
        // comparison with the defaults below would fail instead of passing on an untouched object.
        AnalysisOptions shownFirst{.dropRepeatedShare = -1};
        dialogs_->onModal = [&](QDialog& dialog) {
            shownFirst = Shown(dialog);
            dialog.findChild<QCheckBox*>(options_control::kDropRepeatedCheck)->setChecked(true);
            dialog.findChild<QSpinBox*>(options_control::kShareSpin)->setValue(40);
            dialog.findChild<QComboBox*>(options_control::kPhrasesCombo)->setCurrentIndex(2);
            dialog.findChild<QCheckBox*>(options_control::kByFieldCheck)->setChecked(true);
            dialog.findChild<QCheckBox*>(options_control::kMainContentCheck)->setChecked(true);
            dialog.findChild<QComboBox*>(options_control::kStopWordsCombo)->setCurrentIndex(2);
            auto* languages = dialog.findChild<QListWidget*>(options_control::kLanguageList);
            // Languages are found by their code as the exact item text. Both codes must be in the
            // list, because constFirst needs a non-empty result.
            for (const char* code : {"de", "uk"})
                languages->findItems(code, Qt::MatchExactly)
                    .constFirst()
                    ->setCheckState(Qt::Checked);
            dialog.accept();
        };
        OptionsItem()->trigger();
        QCOMPARE(dialogs_->modalRuns, 1);
        QVERIFY(shownFirst == AnalysisOptions{});  // all off at first
        // The expected values follow from the controls: index 2 of the phrases combo is 3 words,
        // and index 2 of the stop words combo takes the checked languages, stored as their codes
        // joined by a comma.
        const AnalysisOptions chosen{.dropRepeatedShare = 40,
                                     .phrases = 3,
                                     .byField = true,
                                     .stopWords = "de,uk",
                                     .mainContent = true};
        QVERIFY(Settings().StoredAnalysisOptions() == chosen);
        // These look at the store's own lines, so that the options are known to have been written
        // out and not merely held in memory.
        QVERIFY(!StoredLine("DropRepeated").isEmpty());
        QVERIFY(!StoredLine("StopWords").isEmpty());
        QVERIFY(!StoredLine("MainContent").isEmpty());

        // A new start shows what was stored; a cancel changes nothing.
        window_.reset();
        Start();
        AnalysisOptions shownAgain;
        QString stopWordsShown;
        dialogs_->onModal = [&](QDialog& dialog) {
            shownAgain = Shown(dialog);
            stopWordsShown =
                dialog.findChild<QComboBox*>(options_control::kStopWordsCombo)->currentText();
            auto* languages = dialog.findChild<QListWidget*>(options_control::kLanguageList);
            // Appends the checked codes in list order to the combo's text, so one comparison
            // covers both the chosen mode and its languages.
            for (int row = 0; row < languages->count(); ++row) {
                if (languages->item(row)->checkState() == Qt::Checked)
                    stopWordsShown += " " + languages->item(row)->text();
            }
            // A change made just before the reject gives the cancel something to throw away; the
            // last comparison of the test would show it if it were stored.
            dialog.findChild<QCheckBox*>(options_control::kByFieldCheck)->setChecked(false);
            dialog.reject();
        };
        OptionsItem()->trigger();
        QCOMPARE(shownAgain.dropRepeatedShare, 40);
        QCOMPARE(shownAgain.phrases, 3);
        QVERIFY(shownAgain.byField);
        QVERIFY(shownAgain.mainContent);
        QCOMPARE(stopWordsShown, QString("отмеченных языков de uk"));
        QVERIFY(Settings().StoredAnalysisOptions() == chosen);
    }

    // The desktop's own dialogs, their runner answering in place.
    void the_desktop_dialogs_run_the_options_dialog() {
        int runs = 0;
        // The window is built here and not by Start, because it needs the desktop dialogs with a
        // runner of this test's own in place of the fixture's.
        window_ = std::make_unique<MainWindow>(
            pages_->path().toStdString(), lexoscope::ui::MakeDesktopDialogs([&](QDialog& dialog) {
                ++runs;
                // Any other dialog is turned down but still counted, so the check for one run also
                // shows that nothing else was asked.
                if (dialog.objectName() != options_control::kDialog)
                    return int(QDialog::Rejected);
                dialog.findChild<QComboBox*>(options_control::kStopWordsCombo)->setCurrentIndex(1);
                dialog.accept();
                // The dialog's own exec is not called, so the runner has to return the result that
                // exec would have given.
                return int(QDialog::Accepted);
            }));
        window_->show();
        // No event loop runs inside a test body, so events pending after show are delivered by
        // hand before the menu is used.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        OptionsItem()->trigger();
        QCOMPARE(runs, 1);
        QVERIFY(Settings().StoredAnalysisOptions() == AnalysisOptions{.stopWords = "auto"});
    }

    void a_store_of_the_old_program_loads_with_every_option_off() {
        // The store holds a folder and a language but no line for any counting option. It must be
        // written before Start, which reads it.
        WriteStore("\"Dir\"=\"" + pages_->path().toUtf8() + "\"\n\"Language\"=dword:00000002");
        Start();
        QCOMPARE(OptionsItem()->text(), QString("Counting options..."));
        AnalysisOptions shown{.dropRepeatedShare = -1};
        dialogs_->onModal = [&](QDialog& dialog) {
            shown = Shown(dialog);
            dialog.reject();
        };
        OptionsItem()->trigger();
        QVERIFY(shown == AnalysisOptions{});
        // Opening the dialog and cancelling must not add option lines to a store that had none.
        QVERIFY(StoredLine("DropRepeated").isEmpty());
    }

    void a_run_leaving_out_repeated_fragments_says_what_it_left_out() {
        StartOnASite();
        window_->CountCheckedFiles();
        QCOMPARE(TableRows().constFirst(), QString("Gardens=6"));  // menu and footer
        QCOMPARE(Status(), QString());
        // Written straight to the store while the window is open: the next run picks it up with no
        // dialog and no restart.
        Settings().SetAnalysisOptions({.dropRepeatedShare = 50});
        window_->CountCheckedFiles();
        // Menu and footer are on all three pages, over the share of 50, while each topic is on one
        // of three. Equal counts come in reverse alphabetical order.
        QCOMPARE(TableRows(), QStringList({"tomatoes=3", "orchards=3", "compost=3"}));
        // Home, Gardens, Contact and the footer, on three pages each.
        QCOMPARE(Status(), QString("Не учтены повторяющиеся фрагменты: 4 (12 раз, слов: 18)"));
        // The line is told again in the new language from the figures of the last run; nothing is
        // counted anew.
        window_->SwitchToEnglish();
        QCOMPARE(Status(), QString("Left out repeated fragments: 4 (12 times, 18 words)"));
        // The next run's table replaces it.
        ClickItem(1);
        // The share of 50 is still stored, so this also shows that a run over a single page
        // reports no repeated fragments.
        QCOMPARE(Status(), QString());
        Settings().SetAnalysisOptions({});
        window_->CountCheckedFiles();
        QCOMPARE(TableRows().constFirst(), QString("Gardens=6"));
        QCOMPARE(Status(), QString());
    }

    // Pages of links alone show no main content: each is counted whole and
    // the status line says on how many pages that was. The Unicode box keeps
    // its own state, though the runs read Unicode.
    void a_main_content_run_says_on_how_many_pages_none_was_found() {
        for (const char* name : {"a.htm", "b.htm", "c.htm"})
            WritePage(name,
                      "<html><body><nav><ul><li><a href=\"/t\">Tomatoes</a></li>"
                      "<li><a href=\"/c\">Compost</a></li></ul></nav></body></html>\n");
        Start();
        // Notes for each run whether its request asked for Unicode, in the order of the runs. The
        // wrappers then hand over to the real functions, so tables and status lines are genuine.
        QList<bool> unicodeRuns;
        lexoscope::ui::AnalysisRuns runs;
        runs.singleFile = [&](const lexoscope::RunRequest& request,
                              const lexoscope::RunPlaces& places) {
            unicodeRuns.append(request.IsUnicode());
            lexoscope::RunSingleFile(request, places);
        };
        runs.checkedPages = [&](const lexoscope::RunRequest& request,
                                const lexoscope::RunPlaces& places,
                                const lexoscope::CheckedRunOptions& options) {
            unicodeRuns.append(request.IsUnicode());
            return lexoscope::RunCheckedPages(request, places, options);
        };
        // Set after Start, so the count made at start-up is not in the list.
        window_->SetAnalysisRuns(runs);
        window_->CheckAll();
        window_->CountCheckedFiles();
        QCOMPARE(Status(), QString());
        Settings().SetAnalysisOptions({.mainContent = true});
        window_->CountCheckedFiles();
        QCOMPARE(TableRows(), QStringList({"Tomatoes=3", "Compost=3"}));
        QCOMPARE(Status(),
                 QString("Основное содержимое не найдено на 3 страницах, учтён весь текст"));
        window_->SwitchToEnglish();
        QCOMPARE(Status(), QString("No main content found on 3 pages, counted whole"));
        ClickItem(1);
        QCOMPARE(Status(), QString("No main content found on 1 page, counted whole"));
        QVERIFY(!Check(control_name::kUnicodeCheck)->isChecked());
        // The plain checked run reads without Unicode; the checked run and the single click with
        // main content on both read with it.
        QCOMPARE(unicodeRuns, QList<bool>({false, true, true}));
        // With the repeated fragments left out, both are told.
        Settings().SetAnalysisOptions({.dropRepeatedShare = 50, .mainContent = true});
        window_->CountCheckedFiles();
        // Both links are on all three pages: 2 fragments, 3 times each, one word apiece, hence 6
        // times and 6 words. The two messages are joined by a semicolon.
        QCOMPARE(Status(), QString("Left out repeated fragments: 2 (6 times, 6 words); No main "
                                   "content found on 3 pages, counted whole"));
        Settings().SetAnalysisOptions({});
        window_->CountCheckedFiles();
        QCOMPARE(Status(), QString());
    }

    void the_stop_words_reach_both_runs() {
        WritePage("de.htm",
                  "<html lang=\"de-AT\"><body><p>Diese Garten unser Garten diese Garten unser "
                  "diese unser</p></body></html>\n");
        Start();
        // Start has already counted the first file. Case is folded, so "Diese" and two of "diese"
        // make 3 under the spelling seen first.
        QCOMPARE(TableRows(), QStringList({"unser=3", "Garten=3", "Diese=3"}));
        Settings().SetAnalysisOptions({.stopWords = "auto"});
        ClickItem(0);
        // The page names "de-AT", and the German list is still found for it: "diese" and "unser"
        // go, "Garten" stays.
        QCOMPARE(TableRows(), QStringList({"Garten=3"}));
        SetChecked(0, true);
        // Languages named outright take the other path, the checked run, and must leave the same
        // table.
        Settings().SetAnalysisOptions({.stopWords = "en,de"});
        window_->CountCheckedFiles();
        QCOMPARE(TableRows(), QStringList({"Garten=3"}));
    }

    // The phrases and the counts by field can be seen when the last run
    // counted them, and only then: a later plain run takes the items away.
    void the_last_runs_extra_tables_can_be_seen_data() {
        // Qt Test pairs this function with the test of the same name without "_data". The values
        // of each row below must follow the order of these columns.
        QTest::addColumn<int>("phrases");
        QTest::addColumn<bool>("byField");
        QTest::addColumn<bool>("checkedRun");
        QTest::addColumn<int>("dropRepeatedShare");
        // Each table's rows; an empty list: its item is disabled.
        QTest::addColumn<QStringList>("phraseRows");
        QTest::addColumn<QStringList>("fieldRows");
        // In the title, the heading and twice in the body: 4 of the 6 phrases
        // counted ("tomatoes and" and "and green" are seen once), spelt as
        // first seen.
        const QStringList twoWordPhrases = {"Green tomatoes\t4\t66.67"};
        // Group, count, then title, description, keywords, headings, alt, body.
        const QStringList fieldCounts = {"tomatoes\t4\t1\t0\t0\t1\t0\t2",
                                         "Green\t4\t1\t0\t0\t1\t0\t2"};
        QTest::newRow("plain") << 0 << false << false << 0 << QStringList() << QStringList();
        QTest::newRow("plain, checked")
            << 0 << false << true << 0 << QStringList() << QStringList();
        QTest::newRow("phrases") << 2 << false << false << 0 << twoWordPhrases << QStringList();
        QTest::newRow("phrases, checked")
            << 2 << false << true << 0 << twoWordPhrases << QStringList();
        QTest::newRow("by field") << 0 << true << false << 0 << QStringList() << fieldCounts;
        QTest::newRow("by field, checked")
            << 0 << true << true << 0 << QStringList() << fieldCounts;
        // Leaving out repeated fragments (none on one page) keeps both.
        QTest::newRow("by field, leaving out repeated")
            << 0 << true << true << 50 << QStringList() << fieldCounts;
        QTest::newRow("phrases, leaving out repeated")
            << 2 << false << true << 50 << twoWordPhrases << QStringList();
        // Both asked for, both counted, each as when asked alone.
        QTest::newRow("both") << 2 << true << false << 0 << twoWordPhrases << fieldCounts;
        QTest::newRow("both, checked") << 2 << true << true << 0 << twoWordPhrases << fieldCounts;
        QTest::newRow("both, leaving out repeated")
            << 2 << true << true << 50 << twoWordPhrases << fieldCounts;
    }

    void the_last_runs_extra_tables_can_be_seen() {
        QFETCH(int, phrases);
        QFETCH(bool, byField);
        QFETCH(bool, checkedRun);
        QFETCH(int, dropRepeatedShare);
        QFETCH(QStringList, phraseRows);
        QFETCH(QStringList, fieldRows);
        WritePage("a.htm",
                  "<html><head><title>Green tomatoes</title></head><body>\n"
                  "<h1>Green tomatoes</h1>\n"
                  "<p>green tomatoes and green tomatoes</p>\n</body></html>\n");
        Start();
        // Used twice, so the plain run that takes the tables away goes the same way, single or
        // checked, as the run that made them.
        const auto run = [&] {
            if (checkedRun) {
                SetChecked(0, true);
                window_->CountCheckedFiles();
            } else {
                // Row 0 has been counted by Start already; the test relies on a click on it
                // counting again with the options now stored.
                ClickItem(0);
            }
        };
        Settings().SetAnalysisOptions(
            {.dropRepeatedShare = dropRepeatedShare, .phrases = phrases, .byField = byField});
        run();
        QVERIFY(Boxes().isEmpty());
        // An empty expected list stands for a disabled item, so one column gives both the state
        // and the rows.
        QCOMPARE(Item(control_name::kPhrasesAction)->isEnabled(), !phraseRows.isEmpty());
        QCOMPARE(Item(control_name::kFieldCountsAction)->isEnabled(), !fieldRows.isEmpty());
        QString dialogName;
        if (!phraseRows.isEmpty()) {
            QCOMPARE(RowsShownBy(control_name::kPhrasesAction, &dialogName), phraseRows);
            QCOMPARE(dialogName, QString(run_table_control::kPhrasesDialog));
        }
        if (!fieldRows.isEmpty()) {
            QCOMPARE(RowsShownBy(control_name::kFieldCountsAction, &dialogName), fieldRows);
            QCOMPARE(dialogName, QString(run_table_control::kFieldCountsDialog));
        }

        Settings().SetAnalysisOptions({});
        run();
        QVERIFY(!Item(control_name::kPhrasesAction)->isEnabled());
        QVERIFY(!Item(control_name::kFieldCountsAction)->isEnabled());
        // Called past the menu, the commands show nothing either.
        const int runs = dialogs_->modalRuns;
        window_->ShowPhrases();
        window_->ShowFieldCounts();
        QCOMPARE(dialogs_->modalRuns, runs);
    }

    // Both turned on in the options dialog, then the checked files counted:
    // the phrase window shows the phrases the run counted, the field window
    // the fields.
    void phrases_and_fields_chosen_together_are_both_counted() {
        WritePage("a.htm",
                  "<html><head><title>Green tomatoes</title></head><body>\n"
                  "<h1>Green tomatoes</h1>\n"
                  "<p>green tomatoes and green tomatoes</p>\n</body></html>\n");
        // The comma does not part a phrase: "green tomatoes", "tomatoes red" and "red tomatoes"
        // make 3 here.
        WritePage("b.htm", "<html><body><p>green tomatoes, red tomatoes</p></body></html>\n");
        Start();
        window_->SwitchToEnglish();
        dialogs_->onModal = [&](QDialog& dialog) {
            dialog.findChild<QComboBox*>(options_control::kPhrasesCombo)->setCurrentIndex(1);
            dialog.findChild<QCheckBox*>(options_control::kByFieldCheck)->setChecked(true);
            dialog.accept();
        };
        OptionsItem()->trigger();
        dialogs_->onModal = nullptr;
        // Index 1 of the combo is stored as 2 words.
        QCOMPARE(Settings().StoredAnalysisOptions().phrases, 2);
        QVERIFY(Settings().StoredAnalysisOptions().byField);
        SetChecked(0, true);
        SetChecked(1, true);
        window_->CountCheckedFiles();
        QVERIFY(Boxes().isEmpty());

        QString title;
        dialogs_->onModal = [&](QDialog& dialog) {
            title = dialog.findChild<QLabel*>(run_table_control::kTitleLabel)->text();
        };
        Item(control_name::kPhrasesAction)->trigger();
        dialogs_->onModal = nullptr;
        // 6 phrases on the first page, 3 on the second.
        QCOMPARE(title, QString("Phrases of 2 words: 9 counted, 5 distinct"));
        // Opens the window a second time from the same run. The phrase has 5 of 9, or 55.56
        // percent; those seen once are not listed.
        QCOMPARE(RowsShownBy(control_name::kPhrasesAction),
                 QStringList({"Green tomatoes\t5\t55.56"}));
        // The fields of a row add up to its count over both pages: "tomatoes" has 1 in the title,
        // 1 in the heading and 2 + 2 in the bodies, which is 6.
        QCOMPARE(RowsShownBy(control_name::kFieldCountsAction),
                 QStringList({"tomatoes\t6\t1\t0\t0\t1\t0\t4", "Green\t5\t1\t0\t0\t1\t0\t3"}));
    }

    void the_items_speak_the_interface_language() {
        Start();
        QCOMPARE(Item(control_name::kPhrasesAction)->text(), QString("Фразы..."));
        QCOMPARE(Item(control_name::kFieldCountsAction)->text(), QString("Счёт по полям..."));
        window_->SwitchToEnglish();
        QCOMPARE(Item(control_name::kPhrasesAction)->text(), QString("Phrases..."));
        QCOMPARE(Item(control_name::kFieldCountsAction)->text(), QString("Counts by field..."));
    }
};

// The class is declared in a source file, so the moc output has to be included after it; without
// that the meta-object which Qt Test uses to find the slots would be undefined at link time.
QTEST_MAIN(MainWindowOptionsTest)
#include "main_window_options_test.moc"
