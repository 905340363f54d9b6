// The layout and what the controls do under the keyboard and the mouse.
#include "ui/main/tests/main_window_fixture.h"

class MainWindowControlsTest : public MainWindowFixture {
    Q_OBJECT

  private slots:
    // The designed names are written out here, not taken from
    // control_names.h, so that a renamed control fails.
    void the_layout_matches_the_design_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("geometry");  // in its group box (the window for boxes)
        QTest::newRow("Box1") << "Box1" << QRect(0, 0, 767, 86);
        QTest::newRow("Box2") << "Box2" << QRect(0, 86, 767, 378);
        QTest::newRow("Box3") << "Box3" << QRect(0, 464, 767, 48);
        QTest::newRow("Box1Label1") << "Box1Label1" << QRect(20, 12, 160, 15);
        QTest::newRow("Box1Button1") << "Box1Button1" << QRect(420, 32, 23, 22);
        QTest::newRow("Box1Label2") << "Box1Label2" << QRect(460, 12, 81, 15);
        QTest::newRow("Box1Button2") << "Box1Button2" << QRect(676, 32, 23, 22);
        QTest::newRow("Box1Edit1") << "Box1Edit1" << QRect(16, 32, 400, 23);
        QTest::newRow("Box1Check1") << "Box1Check1" << QRect(192, 12, 201, 17);
        QTest::newRow("Box1Edit2") << "Box1Edit2" << QRect(456, 32, 217, 23);
        QTest::newRow("Box1Check2") << "Box1Check2" << QRect(16, 60, 289, 17);
        QTest::newRow("FListBox") << "FListBox" << QRect(2, 15, 200, 361);
        QTest::newRow("Panel1") << "Panel1" << QRect(205, 15, 560, 361);
        QTest::newRow("Page3List") << "Page3List" << QRect(206, 16, 558, 320);
        QTest::newRow("Page3Button1") << "Page3Button1" << QRect(213, 343, 200, 25);
        QTest::newRow("Page3Button2") << "Page3Button2" << QRect(418, 343, 100, 25);
        QTest::newRow("LangLabel1") << "LangLabel1" << QRect(120, 22, 16, 15);
        QTest::newRow("LangLabel2") << "LangLabel2" << QRect(144, 22, 15, 15);
        QTest::newRow("Button2") << "Button2" << QRect(656, 16, 100, 25);
        QTest::newRow("Button1") << "Button1" << QRect(8, 16, 100, 25);
    }

    void the_layout_matches_the_design() {
        QFETCH(QString, control);
        QFETCH(QRect, geometry);
        Start();
        QCOMPARE(window_->size(), QSize(767, 512));
        auto* widget = window_->findChild<QWidget*>(control);
        QVERIFY(widget != nullptr);
        QWidget* box = widget->parentWidget();
        while (box != window_.get() && qobject_cast<QGroupBox*>(box) == nullptr) {
            box = box->parentWidget();
        }
        const QRect inBox(widget->mapTo(box, QPoint(0, 0)), widget->size());
        QCOMPARE(inBox, geometry);
    }

    // A click on an item's check box selects that item too, and the item
    // clicked is the one whose table is shown.
    void a_click_on_a_check_box_selects_its_item() {
        WritePage("a.htm", Words("alpha", 3));
        WritePage("b.htm", Words("bravo", 4));
        Start();
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, CheckBoxCentre(1));
        QCOMPARE(CheckedItems(), QStringList({"b.htm"}));
        QCOMPARE(List()->currentIndex().row(), 1);
        QCOMPARE(SelectedItems(), QStringList({"b.htm"}));
        QCOMPARE(TableRows(), QStringList({"bravo=4"}));
    }

    // A right click opens the pop-up menu and leaves the selection and the
    // table as they were.
    void a_right_click_opens_the_menu_and_keeps_the_selection() {
        WritePage("a.htm", Words("alpha", 3));
        WritePage("b.htm", Words("bravo", 4));
        Start();
        const QPoint onB = List()->visualRect(List()->model()->index(1, 0)).center();
        QTest::mouseClick(List()->viewport(), Qt::RightButton, {}, onB);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, onB,
                                    List()->viewport()->mapToGlobal(onB));
        QApplication::sendEvent(List()->viewport(), &menuEvent);
        auto* menu = window_->findChild<QMenu*>(control_name::kFileListMenu);
        QVERIFY(menu != nullptr);
        QVERIFY(menu->isVisible());
        menu->close();
        QCOMPARE(List()->currentIndex().row(), 0);
        QCOMPARE(SelectedItems(), QStringList({"a.htm"}));
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
    }

    // Tab goes through the controls in the order of the design, entering
    // the table once and leaving it at the next Tab. The controls added for
    // the keyboard sit beside their neighbours, and the round comes back to
    // the start.
    void tab_reaches_every_control_in_the_design_order() {
        WritePage("a.htm", Words("alpha", 3) + Words("bravo", 3));
        Start();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        Edit(control_name::kFolderEdit)->setFocus(Qt::TabFocusReason);
        QStringList order = {QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 16; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order.append(QApplication::focusWidget()->objectName());
        }
        const QStringList added = {"Box1Button1", "Box1Button2", "OptionsButton", "LangLabel1",
                                   "LangLabel2"};
        QStringList designed = order.mid(0, 16);
        designed.removeIf([&added](const QString& name) { return added.contains(name); });
        QCOMPARE(designed, QStringList({"Box1Edit1", "Box1Check1", "Box1Edit2", "Box1Check2",
                                        "UnicodeCheck", "FListBox", "Page3List", "Page3Button1",
                                        "Page3Button2", "Button2", "Button1"}));
        QCOMPARE(order,
                 QStringList({"Box1Edit1", "Box1Button1", "Box1Check1", "Box1Edit2", "Box1Button2",
                              "Box1Check2", "UnicodeCheck", "FListBox", "Page3List", "Page3Button1",
                              "Page3Button2", "OptionsButton", "Button2", "Button1", "LangLabel1",
                              "LangLabel2", "Box1Edit1"}));
    }

    // The Unicode box was added to the design: it takes free space of the
    // top group, covers no control and its caption fits in both languages.
    void the_unicode_box_takes_free_space_of_the_top_group() {
        Start();
        auto* box = window_->findChild<QGroupBox*>("Box1");
        QCheckBox* unicode = Check(control_name::kUnicodeCheck);
        QVERIFY(unicode != nullptr);
        QCOMPARE(unicode->parentWidget(), box);
        QVERIFY(unicode->isVisible());
        QCOMPARE(unicode->geometry(), QRect(456, 60, 217, 17));
        QVERIFY(box->rect().contains(unicode->geometry()));
        const QRect keywords = Check(control_name::kKeywordsCheck)->geometry();
        QVERIFY(unicode->geometry().left() > keywords.right());
        for (QWidget* other : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != unicode)
                QVERIFY2(!other->geometry().intersects(unicode->geometry()),
                         qPrintable(other->objectName()));
        }
        for (auto* language : {control_name::kRussianLabel, control_name::kEnglishLabel}) {
            QTest::mouseClick(LangLabel(language), Qt::LeftButton);
            QVERIFY2(unicode->sizeHint().width() <= unicode->width(), qPrintable(unicode->text()));
        }
    }

    // Texts cut short by the list or the table can be read whole.
    void cut_texts_have_their_whole_text_as_tool_tip() {
        const QString longName = QString("a-page-with-a-long-name-").repeated(6) + ".htm";
        const QByteArray longWord = QByteArray("verylongword").repeated(12);
        WritePage(longName, Words(longWord.constData(), 3));
        Start();
        QCOMPARE(List()->model()->index(0, 0).data(Qt::ToolTipRole).toString(), longName);
        QVERIFY(List()->visualRect(List()->model()->index(0, 0)).width() <
                List()->fontMetrics().horizontalAdvance(longName));
        const QModelIndex group = Table()->model()->index(0, 0);
        QCOMPARE(group.data().toString(), QString::fromLatin1(longWord));
        QCOMPARE(group.data(Qt::ToolTipRole).toString(), QString::fromLatin1(longWord));
        QVERIFY(Table()->columnWidth(0) < Table()->fontMetrics().horizontalAdvance(longWord));
    }

    // Rows selected in the table are copied as tab-separated lines.
    void ctrl_c_copies_the_selected_rows() {
        WritePage("a.htm", Words("alpha", 5) + Words("bravo", 4) + Words("charlie", 3));
        Start();
        QCOMPARE(TableRows(), QStringList({"alpha=5", "bravo=4", "charlie=3"}));
        QApplication::clipboard()->clear();
        const auto rowCentre = [this](int row) {
            return Table()->visualRect(Table()->model()->index(row, 0)).center();
        };
        QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, rowCentre(2));
        QTest::mouseClick(Table()->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(0));
        QTest::keyClick(Table(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("alpha\t5\ncharlie\t3\n"));
    }

    // The list's items are 15 px high at the default font and as high as
    // a larger font needs.
    void the_item_height_follows_the_font() {
        WritePage("a.htm", Words("alpha", 3));
        WritePage("b.htm", Words("bravo", 3));
        Start();
        QCOMPARE(List()->gridSize().height(), 15);
        QCOMPARE(List()->visualRect(List()->model()->index(1, 0)).top() -
                     List()->visualRect(List()->model()->index(0, 0)).top(),
                 15);
        QFont larger = List()->font();
        larger.setPixelSize(24);
        List()->setFont(larger);
        QCoreApplication::processEvents();
        const int height = List()->gridSize().height();
        QVERIFY2(height > QFontMetrics(larger).height(), qPrintable(QString::number(height)));
        QCOMPARE(List()->visualRect(List()->model()->index(1, 0)).top() -
                     List()->visualRect(List()->model()->index(0, 0)).top(),
                 height);
    }
};

QTEST_MAIN(MainWindowControlsTest)
#include "main_window_controls_test.moc"
