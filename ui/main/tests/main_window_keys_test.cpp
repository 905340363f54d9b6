// The main window under the keyboard: the shortcuts, their tool tips, the
// controls Tab reaches besides the designed ones, and the options button.
#include "ui/main/keys_texts.h"
#include "ui/main/tests/main_window_fixture.h"

// Presses keys on whichever widget has the focus, as a keyboard would, so the tests depend on
// where the focus was put before. The effects are read from the window and from the fake dialogs,
// which count and record requests. Helpers stand above the private slots, because Qt Test runs the
// private slots as tests.
class MainWindowKeysTest : public MainWindowFixture {
    Q_OBJECT

    QMenu* ListMenu() const { return window_->findChild<QMenu*>(control_name::kFileListMenu); }

    // Two pages, the first one's table shown, the window active.
    void StartActive() {
        // The first page holds two words with different counts, so its table has a known order,
        // bravo=4 before alpha=3. The word in the second page tells the two tables apart.
        WritePage("a.htm", Words("alpha", 3) + Words("bravo", 4));
        WritePage("b.htm", Words("charlie", 5));
        Start();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

  private slots:
    // Keys and modifiers travel as plain numbers and are cast back in the test. The effect is a
    // label that the test compares with fixed texts, so a label changed here must be changed there
    // too.
    void each_shortcut_gives_its_command_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("effect");
        QTest::newRow("Ctrl+O") << int(Qt::Key_O) << int(Qt::ControlModifier) << "folder chooser";
        QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier) << "list refreshed";
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier) << "save dialog";
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier) << "all checked";
        QTest::newRow("Ctrl+Shift+A")
            << int(Qt::Key_A) << int(Qt::ControlModifier | Qt::ShiftModifier) << "none checked";
        // Qt knows Return and the Enter of the number pad as two keys, and the second also carries
        // the keypad modifier. One shortcut would not match both, so each has its row.
        QTest::newRow("Ctrl+Return")
            << int(Qt::Key_Return) << int(Qt::ControlModifier) << "checked files counted";
        QTest::newRow("Ctrl+Enter")
            << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier)
            << "checked files counted";
        // Both usual ways to ask for a context menu have to open the list's menu while the list
        // has the focus.
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << "list menu";
        QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier) << "list menu";
        QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier) << "about";
    }

    // With the focus in the file list, as after a click on a page.
    void each_shortcut_gives_its_command() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, effect);
        StartActive();
        List()->setFocus(Qt::OtherFocusReason);
        // One of two items is checked, so checking all, checking none and leaving the marks alone
        // give three different results.
        SetChecked(1, true);
        // Written after the list was made, so c.htm appears only if the folder is read again.
        WritePage("c.htm", Words("delta", 3));
        QString modal;
        // Notes the object name of a dialog about to run; it stays empty if the key opens none.
        dialogs_->onModal = [&modal](QDialog& dialog) { modal = dialog.objectName(); };
        // The answer is the folder already open, so Ctrl+O reads the same folder again and the
        // expected list is that of F5.
        dialogs_->folderAnswer = pages_->path().toStdString();

        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));

        // Each row checks all the effects and not just its own, so a key that does its work and
        // something else besides fails too.
        const bool chooser = effect == "folder chooser";
        QCOMPARE(dialogs_->folderTitles.size(), chooser ? 1 : 0);
        const bool listed = chooser || effect == "list refreshed";
        QCOMPARE(ListItems(), listed ? QStringList({"a.htm", "b.htm", "c.htm"})
                                     : QStringList({"a.htm", "b.htm"}));
        QCOMPARE(dialogs_->saveRequests, effect == "save dialog" ? 1 : 0);
        // Reading the folder again clears the marks. F5 and Ctrl+O thus end with none, Ctrl+A with
        // both pages, and keys that do not touch the list leave b.htm checked.
        QCOMPARE(CheckedItems(), effect == "all checked"    ? QStringList({"a.htm", "b.htm"})
                                 : effect == "none checked" ? QStringList()
                                 : listed                   ? QStringList()
                                                            : QStringList({"b.htm"}));
        // b.htm is the one checked page, so counting the checked files gives charlie=5. The other
        // keys leave or bring back the table of a.htm.
        QCOMPARE(TableRows(), effect == "checked files counted"
                                  ? QStringList({"charlie=5"})
                                  : QStringList({"bravo=4", "alpha=3"}));
        QCOMPARE(ListMenu()->isVisible(), effect == "list menu");
        // An open popup takes the keyboard, so it is closed before the test ends; for a menu that
        // is not open this does nothing.
        ListMenu()->close();
        QCOMPARE(modal, effect == "about" ? QString("Form3") : QString());
        QCOMPARE(BoxTexts(), QStringList());
    }

    // Ctrl+A in a text field selects its text and in the word table its
    // rows, for Ctrl+C; the check marks stay.
    void ctrl_a_keeps_its_meaning_in_fields_and_the_table() {
        StartActive();
        Edit(control_name::kMaskEdit)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        // The selection equals the field's whole text, so the key reached the field and not the
        // list's command.
        QCOMPARE(Edit(control_name::kMaskEdit)->selectedText(),
                 Edit(control_name::kMaskEdit)->text());
        QCOMPARE(CheckedItems(), QStringList());

        Table()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        // Two rows, one for each word of a.htm.
        QCOMPARE(Table()->selectionModel()->selectedRows().size(), 2);
        QCOMPARE(CheckedItems(), QStringList());
        // Cleared first, so the text compared below can only come from this copy.
        QApplication::clipboard()->clear();
        QTest::keyClick(Table(), Qt::Key_C, Qt::ControlModifier);
        // A copied row has a tab between word and count and ends with a line break, the last one
        // included; the order is that of the table.
        QCOMPARE(QApplication::clipboard()->text(), QString("bravo\t4\nalpha\t3\n"));
    }

    // In a text field Shift+F10 opens the field's own menu, not the list's.
    void shift_f10_in_a_text_field_opens_its_own_menu() {
        StartActive();
        Edit(control_name::kMaskEdit)->setFocus(Qt::OtherFocusReason);
        // The field's menu runs its own loop: the timer sees it and closes it.
        bool fieldMenu = false;
        bool seen = false;
        // Started before the key is pressed, so the check is already waiting when the menu opens.
        QTimer::singleShot(0, [&] {
            QWidget* popup = QApplication::activePopupWidget();
            // Set even when no popup is found. A missing menu then fails the check of fieldMenu,
            // and the wait below does not run its full 5 seconds.
            seen = true;
            fieldMenu = popup != nullptr && popup != ListMenu();
            if (popup != nullptr)
                popup->close();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
        // Handles events until the timer has run; fieldMenu means nothing before that.
        QTRY_VERIFY_WITH_TIMEOUT(seen, 5000);
        QVERIFY(fieldMenu);
        QVERIFY(!ListMenu()->isVisible());
    }

    // The commands wait while a run works: a key during it does nothing.
    void the_shortcuts_do_nothing_during_a_run() {
        StartActive();
        List()->setFocus(Qt::OtherFocusReason);
        int runs = 0;
        lexoscope::ui::AnalysisRuns runs_;
        // Called in the middle of the window's run, so the keys arrive while the window is busy.
        // It adds no rows, as the test looks only at what the keys did.
        runs_.singleFile = [&](const lexoscope::RunRequest&, const lexoscope::RunPlaces&) {
            ++runs;
            for (const auto& [key, modifiers] :
                 QList<QPair<Qt::Key, Qt::KeyboardModifiers>>{{Qt::Key_O, Qt::ControlModifier},
                                                              {Qt::Key_F5, {}},
                                                              {Qt::Key_S, Qt::ControlModifier},
                                                              {Qt::Key_A, Qt::ControlModifier},
                                                              {Qt::Key_F10, Qt::ShiftModifier},
                                                              {Qt::Key_F1, {}}}) {
                QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            }
        };
        window_->SetAnalysisRuns(runs_);
        // Choosing the second item starts the one run in which the keys are sent.
        ClickItem(1);
        QCOMPARE(runs, 1);
        QCOMPARE(dialogs_->folderTitles.size(), 0);
        QCOMPARE(dialogs_->saveRequests, 0);
        QCOMPARE(dialogs_->modalRuns, 0);
        QCOMPARE(CheckedItems(), QStringList());
        QVERIFY(!ListMenu()->isVisible());
    }

    void the_tool_tips_name_the_keys_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        // The folder button has the same Russian tip in both languages, so its English column
        // repeats the Russian text.
        QTest::newRow("folder") << "Box1Button1"
                                << "Выбрать исходную папку (Ctrl+O)"
                                << "Выбрать исходную папку (Ctrl+O)";
        QTest::newRow("refresh") << "Box1Button2"
                                 << "Обновить (F5)"
                                 << "Refresh (F5)";
        // The tip names the key Ctrl+Enter, while the command also answers to Return on the main
        // keyboard.
        QTest::newRow("count") << "Page3Button1"
                               << "Статистика по отмеченным (Ctrl+Enter)"
                               << "Stats on marked (Ctrl+Enter)";
        QTest::newRow("save") << "Page3Button2"
                              << "Сохранить (Ctrl+S)"
                              << "Save (Ctrl+S)";
        QTest::newRow("about") << "Button1"
                               << "О программе (F1)"
                               << "About (F1)";
    }

    void the_tool_tips_name_the_keys() {
        QFETCH(QString, control);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        Start();
        // Read before any switch, so this also shows that the window starts in Russian.
        QCOMPARE(window_->findChild<QWidget*>(control)->toolTip(), russian);
        window_->SwitchToEnglish();
        QCOMPARE(window_->findChild<QWidget*>(control)->toolTip(), english);
        // Going back to Russian shows that the key is neither lost nor added a second time when
        // the texts are set again.
        window_->SwitchToRussian();
        QCOMPARE(window_->findChild<QWidget*>(control)->toolTip(), russian);
    }

    // The menu shows the keys of its items.
    void the_menu_shows_the_keys_of_its_items() {
        Start();
        auto* checkAll = window_->findChild<QAction*>(control_name::kCheckAllAction);
        auto* uncheckAll = window_->findChild<QAction*>(control_name::kUncheckAllAction);
        QCOMPARE(checkAll->shortcut(), QKeySequence("Ctrl+A"));
        QCOMPARE(uncheckAll->shortcut(), QKeySequence("Ctrl+Shift+A"));
        // A platform may hide shortcuts in context menus, so having a shortcut does not yet mean
        // that the menu shows it.
        QVERIFY(checkAll->isShortcutVisibleInContextMenu());
    }

    // Tab reaches the tool buttons and the language links, and the keys
    // that press a button work them.
    void the_added_tab_stops_work_by_keyboard() {
        StartActive();
        // No answer means the chooser is cancelled: the button can be tried without a change of
        // folder.
        dialogs_->folderAnswer = std::nullopt;
        Edit(control_name::kFolderEdit)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Box1Button1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(dialogs_->folderTitles.size(), 1);

        // Makes the refresh visible: c.htm is listed only once the folder has been read again.
        // Leaving the mask field by Tab does not do that by itself.
        WritePage("c.htm", Words("delta", 3));
        Edit(control_name::kMaskEdit)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Box1Button2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(ListItems(), QStringList({"a.htm", "b.htm", "c.htm"}));

        // Two steps lead from the About button to the second language link. The first link lies
        // between them, as the step back further down shows.
        Button(control_name::kAboutButton)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("LangLabel2"));
        // One link is worked with Return and the other with Space, so both keys are tried.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(window_->InterfaceLanguage(), Language::English);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("LangLabel1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(window_->InterfaceLanguage(), Language::Russian);
    }

    // In Panel1's free space right of the Save button: it covers no control,
    // its text fits in both languages and it opens the counting options.
    void the_options_button_opens_the_counting_options() {
        Start();
        auto* button =
            window_->findChild<QPushButton*>(lexoscope::ui::control_name::kOptionsButton);
        QVERIFY(button != nullptr);
        QWidget* panel = button->parentWidget();
        QCOMPARE(panel->objectName(), QString(control_name::kResultPanel));
        // Relative to the panel, the button reaches from 318 to 467 across and from 328 to 352
        // down. Moving another control into that area fails the loop below.
        QCOMPARE(button->geometry(), QRect(318, 328, 150, 25));
        QVERIFY(button->isVisible());
        QVERIFY(panel->rect().contains(button->geometry()));
        // Direct children only: their geometry is in the panel's own coordinates, as the button's
        // is, while that of deeper widgets is relative to their parents and could not be compared.
        for (QWidget* other : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != button)
                QVERIFY2(!other->geometry().intersects(button->geometry()),
                         qPrintable(other->objectName()));
        }
        QCOMPARE(button->text(), QString("Параметры подсчёта..."));
        // The size hint is the width the text needs with its margins. It must stay within the
        // fixed 150, and it is checked again in English because the texts differ in length.
        QVERIFY(button->sizeHint().width() <= button->width());
        window_->SwitchToEnglish();
        QCOMPARE(button->text(), QString("Counting options..."));
        QVERIFY(button->sizeHint().width() <= button->width());

        QString modal;
        // Set just before the key press, so the name recorded belongs to the dialog that the
        // button opens.
        dialogs_->onModal = [&modal](QDialog& dialog) { modal = dialog.objectName(); };
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(modal, QString("AnalysisOptionsDialog"));
    }
};

QTEST_MAIN(MainWindowKeysTest)
#include "main_window_keys_test.moc"
