// The word table's order chosen by its header, and the file list's filter.
#include "ui/main/filter_edit.h"
#include "ui/main/tests/main_window_fixture.h"

namespace {

// Rows as a run leaves them, most first; Unicode, so the texts are UTF-8.
// Their code point order (Banana, apple, zebra, éclair, ель, ёж) is not
// their collated order.
const std::vector<std::pair<std::string, std::string>> kRunRows = {
    {"zebra", "7"}, {"éclair", "5"}, {"apple", "5"}, {"ель", "3"}, {"ёж", "3"}, {"Banana", "3"}};

// The rows of kRunRows in the form TableRows() gives, word=count. The two lists must be changed
// together, as StartWithRunRows() compares them.
const QStringList kRunOrder = {"zebra=7", "éclair=5", "apple=5", "ель=3", "ёж=3", "Banana=3"};

}  // namespace

// Two groups of tests share this class. The sorting tests begin with StartWithRunRows(), which
// puts known rows into the table, and then click titles or sort the model. The filter tests begin
// with StartWithNamedPages() and narrow the four files through FilterBox().
class MainWindowTablesTest : public MainWindowFixture {
    Q_OBJECT

    // Starts over one page whose single-file run gives kRunRows.
    void StartWithRunRows() {
        WriteStore("\"Unicode\"=dword:00000001");
        WritePage("a.htm", Words("alpha", 3));
        Start();
        lexoscope::ui::AnalysisRuns runs;
        // The replacement ignores the page and appends the rows straight to the run's table, so
        // the order under test does not depend on real counting.
        runs.singleFile = [](const lexoscope::RunRequest&, const lexoscope::RunPlaces& places) {
            for (const auto& [key, value] : kRunRows)
                places.buffers.table.AppendRow(key, value);
        };
        window_->SetAnalysisRuns(runs);
        // Start() has already counted the page with the original run, so a click on the file is
        // needed to run the replacement. The check below stops a test whose table does not hold
        // the expected rows.
        ClickItem(0);
        QCOMPARE(TableRows(), kRunOrder);
    }

    void ClickTitle(int column) {
        QHeaderView* header = Table()->horizontalHeader();
        // The middle of the title keeps the click off the section's edges, where a press would
        // begin a resize. A section at 100 that is 60 wide is clicked at 130. The position is in
        // viewport coordinates, and the viewport is also what receives the click.
        const QPoint centre(
            header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    }

    // Gives the column number and the arrow's direction as one short text: "0^" is the first
    // column ascending, "1v" the second descending.
    QString Indicator() const {
        const QHeaderView* header = Table()->horizontalHeader();
        return QString::number(header->sortIndicatorSection()) +
               (header->sortIndicatorOrder() == Qt::AscendingOrder ? "^" : "v");
    }

    lexoscope::ui::FilterEdit* FilterBox() const {
        return window_->findChild<lexoscope::ui::FilterEdit*>(
            lexoscope::ui::control_name::kFileFilterEdit);
    }

    // Pages whose names part with case and script, and another.
    void StartWithNamedPages() {
        for (const char* name : {"alpha.htm", "Alphabet.htm", "beta.htm", "Ёлка.htm"})
            WritePage(QString::fromUtf8(name), Words("alpha", 3));
        Start();
        // Later checks rely on these four files and no others being listed.
        QCOMPARE(ListItems().size(), 4);
    }

    // QStringList's sort compares character codes, so capitals precede small letters and Cyrillic
    // follows Latin: Alphabet.htm, alpha.htm, beta.htm, Ёлка.htm. Expected lists are written in
    // that order, which leaves the window's own order out of the comparison.
    static QStringList Sorted(QStringList items) {
        items.sort();
        return items;
    }

  private slots:
    void a_click_on_a_title_orders_the_view_data() {
        QTest::addColumn<bool>("russian");
        // The numbers of the columns clicked, in order; {0, 0} is two clicks on the words' title.
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("indicator");
        // The English order ignores case and places é beside e. The letter ё sorts as е at first,
        // so ёж precedes ель because ж precedes л.
        const QStringList wordsUp = {"apple=5", "Banana=3", "éclair=5", "zebra=7", "ёж=3", "ель=3"};
        QStringList wordsDown = wordsUp;
        std::reverse(wordsDown.begin(), wordsDown.end());
        // Counts rising; among equal counts the run's order reversed.
        const QStringList leastFirst = {"Banana=3", "ёж=3",     "ель=3",
                                        "apple=5",  "éclair=5", "zebra=7"};
        // With no click the arrow already points down at the frequency column, because the run's
        // order is most first.
        QTest::newRow("none: the run's order") << false << QList<int>{} << kRunOrder << "1v";
        QTest::newRow("words: A to Z") << false << QList<int>{0} << wordsUp << "0^";
        QTest::newRow("words again: Z to A") << false << QList<int>{0, 0} << wordsDown << "0v";
        // The words' title has three steps: ascending, descending, then back to the run's order,
        // with the arrow returning to the frequency column.
        QTest::newRow("words thrice: the run's order")
            << false << QList<int>{0, 0, 0} << kRunOrder << "1v";
        QTest::newRow("frequency: least first") << false << QList<int>{1} << leastFirst << "1^";
        // The frequency title has two steps, since its descending order is the run's order itself.
        QTest::newRow("frequency again: the run's order")
            << false << QList<int>{1, 1} << kRunOrder << "1v";
        // Coming from the words, the first click on the frequency gives the run's order; least
        // first takes a click made when that order is already shown.
        QTest::newRow("frequency after words: the run's order")
            << false << QList<int>{0, 1} << kRunOrder << "1v";
        QTest::newRow("words after least first: A to Z")
            << false << QList<int>{1, 0} << wordsUp << "0^";
        // Russian collation puts Cyrillic before Latin.
        QTest::newRow("Russian words: A to Z")
            << true << QList<int>{0}
            << QStringList{"ёж=3", "ель=3", "apple=5", "Banana=3", "éclair=5", "zebra=7"} << "0^";
    }

    void a_click_on_a_title_orders_the_view() {
        QFETCH(bool, russian);
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, rows);
        QFETCH(QString, indicator);
        StartWithRunRows();
        // The language is chosen before the clicks, as the collation depends on it: the same click
        // puts ёж first in Russian and apple first in English.
        if (russian)
            window_->SwitchToRussian();
        else
            window_->SwitchToEnglish();
        for (const int column : clicks)
            ClickTitle(column);
        QCOMPARE(TableRows(), rows);
        QCOMPARE(Indicator(), indicator);
        QVERIFY(Table()->horizontalHeader()->isSortIndicatorShown());
    }

    // A switch of language collates the words shown anew.
    void a_language_switch_orders_the_words_anew() {
        StartWithRunRows();
        window_->SwitchToEnglish();
        ClickTitle(0);
        QCOMPARE(TableRows().constFirst(), QString("apple=5"));
        // No title is clicked here. The switch itself has to sort again while keeping the chosen
        // column and direction.
        window_->SwitchToRussian();
        QCOMPARE(TableRows().constFirst(), QString("ёж=3"));
        QCOMPARE(Indicator(), QString("0^"));
    }

    // Ctrl+C copies the rows selected as shown; the saved file and the next
    // run keep the run's order.
    void the_order_is_a_view_of_the_run_s_table() {
        StartWithRunRows();
        window_->SwitchToEnglish();
        // A file saved before any sorting serves as the reference for the one saved afterwards.
        const QString before = pages_->path() + "/before.txt";
        dialogs_->saveAnswer = before;
        window_->SaveTable();
        ClickTitle(0);
        Table()->selectRow(0);
        // selectRow(0) replaces the selection, so the second row is added through the selection
        // model; the Rows flag extends it from one cell to the whole row.
        Table()->selectionModel()->select(Table()->model()->index(1, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        Table()->setFocus();
        QTest::keyClick(Table(), Qt::Key_C, Qt::ControlModifier);
        // Copied rows have a tab between word and count and follow the view, hence apple before
        // Banana, although Banana is last in the run.
        QCOMPARE(QApplication::clipboard()->text(), QString("apple\t5\nBanana\t3\n"));

        const QString after = pages_->path() + "/after.txt";
        dialogs_->saveAnswer = after;
        window_->SaveTable();
        QCOMPARE(ReadFile(after), ReadFile(before));
        // The saved file starts with zebra, the run's first row, while the view starts with apple.
        // Its lines end in CR LF, unlike those on the clipboard.
        QVERIFY(ReadFile(after).startsWith("zebra=7\r\n"));

        ClickItem(0);
        QCOMPARE(TableRows(), kRunOrder);
        // A new run drops the chosen order and puts the arrow back on the frequency column.
        QCOMPARE(Indicator(), QString("1v"));
    }

    // An order set on the model, not by a click, shows its arrow too.
    void the_arrow_follows_the_model_s_order() {
        StartWithRunRows();
        Table()->model()->sort(0, Qt::DescendingOrder);
        QCOMPARE(Indicator(), QString("0v"));
        Table()->model()->sort(1, Qt::AscendingOrder);
        QCOMPARE(Indicator(), QString("1^"));
        // Three words have the count 3. Least first reverses the run's order among equals, so
        // Banana, the last of them in the run, leads.
        QCOMPARE(TableRows().constFirst(), QString("Banana=3"));
    }

    // The selection follows its rows into the new order.
    void the_selection_follows_its_rows() {
        StartWithRunRows();
        window_->SwitchToEnglish();
        Table()->selectRow(0);  // zebra
        ClickTitle(0);
        const QModelIndexList selected = Table()->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.constFirst().data().toString(), QString("zebra"));
        // In the A to Z order apple, Banana and éclair take rows 0 to 2, so zebra has moved from
        // row 0 to row 3. A selection kept by row number would now hold apple.
        QCOMPARE(selected.constFirst().row(), 3);
    }

    void the_filter_narrows_the_list_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        const QStringList all = {"Alphabet.htm", "alpha.htm", "beta.htm", "Ёлка.htm"};
        QTest::newRow("nothing typed: all") << "" << all;
        QTest::newRow("case folded") << "ALPHA" << QStringList{"Alphabet.htm", "alpha.htm"};
        // The text may occur anywhere in a name: "bet" is found in the middle of Alphabet.htm and
        // at the start of beta.htm.
        QTest::newRow("inside a name") << "bet" << QStringList{"Alphabet.htm", "beta.htm"};
        QTest::newRow("Cyrillic case folded") << "ёлк" << QStringList{"Ёлка.htm"};
        QTest::newRow("the extension") << ".HTM" << all;
        QTest::newRow("nothing matches") << "gamma" << QStringList{};
    }

    void the_filter_narrows_the_list() {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        StartWithNamedPages();
        QVERIFY(!FilterBox()->isVisible());
        // The key goes to the window, not to the box, which is still hidden; the shortcut must
        // both show the box and give it the focus.
        QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(FilterBox()->isVisible());
        QCOMPARE(QApplication::focusWidget(), FilterBox());
        // insert() puts the text in at once, so the Cyrillic row does not depend on simulated key
        // presses.
        FilterBox()->insert(typed);
        QCOMPARE(Sorted(ListItems()), shown);
    }

    // Esc empties and hides the box and hands the focus to the list, which
    // shows every file again, selection kept.
    void esc_clears_and_closes_the_filter() {
        StartWithNamedPages();
        window_->ShowFileFilter();
        QTest::keyClicks(FilterBox(), "alphab");
        // The b at the end matters: "alpha" would leave two files, and "alphab" leaves one.
        QCOMPARE(ListItems(), QStringList({"Alphabet.htm"}));
        ClickItem(0);
        QTest::keyClick(FilterBox(), Qt::Key_Escape);
        QVERIFY(!FilterBox()->isVisible());
        QCOMPARE(FilterBox()->text(), QString());
        QCOMPARE(ListItems().size(), 4);
        // The file was selected as the sole row of the narrowed list. It must still be the
        // selected one among four, whatever row it has there.
        QCOMPARE(SelectedItems(), QStringList({"Alphabet.htm"}));
        QCOMPARE(QApplication::focusWidget(), List());
        // Ctrl+F again starts with an empty box.
        window_->ShowFileFilter();
        QCOMPARE(FilterBox()->text(), QString());
    }

    // The box lies in the list box's strip above the list, as wide as it.
    void the_filter_box_lies_above_the_list() {
        StartWithNamedPages();
        window_->ShowFileFilter();
        QCOMPARE(FilterBox()->parentWidget()->objectName(), QString(control_name::kListBox));
        // The box starts 2 pixels from the left edge of its parent and is 15 high; its width is
        // taken from the list, which the next line fixes at 200.
        QCOMPARE(FilterBox()->geometry(), QRect(2, 0, List()->width(), 15));
        QCOMPARE(List()->width(), 200);
        // Tab goes on to the list, Shift+Tab back to the control before it.
        QTest::keyClick(FilterBox(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(List()));
        QTest::keyClick(List(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(FilterBox()));
        QTest::keyClick(FilterBox(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(),
                 static_cast<QWidget*>(Check(control_name::kUnicodeCheck)));
    }

    // Check all and uncheck all change the files shown; hidden files keep
    // their marks.
    void checks_apply_to_the_files_shown_data() {
        // One filter is in place while all shown files are checked, a second while all shown are
        // unchecked, and the last column holds the marks left. The filter "zzz" matches no file,
        // so unchecking under it changes nothing.
        QTest::addColumn<QString>("checkFilter");
        QTest::addColumn<QString>("uncheckFilter");
        QTest::addColumn<QStringList>("checked");
        QTest::newRow("no filter")
            << ""
            << "zzz" << QStringList{"Alphabet.htm", "alpha.htm", "beta.htm", "Ёлка.htm"};
        QTest::newRow("check the shown") << "alpha"
                                         << "zzz" << QStringList{"Alphabet.htm", "alpha.htm"};
        QTest::newRow("uncheck the shown") << ""
                                           << "ALPHA" << QStringList{"beta.htm", "Ёлка.htm"};
        // The Latin "a" is found in Alphabet.htm, alpha.htm and beta.htm, but not in Ёлка.htm,
        // whose а is Cyrillic. Those three are checked, then "bet" unchecks Alphabet.htm and
        // beta.htm, which leaves alpha.htm.
        QTest::newRow("uncheck part of the checked") << "a"
                                                     << "bet" << QStringList{"alpha.htm"};
    }

    void checks_apply_to_the_files_shown() {
        QFETCH(QString, checkFilter);
        QFETCH(QString, uncheckFilter);
        QFETCH(QStringList, checked);
        StartWithNamedPages();
        window_->ShowFileFilter();
        FilterBox()->setText(checkFilter);
        window_->CheckAll();
        FilterBox()->setText(uncheckFilter);
        window_->UncheckAll();
        // The filter is closed before the marks are read, so files it had hidden are in the list
        // again and can be compared.
        window_->CloseFileFilter();
        QCOMPARE(Sorted(CheckedItems()), checked);
    }

    // "Stats on marked" counts the checked files that are shown, and warns
    // when none of them is checked.
    void stats_on_marked_counts_the_checked_files_shown_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("counted");
        QTest::addColumn<int>("warnings");
        QTest::newRow("no filter") << "" << QStringList{"alpha.htm", "Ёлка.htm"} << 0;
        QTest::newRow("one checked shown") << "ёл" << QStringList{"Ёлка.htm"} << 0;
        // beta.htm is shown but not checked, and the two checked files are hidden: no page may be
        // read and one warning is expected.
        QTest::newRow("none checked shown") << "beta" << QStringList{} << 1;
    }

    void stats_on_marked_counts_the_checked_files_shown() {
        QFETCH(QString, typed);
        QFETCH(QStringList, counted);
        QFETCH(int, warnings);
        StartWithNamedPages();
        QStringList read;
        lexoscope::ui::AnalysisRuns runs;
        // The replacement notes which files the run is asked to count and then passes the request
        // on to the real run, so the table is filled as usual.
        runs.checkedPages = [&](const lexoscope::RunRequest& request,
                                const lexoscope::RunPlaces& places,
                                const lexoscope::CheckedRunOptions& options) {
            for (const lexoscope::FileEntry& entry : request.entries) {
                // The request may carry unchecked entries as well, so the mark decides which names
                // are noted.
                if (entry.checked)
                    read.append(QFileInfo(QFile::decodeName(entry.path.c_str())).fileName());
            }
            return lexoscope::RunCheckedPages(request, places, options);
        };
        window_->SetAnalysisRuns(runs);
        // Marks are set by name, which makes the list's order irrelevant. This has to come before
        // the filter, which changes what the row numbers refer to.
        for (int row = 0; row < 4; ++row) {
            const QString item = List()->model()->index(row, 0).data().toString();
            SetChecked(row, item == "alpha.htm" || item == "Ёлка.htm");
        }
        window_->ShowFileFilter();
        FilterBox()->setText(typed);
        window_->CountCheckedFiles();
        QCOMPARE(Sorted(read), counted);
        QCOMPARE(Boxes().size(), warnings);
        // A page holds alpha three times, so two counted pages give alpha=6 and one gives alpha=3.
        // With nothing counted the table is not compared.
        if (!counted.isEmpty())
            QCOMPARE(TableRows(), QStringList({"alpha=" + QString::number(3 * counted.size())}));
    }

    // A folder listed anew while a filter is typed is narrowed by it.
    void a_new_listing_is_narrowed_too() {
        StartWithNamedPages();
        window_->ShowFileFilter();
        FilterBox()->setText("alpha");
        // The page is added after the filter was typed, so it can appear only through the new
        // listing. It matches "alpha" and is shown, while beta.htm and Ёлка.htm stay hidden.
        WritePage("alpha3.htm", Words("alpha", 3));
        window_->RefreshFileList();
        QCOMPARE(Sorted(ListItems()), QStringList({"Alphabet.htm", "alpha.htm", "alpha3.htm"}));
        // The refreshed, narrowed list must still have one file selected.
        QCOMPARE(SelectedItems().size(), 1);
    }
};

QTEST_MAIN(MainWindowTablesTest)
#include "main_window_tables_test.moc"
