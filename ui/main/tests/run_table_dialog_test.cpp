// The run table dialog on a phrase table made here: its columns, sorting,
// copying and closing.
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

#include "core/tables/group_details.h"
#include "core/text/codepage.h"
#include "ui/main/run_table_dialog.h"

using lexoscope::BufferText;
using lexoscope::CodePage;
using lexoscope::GroupDetails;
using lexoscope::PhraseTable;
using lexoscope::ui::Language;
using lexoscope::ui::RunTable;
using lexoscope::ui::RunTableDialog;
namespace run_table_control = lexoscope::ui::run_table_control;

// Checks what the dialog shows by driving its real widgets with clicks and keys and reading back
// the view's model, the labels and the clipboard. Tests share no dialog: each builds its own, so
// sorting, filter text or selection left by one can't reach the next. Those that send input first
// show the dialog and wait until it is exposed, then act, then compare. Slots ending in _data
// supply the rows for the test of the same name, which runs once per row.
class RunTableDialogTest : public QObject {
    Q_OBJECT

    // Counts whose text order is not their number order, and heads whose
    // case would part them in a case-sensitive order.
    static GroupDetails Phrases() {
        // As text the counts would run 10, 4, 9, and a case-sensitive order would put "Beta gamma"
        // before "alpha beta". The three rows add up to 23 of 40 counted, so a share worked out
        // from the rows alone would come out different.
        GroupDetails details;
        details.SetPhrases(
            PhraseTable{.words = 2,
                        .counted = 40,
                        .distinct = 5,
                        .rows = {{"Beta gamma", 10}, {"zeta eta", 9}, {"alpha beta", 4}}});
        return details;
    }

    // Finds the table by its object name among the dialog's descendants. The dialog keeps
    // ownership, so the pointer must not outlive it.
    static QTableView* View(QDialog& dialog) {
        return dialog.findChild<QTableView*>(run_table_control::kTableView);
    }

    // Reads through the model the view is attached to, so the cells come in the order shown, after
    // any sorting and filtering. With no rows the list is empty.
    static QStringList Column(QDialog& dialog, int column) {
        QStringList cells;
        const QAbstractItemModel* model = View(dialog)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            cells.append(model->index(row, column).data().toString());
        return cells;
    }

    // Sends a mouse click to the header's viewport, which is where a scroll area takes its mouse
    // events. The point is the section's left edge plus half its width, so a section at 100 that
    // is 60 wide is clicked at 130, well away from the edges where a press would start a resize.
    static void ClickTitle(QTableView* view, int column) {
        QHeaderView* header = view->horizontalHeader();
        const QPoint centre(
            header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    }

    CodePage codePage_ = CodePage::Open(CodePage::DefaultName());

  private slots:
    void the_phrase_table_shows_the_share_of_all_phrases_data() {
        // Column names and types must match the QFETCH calls in the test, and each row must stream
        // its values in this same order.
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("windowTitle");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("English") << Language::English << "Phrases"
                                 << "Phrases of 2 words: 40 counted, 5 distinct"
                                 << QStringList({"Phrase", "Count", "Share, %"});
        QTest::newRow("Russian") << Language::Russian << "Фразы"
                                 << "Словосочетания из 2 слов: 40 всего, 5 разных"
                                 << QStringList({"Словосочетание", "Число", "Доля, %"});
    }

    void the_phrase_table_shows_the_share_of_all_phrases() {
        QFETCH(Language, language);
        QFETCH(QString, windowTitle);
        QFETCH(QString, title);
        QFETCH(QStringList, columns);
        RunTableDialog dialog(RunTable::Phrases, Phrases(), BufferText(codePage_), language);
        QCOMPARE(dialog.objectName(), QString(run_table_control::kPhrasesDialog));
        QCOMPARE(dialog.windowTitle(), windowTitle);
        QCOMPARE(dialog.findChild<QLabel*>(run_table_control::kTitleLabel)->text(), title);
        const QAbstractItemModel* model = View(dialog)->model();
        QStringList shownColumns;
        for (int column = 0; column < model->columnCount(); ++column)
            shownColumns.append(model->headerData(column, Qt::Horizontal).toString());
        QCOMPARE(shownColumns, columns);
        // The run's order; the share is of every phrase counted, not of the rows shown.
        QCOMPARE(Column(dialog, 0), QStringList({"Beta gamma", "zeta eta", "alpha beta"}));
        QCOMPARE(Column(dialog, 1), QStringList({"10", "9", "4"}));
        // Each share is the count over 40: 10 gives 25.00, 9 gives 22.50 and 4 gives 10.00. Over
        // the 23 in the rows shown, the first would be 43.48.
        QCOMPARE(Column(dialog, 2), QStringList({"25.00", "22.50", "10.00"}));
        QVERIFY(View(dialog)->editTriggers() == QAbstractItemView::NoEditTriggers);
    }

    void a_click_on_a_title_sorts_by_its_column_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QStringList>("phrases");
        // With no clicks the column number goes unused; this row fixes the starting order.
        QTest::newRow("no click") << 0 << 0
                                  << QStringList({"Beta gamma", "zeta eta", "alpha beta"});
        // Most first happens to equal the run's order, so it takes the next row, with the order
        // reversed, to show that clicks really sort.
        QTest::newRow("count, most first")
            << 1 << 1 << QStringList({"Beta gamma", "zeta eta", "alpha beta"});
        // Sorted as text, the counts would give 10, 4, 9 and put "Beta gamma" on top.
        QTest::newRow("count, fewest first")
            << 1 << 2 << QStringList({"alpha beta", "zeta eta", "Beta gamma"});
        // The third click on the same title drops the sorting instead of starting over with most
        // first.
        QTest::newRow("count, run order again")
            << 1 << 3 << QStringList({"Beta gamma", "zeta eta", "alpha beta"});
        QTest::newRow("share, fewest first")
            << 2 << 2 << QStringList({"alpha beta", "zeta eta", "Beta gamma"});
        // The phrase column starts ascending, while the number columns start with the largest.
        QTest::newRow("phrase, A first, any case")
            << 0 << 1 << QStringList({"alpha beta", "Beta gamma", "zeta eta"});
        QTest::newRow("phrase, Z first")
            << 0 << 2 << QStringList({"zeta eta", "Beta gamma", "alpha beta"});
    }

    void a_click_on_a_title_sorts_by_its_column() {
        QFETCH(int, column);
        QFETCH(int, clicks);
        QFETCH(QStringList, phrases);
        RunTableDialog dialog(RunTable::Phrases, Phrases(), BufferText(codePage_),
                              Language::English);
        dialog.show();
        // The click position is worked out from the header's geometry, which is settled only once
        // the window is laid out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (int i = 0; i < clicks; ++i)
            ClickTitle(View(dialog), column);
        QCOMPARE(Column(dialog, 0), phrases);
    }

    // Whole rows in the order shown, every column, as spreadsheets take them.
    void ctrl_c_copies_the_selected_rows_as_shown() {
        RunTableDialog dialog(RunTable::Phrases, Phrases(), BufferText(codePage_),
                              Language::English);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTableView* view = View(dialog);
        ClickTitle(view, 1);
        ClickTitle(view, 1);  // fewest first: alpha, zeta, Beta
        // The clipboard outlives the dialog, so text left from earlier could otherwise satisfy the
        // comparison.
        QApplication::clipboard()->clear();
        // The rectangle is in viewport coordinates, so the clicks below must go to the viewport
        // and not to the view itself.
        const auto rowCentre = [view](int row) {
            return view->visualRect(view->model()->index(row, 0)).center();
        };
        // The bottom row is picked first and the top one added with Ctrl, yet the copy must begin
        // with the top row: the order shown counts, not the order of picking. Row 1 stays
        // unselected between them.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowCentre(2));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(0));
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        // Tabs part the cells and a newline ends every row, the last included. All three columns
        // are there although only cells in the first were clicked.
        QCOMPARE(QApplication::clipboard()->text(),
                 QString("alpha beta\t4\t10.00\nBeta gamma\t10\t25.00\n"));
    }

    void esc_closes_it() {
        RunTableDialog dialog(RunTable::Phrases, Phrases(), BufferText(codePage_),
                              Language::English);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The key goes to the table, so Esc has to work from there and not just when the dialog
        // itself receives it.
        QTest::keyClick(View(dialog), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // The word table's row height, not the style's taller default.
    void rows_are_as_high_as_the_word_table_s() {
        RunTableDialog dialog(RunTable::Phrases, Phrases(), BufferText(codePage_),
                              Language::English);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (int row = 0; row < 3; ++row)
            QCOMPARE(View(dialog)->rowHeight(row), 18);
    }

    void the_filter_narrows_the_rows_data() {
        QTest::addColumn<QString>("typed");
        // A value of -1 means that no title is clicked.
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<QStringList>("phrases");
        QTest::newRow("nothing typed")
            << "" << -1 << QStringList({"Beta gamma", "zeta eta", "alpha beta"});
        QTest::newRow("any case, run order")
            << "BETA" << -1 << QStringList({"Beta gamma", "alpha beta"});
        // The match may start anywhere: "eta" is found within "Beta", "zeta" and "beta", so all
        // three rows stay.
        QTest::newRow("inside a word")
            << "eta" << -1 << QStringList({"Beta gamma", "zeta eta", "alpha beta"});
        // "10" is the count of "Beta gamma" and also begins the share 10.00, so a filter that
        // looked at every column would keep rows here.
        QTest::newRow("the phrase only, not its count") << "10" << -1 << QStringList();
        // The run's order would put "Beta gamma" first, so this shows the sort working on the
        // narrowed rows.
        QTest::newRow("sorted by the phrase")
            << "beta" << 0 << QStringList({"alpha beta", "Beta gamma"});
        QTest::newRow("sorted by the count, most first")
            << "a" << 1 << QStringList({"Beta gamma", "zeta eta", "alpha beta"});
    }

    void the_filter_narrows_the_rows() {
        QFETCH(QString, typed);
        QFETCH(int, sortColumn);
        QFETCH(QStringList, phrases);
        RunTableDialog dialog(RunTable::Phrases, Phrases(), BufferText(codePage_),
                              Language::English);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* filter = dialog.findChild<QLineEdit*>(run_table_control::kFilterEdit);
        QTest::keyClick(View(dialog), Qt::Key_F, Qt::ControlModifier);
        // Ctrl+F pressed in the table must have moved the keyboard focus to the filter before
        // anything is typed.
        QCOMPARE(QApplication::focusWidget(), filter);
        QTest::keyClicks(filter, typed);
        // The click comes after the typing, so the rows already narrowed are the ones sorted.
        if (sortColumn >= 0)
            ClickTitle(View(dialog), sortColumn);
        QCOMPARE(Column(dialog, 0), phrases);
    }

    // Ctrl+C copies what the filter leaves; Esc in the filter empties it,
    // a second Esc closes the dialog.
    void the_filter_s_rows_are_copied_and_esc_empties_it() {
        RunTableDialog dialog(RunTable::Phrases, Phrases(), BufferText(codePage_),
                              Language::English);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* filter = dialog.findChild<QLineEdit*>(run_table_control::kFilterEdit);
        QCOMPARE(filter->placeholderText(), QString("Filter rows"));
        QTest::keyClicks(filter, "zeta");
        // Selecting all takes in just the rows the filter left, here one of three.
        View(dialog)->selectAll();
        QCOMPARE(dialog.SelectedRowsText(), QString("zeta eta\t9\t22.50\n"));
        filter->setFocus();
        QTest::keyClick(filter, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QCOMPARE(filter->text(), QString());
        // All three rows are back, so emptying the text also lifted the filter.
        QCOMPARE(Column(dialog, 0).size(), 3);
        QTest::keyClick(filter, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }

    // A run with phrases but none seen three times still says what it counted.
    void an_empty_phrase_table_shows_its_totals_and_no_rows() {
        GroupDetails details;
        // The totals are given apart from the rows, so the title can report 2 counted while the
        // table is empty.
        details.SetPhrases(PhraseTable{.words = 3, .counted = 2, .distinct = 2, .rows = {}});
        RunTableDialog dialog(RunTable::Phrases, details, BufferText(codePage_), Language::English);
        QCOMPARE(dialog.findChild<QLabel*>(run_table_control::kTitleLabel)->text(),
                 QString("Phrases of 3 words: 2 counted, 2 distinct"));
        QCOMPARE(View(dialog)->model()->rowCount(), 0);
    }
};

// Makes the QApplication that widgets need before running the slots. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(RunTableDialogTest)
#include "run_table_dialog_test.moc"
