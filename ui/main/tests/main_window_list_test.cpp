// The folder, the mask, the file list and its scan, and closing.
#include "ui/main/tests/main_window_fixture.h"

class MainWindowListTest : public MainWindowFixture {
    Q_OBJECT

  private slots:
    void the_folder_button_stores_the_choice_and_lists_it() {
        WritePage("a.htm", Words("alpha", 3));
        QTemporaryDir other;
        WritePage(other.path() + "/x.html", Words("xray", 3));
        Start();
        dialogs_->folderAnswer = other.path().toStdString();
        QTest::mouseClick(Button(control_name::kFolderButton), Qt::LeftButton);
        QCOMPARE(dialogs_->folderTitles, QStringList({"Укажите каталог с htm файлами"}));
        QCOMPARE(QString::fromStdString(dialogs_->folderInitials.at(0)), pages_->path());
        QCOMPARE(Edit(control_name::kFolderEdit)->text(), other.path());
        QCOMPARE(StoredLine("Dir"), "\"Dir\"=\"" + other.path().toUtf8() + "\"");
        QCOMPARE(ListItems(), QStringList({"x.html"}));
        QCOMPARE(TableRows(), QStringList({"xray=3"}));

        // Cancelled: nothing is stored or listed afresh, and the check marks stay.
        window_->SwitchToEnglish();
        SetChecked(0, true);
        dialogs_->folderAnswer.reset();
        WritePage(other.path() + "/y.xml", Words("yankee", 3));
        QFile::remove(StoreFile());
        window_->ChooseFolder();
        QCOMPARE(dialogs_->folderTitles.last(), QString("Select a folder with html files"));
        QVERIFY(StoredLine("Dir").isEmpty());
        QCOMPARE(Edit(control_name::kFolderEdit)->text(), other.path());
        QCOMPARE(ListItems(), QStringList({"x.html"}));
        QCOMPARE(CheckedItems(), QStringList({"x.html"}));
        QCOMPARE(TableRows(), QStringList({"xray=3"}));
    }

    void an_empty_folder_leaves_the_previous_table() {
        WritePage("a.htm", Words("alpha", 3));
        QTemporaryDir empty;
        Start();
        dialogs_->folderAnswer = empty.path().toStdString();
        window_->ChooseFolder();
        QCOMPARE(ListItems(), QStringList());
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
    }

    void the_mask_takes_effect_when_the_field_is_left() {
        WritePage("a.htm", Words("alpha", 3));
        WritePage("b.txt", Words("bravo", 3));
        Start();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QLineEdit* mask = Edit(control_name::kMaskEdit);
        mask->setFocus(Qt::MouseFocusReason);
        mask->selectAll();
        QTest::keyClicks(mask, "txt");
        // The refresh button takes no focus: the field is not left.
        QTest::mouseClick(Button(control_name::kRefreshButton), Qt::LeftButton);
        QVERIFY(mask->hasFocus());
        QCOMPARE(ListItems(), QStringList({"a.htm"}));
        QVERIFY(StoredLine("Mask").isEmpty());

        QTest::keyClick(mask, Qt::Key_Tab);
        QCOMPARE(StoredLine("Mask"), QByteArray("\"Mask\"=\"txt\""));
        QCOMPARE(ListItems(), QStringList({"a.htm"}));  // no refresh of its own
        QTest::mouseClick(Button(control_name::kRefreshButton), Qt::LeftButton);
        QCOMPARE(ListItems(), QStringList({"b.txt"}));

        // Leaving the field unchanged still stores it.
        QFile::remove(StoreFile());
        mask->setFocus(Qt::MouseFocusReason);
        Check(control_name::kKeywordsCheck)->setFocus(Qt::MouseFocusReason);
        QCOMPARE(StoredLine("Mask"), QByteArray("\"Mask\"=\"txt\""));
    }

    void the_subfolder_box_stores_and_rescans() {
        WritePage("b.htm", Words("bravo", 3));
        QVERIFY(QDir(pages_->path()).mkpath("a/deep"));
        WritePage("a/deep/c.htm", Words("charlie", 3));
        WritePage("a/a.htm", Words("alpha", 3));
        Start();
        QCOMPARE(ListItems(), QStringList({"b.htm"}));
        QTest::mouseClick(Check(control_name::kSubfoldersCheck), Qt::LeftButton);
        QCOMPARE(StoredLine("SubDir"), QByteArray("\"SubDir\"=dword:00000001"));
        QCOMPARE(ListItems(), QStringList({"a/a.htm", "a/deep/c.htm", "b.htm"}));
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
        QTest::mouseClick(Check(control_name::kKeywordsCheck), Qt::LeftButton);
        QCOMPARE(StoredLine("Keywords"), QByteArray("\"Keywords\"=dword:00000001"));
        QCOMPARE(ListItems(), QStringList({"a/a.htm", "a/deep/c.htm", "b.htm"}));
    }

    void commands_given_during_a_scan_run_in_the_middle_of_it() {
        for (int i = 0; i < 300; ++i) {
            WritePage(QString("p%1.htm").arg(i, 3, 10, QChar('0')), Words("alpha", 3));
        }
        Start();
        // The scan lets events be handled at every file; the 50th time round the
        // user checks every item found so far and switches the language.
        qsizetype foundSoFar = -1;
        const std::unique_ptr<QTimer> ticker = AtFiftiethTurn([&] {
            window_->CheckAll();
            window_->SwitchToEnglish();
            foundSoFar = ListItems().size();
        });
        ticker->start();
        window_->RefreshFileList();
        QVERIFY(foundSoFar > 0);
        QVERIFY(foundSoFar < 300);
        QCOMPARE(ListItems().size(), 300);
        QCOMPARE(CheckedItems(), ListItems().mid(0, foundSoFar));
        QCOMPARE(window_->InterfaceLanguage(), Language::English);
        QCOMPARE(HeaderTitle(0), QString("Words"));
    }

    void the_popup_menu_checks_and_unchecks_every_item() {
        WritePage("a.htm", Words("alpha", 3));
        WritePage("b.htm", Words("bravo", 3));
        Start();
        window_->findChild<QAction*>(control_name::kCheckAllAction)->trigger();
        QCOMPARE(CheckedItems(), QStringList({"a.htm", "b.htm"}));
        window_->findChild<QAction*>(control_name::kUncheckAllAction)->trigger();
        QCOMPARE(CheckedItems(), QStringList());
    }

    void clicking_an_item_shows_its_table_and_a_missing_file_an_empty_one() {
        WritePage("a.htm", Words("alpha", 3));
        WritePage("b.htm", Words("bravo", 4));
        Start();
        ClickItem(1);
        QCOMPARE(TableRows(), QStringList({"bravo=4"}));
        QTest::keyClick(List(), Qt::Key_Up);  // the keyboard selects as well
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
        QTest::keyClick(List(), Qt::Key_Space);  // a check mark is no selection
        QCOMPARE(CheckedItems(), QStringList({"a.htm"}));
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
        QVERIFY(QFile::remove(pages_->path() + "/a.htm"));
        ClickItem(0);
        QCOMPARE(TableRows(), QStringList());
        QCOMPARE(BoxTexts(), QStringList());
    }

    void the_close_button_closes_when_idle_and_stores_nothing() {
        Start();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        Edit(control_name::kMaskEdit)->setFocus(Qt::MouseFocusReason);
        QVERIFY(Edit(control_name::kMaskEdit)->hasFocus());
        const QByteArray store = StoreText();
        // The close box: the focus stays in the field until the window goes.
        QVERIFY(window_->close());
        QVERIFY(!window_->isVisible());
        QCOMPARE(StoreText(), store);
        window_->show();
        QTest::mouseClick(Button(control_name::kCloseButton), Qt::LeftButton);
        QVERIFY(!window_->isVisible());
    }

    // Closing the window during a long scan ends the scan, and with it the
    // event loop the program runs in.
    void closing_during_a_scan_stops_it_and_the_program_ends() {
        for (int i = 0; i < 300; ++i)
            WritePage(QString("p%1.htm").arg(i, 3, 10, QChar('0')), Words("alpha", 3));
        Start();
        const std::unique_ptr<QTimer> ticker = AtFiftiethTurn([&] { QVERIFY(window_->close()); });
        bool scanReturned = false;
        bool hung = false;
        QTimer::singleShot(0, this, [&] {
            ticker->start();
            window_->RefreshFileList();
            scanReturned = true;
        });
        // Should the scan go on, the loop would never end: a guard ends it.
        QTimer::singleShot(30000, this, [&] {
            hung = true;
            QCoreApplication::quit();
        });
        QCoreApplication::exec();  // ends when the last window has closed
        QVERIFY(!hung);
        QVERIFY(scanReturned);
        QVERIFY(!window_->isVisible());
        // The events were handled about once a file: some 50 files were met
        // before the close, and none is taken after it.
        QVERIFY2(List()->model()->rowCount() < 100,
                 qPrintable(QString("%1 of 300 items listed after the close")
                                .arg(List()->model()->rowCount())));
    }
};

QTEST_MAIN(MainWindowListTest)
#include "main_window_list_test.moc"
