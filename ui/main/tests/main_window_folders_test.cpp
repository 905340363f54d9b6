// Folders dropped, typed and chosen again from the recent ones, and what the
// save dialog is asked for.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "ui/main/save_formats.h"
#include "ui/main/tests/main_window_fixture.h"

namespace {

// Sends a drag over the window and, when it is accepted, its drop; returns
// whether the drag was accepted.
bool DropOn(QWidget* window, const QList<QUrl>& urls, const QString& text = {}) {
    // The data lives on the stack and both events point to it. That works because sendEvent
    // delivers at once and returns before the function ends; a posted event would outlast it.
    QMimeData data;
    // An empty list is not set, so the data then carries no address format at all instead of an
    // empty one. The same holds for the text below.
    if (!urls.isEmpty())
        data.setUrls(urls);
    if (!text.isEmpty())
        data.setText(text);
    const QPoint middle = window->rect().center();
    // A drop event built by hand starts out ignored, so isAccepted tells what the receiver
    // decided. The enter event must come first, as Qt passes a drop on to the widget that took the
    // enter.
    QDragEnterEvent enter(middle, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(window, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(middle), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(window, &drop);
    // True needs both steps to be taken: a window that takes the drag but then ignores the drop
    // gives false here.
    return drop.isAccepted();
}

}  // namespace

// Drives the real window against a fake set of dialogs. The tests put answers into dialogs_ before
// a command and read afterwards what the window asked for, so no dialog waits for a user. Pages
// and stored settings have to be written before Start to count at start-up. A change of folder is
// then checked in several places at once: the field, the list, the table and the stored lines.
class MainWindowFoldersTest : public MainWindowFixture {
    Q_OBJECT

  private slots:
    // Places are named: {other} a folder of two pages and a text file,
    // {third} a folder of one page, {gone} a path that does not exist.
    void a_drop_opens_the_first_local_folder_as_if_chosen_data() {
        // Qt Test builds the rows before the test body runs, so they hold place names which the
        // test turns into real paths. The columns are fetched by these names and types, and both
        // must match the QFETCH lines.
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QString>("folder");  // empty: refused, nothing changes
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("table");
        const QStringList first = {"x.html"};
        const QStringList xray = {"xray=3"};
        // Opening {other} selects x.html, the first page of its list, and the table is then made
        // from that page: xray written 3 times gives "xray=3".
        QTest::newRow("folder") << QStringList{"{other}"} << "{other}" << first << xray;
        QTest::newRow("folder with a slash")
            << QStringList{"{other}/"} << "{other}" << first << xray;
        // A file opens its folder and shows that file, when listed.
        QTest::newRow("listed file") << QStringList{"{other}/y.html"} << "{other}"
                                     << QStringList{"y.html"} << QStringList{"yankee=3"};
        // notes.txt is not in the list, so it cannot be selected. Its folder opens all the same
        // and the selection falls to x.html, as for a dropped folder.
        QTest::newRow("file the mask leaves out")
            << QStringList{"{other}/notes.txt"} << "{other}" << first << xray;
        // Of several items the first local folder, before any file.
        QTest::newRow("web address, then folder")
            << QStringList{"http://example.org/", "{third}"} << "{third}" << QStringList{"z.htm"}
            << QStringList{"zulu=3"};
        // The file stands first and lies in {other}, yet {third} wins because it is a folder.
        // Taking the items strictly in order would give y.html here.
        QTest::newRow("file, then folder") << QStringList{"{other}/y.html", "{third}"} << "{third}"
                                           << QStringList{"z.htm"} << QStringList{"zulu=3"};
        // For a refused drop the last two columns describe the start folder: a.htm stays selected
        // and its table stays on screen.
        QTest::newRow("web address only") << QStringList{"http://example.org/"} << QString()
                                          << QStringList{"a.htm"} << QStringList{"alpha=3"};
        // The address is a local one, so being local is not enough: the path must also exist.
        // Nothing in the test creates {gone}.
        QTest::newRow("missing path")
            << QStringList{"{gone}"} << QString() << QStringList{"a.htm"} << QStringList{"alpha=3"};
        // With no addresses the data holds just the plain text that the test adds to each drop,
        // and text alone must not be taken for a path.
        QTest::newRow("text, no address")
            << QStringList() << QString() << QStringList{"a.htm"} << QStringList{"alpha=3"};
    }

    void a_drop_opens_the_first_local_folder_as_if_chosen() {
        QFETCH(QStringList, dropped);
        QFETCH(QString, folder);
        QFETCH(QStringList, selected);
        QFETCH(QStringList, table);
        const QString root = pages_->path();
        QVERIFY(QDir(root).mkpath("other") && QDir(root).mkpath("third"));
        WritePage("a.htm", Words("alpha", 3));
        WritePage("other/x.html", Words("xray", 3));
        WritePage("other/y.html", Words("yankee", 3));
        WritePage("other/notes.txt", Words("november", 3));
        WritePage("third/z.htm", Words("zulu", 3));
        // The text is taken by value because replace changes it in place. "{other}/y.html" becomes
        // the root path followed by "/other/y.html"; a text without a place name comes back
        // unchanged.
        const auto place = [&](QString text) {
            return text.replace("{other}", root + "/other")
                .replace("{third}", root + "/third")
                .replace("{gone}", root + "/gone");
        };
        Start();
        QList<QUrl> urls;
        // Web addresses are told by their "http" start and kept as they are. The other items go
        // through fromLocalFile, which gives them the file scheme that marks an address as local.
        for (const QString& item : dropped)
            urls.append(item.startsWith("http") ? QUrl(item) : QUrl::fromLocalFile(place(item)));
        // The text goes along in each row, so the rows with addresses also show that extra text in
        // the data does not hinder a drop.
        const bool accepted = DropOn(window_.get(), urls, "text");
        QCOMPARE(accepted, !folder.isEmpty());
        // The expected path has no slash at its end, even in the row that drops "{other}/", so the
        // window has to take the slash off before it shows and stores the folder.
        const QString shown = folder.isEmpty() ? root : place(folder);
        QCOMPARE(Edit(control_name::kFolderEdit)->text(), shown);
        QCOMPARE(window_->Folder(), shown.toStdString());
        QCOMPARE(SelectedItems(), selected);
        QCOMPARE(TableRows(), table);
        // These lines are empty only if start-up did not store the folder either, so a stored line
        // after a drop comes from the drop itself.
        if (folder.isEmpty()) {
            QVERIFY(StoredLine("Dir").isEmpty());
            QVERIFY(StoredLine("RecentFolders").isEmpty());
        } else {
            QCOMPARE(StoredLine("Dir"), "\"Dir\"=\"" + shown.toUtf8() + "\"");
            QVERIFY(!StoredLine("RecentFolders").isEmpty());
        }
    }

    void nothing_is_dropped_while_a_table_is_made() {
        QTemporaryDir other;
        WritePage("a.htm", Words("alpha", 3));
        Start();
        // Both flags start as true, the failing value. If the run below were never called, the
        // test would fail instead of passing without having tried a drop.
        bool acceptedDuringRun = true;
        bool dropTaken = true;
        lexoscope::ui::AnalysisRuns runs;
        // Stands in for the counting of one file and is called from within the window's own run,
        // which is the moment to be tested. It captures locals by reference, so it must not be
        // called after this test returns.
        runs.singleFile = [&](const lexoscope::RunRequest&, const lexoscope::RunPlaces& places) {
            const QList<QUrl> urls = {QUrl::fromLocalFile(other.path())};
            QMimeData data;
            data.setUrls(urls);
            // The events are sent by hand because DropOn stops after a refused drag, and here the
            // drop is to be sent whatever the drag gave.
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(window_.get(), &enter);
            acceptedDuringRun = enter.isAccepted();
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(window_.get(), &drop);
            dropTaken = drop.isAccepted();
            places.buffers.table.AppendRow("alpha", "3");
        };
        window_->SetAnalysisRuns(runs);
        window_->ShowSelectedFile();
        QVERIFY(!acceptedDuringRun);
        QVERIFY(!dropTaken);
        QCOMPARE(window_->Folder(), pages_->path().toStdString());
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
    }

    // Every folder opened is remembered first, once; the chooser is offered
    // them as stored, most recent first.
    void the_chooser_is_offered_the_folders_opened_last() {
        QTemporaryDir one;
        QTemporaryDir two;
        WritePage("a.htm", Words("alpha", 3));
        Start();
        window_->ChooseFolder();
        QCOMPARE(dialogs_->folderRecent, std::vector<std::string>());
        dialogs_->folderAnswer = one.path().toStdString();
        // The list is handed over when the chooser opens, before its answer is known. The first
        // folder chosen is therefore still missing here and shows up at a later call.
        window_->ChooseFolder();
        QCOMPARE(dialogs_->folderRecent, std::vector<std::string>());
        // A drop is remembered like a choice: the order is now two, one, which the next call of
        // the chooser shows.
        QVERIFY(DropOn(window_.get(), {QUrl::fromLocalFile(two.path())}));
        dialogs_->folderAnswer = one.path().toStdString();
        window_->ChooseFolder();
        QCOMPARE(dialogs_->folderRecent,
                 std::vector<std::string>({two.path().toStdString(), one.path().toStdString()}));
        // The call before moved one to the front, giving one, two. It is chosen again here, and
        // the calls after this one show that it does not appear twice.
        window_->ChooseFolder();
        QCOMPARE(dialogs_->folderRecent,
                 std::vector<std::string>({one.path().toStdString(), two.path().toStdString()}));
        // A cancelled choice remembers nothing.
        dialogs_->folderAnswer.reset();
        // Called twice on purpose: the first call is cancelled, and the second shows the list as
        // that cancelled call left it.
        window_->ChooseFolder();
        window_->ChooseFolder();
        QCOMPARE(dialogs_->folderRecent,
                 std::vector<std::string>({one.path().toStdString(), two.path().toStdString()}));
    }

    // A path typed into the folder field opens with Enter; a path that names
    // no folder gives the message and leaves everything as it was; a path
    // left without Enter goes back to the folder listed.
    void a_typed_path_opens_with_enter() {
        QTemporaryDir other;
        WritePage("a.htm", Words("alpha", 3));
        WritePage(other.path() + "/x.html", Words("xray", 3));
        // The value 2 selects English, which the message text expected below depends on. It must
        // be stored before Start, when the window reads it.
        WriteStore("\"Language\"=dword:00000002");
        Start();
        // Focus moves and the events of leaving a field need an active window, so the test waits
        // for that before it types.
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QLineEdit* field = Edit(control_name::kFolderEdit);
        QVERIFY(!field->isReadOnly());
        QVERIFY(!field->toolTip().isEmpty());
        field->setFocus(Qt::MouseFocusReason);

        // setText alone opens nothing; the Return key sent next is what makes the window try the
        // path.
        field->setText(pages_->path() + "/missing");
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(BoxTexts(), QStringList({"Folder not found: " + pages_->path() + "/missing"}));
        QCOMPARE(Boxes().constFirst().caption, QString("Lexoscope"));
        QCOMPARE(ListItems(), QStringList({"a.htm"}));
        QVERIFY(StoredLine("Dir").isEmpty());

        // Spaces around the path and a slash at its end are dropped: "  /a/b/  " would open, show
        // and store "/a/b".
        field->setText("  " + other.path() + "/  ");
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->text(), other.path());
        QCOMPARE(StoredLine("Dir"), "\"Dir\"=\"" + other.path().toUtf8() + "\"");
        QCOMPARE(ListItems(), QStringList({"x.html"}));
        QCOMPARE(TableRows(), QStringList({"xray=3"}));
        // Still the one box from the missing path, so opening a folder that exists adds no
        // message.
        QCOMPARE(BoxTexts().size(), 1);

        // This path names a real folder, so the field goes back because Enter was not pressed and
        // not because the path is wrong.
        field->setText(pages_->path());
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(field->text(), other.path());
        QCOMPARE(ListItems(), QStringList({"x.html"}));
    }

    // The save dialog opens in the folder listed and suggests a name of it
    // and of the table, in the window's language.
    void the_save_dialog_is_asked_for_the_folder_and_a_name() {
        // The space in the name shows that the suggested name keeps the last part of the path
        // unchanged.
        const QString folder = pages_->path() + "/site pages";
        QVERIFY(QDir().mkpath(folder));
        WritePage(folder + "/a.htm", Words("alpha", 3));
        Start();
        dialogs_->folderAnswer = folder.toStdString();
        window_->ChooseFolder();
        window_->SaveTable();
        QCOMPARE(dialogs_->saveRequest.folder, folder);
        // The name is the folder's last part, a hyphen and the word for the table in the current
        // language: "site pages" and "слова" give "site pages-слова".
        QCOMPARE(dialogs_->saveRequest.suggestedName, QString("site pages-слова"));
        QCOMPARE(dialogs_->saveRequest.language, Language::Russian);
        // The folder is not chosen again, so the name, the language and the filters must be worked
        // out anew at each save.
        window_->SwitchToEnglish();
        window_->SaveTable();
        QCOMPARE(dialogs_->saveRequest.suggestedName, QString("site pages-words"));
        QCOMPARE(dialogs_->saveRequest.language, Language::English);
        QCOMPARE(dialogs_->saveRequest.nameFilters,
                 lexoscope::ui::SaveNameFilters(Language::English));
    }

    // After a run that counted phrases, each type says what its file holds;
    // the classic file keeps the words on screen.
    void the_types_say_which_table_they_hold_after_phrases_data() {
        // The options are raw lines of the settings store, put in as they are; an empty value
        // leaves the settings unset. The language is the number stored: 1 gives Russian and 2
        // English.
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("filters");
        QTest::newRow("words") << QByteArray() << 2 << QStringList{"Txt files (*.txt)",
                                                                   "Tab-separated values (*.tsv)",
                                                                   "Comma-separated values (*.csv)",
                                                                   "JSON document (*.json)",
                                                                   "HTML report (*.html *.htm)",
                                                                   "All files (*)"};
        QTest::newRow("phrases") << QByteArray("\"Phrases\"=dword:00000002") << 2
                                 << QStringList{"Txt files — words (*.txt)",
                                                "Tab-separated values — phrases (*.tsv)",
                                                "Comma-separated values — phrases (*.csv)",
                                                "JSON document — phrases (*.json)",
                                                "HTML report — phrases (*.html *.htm)",
                                                "All files (*)"};
        // "Txt files" and "All files" stay in English in the Russian list too; just the part after
        // the dash is translated for the first.
        QTest::newRow("phrases, russian") << QByteArray("\"Phrases\"=dword:00000002") << 1
                                          << QStringList{"Txt files — слова (*.txt)",
                                                         "Значения через табуляцию — фразы (*.tsv)",
                                                         "Значения через запятую — фразы (*.csv)",
                                                         "Документ JSON — фразы (*.json)",
                                                         "Отчёт HTML — фразы (*.html *.htm)",
                                                         "All files (*)"};
        // The line break inside the value makes two stored settings. With both set, the labels of
        // the types other than text name words and phrases together.
        QTest::newRow("phrases and fields")
            << QByteArray("\"Phrases\"=dword:00000003\n\"ByField\"=dword:00000001") << 2
            << QStringList{"Txt files — words (*.txt)",
                           "Tab-separated values — words and phrases (*.tsv)",
                           "Comma-separated values — words and phrases (*.csv)",
                           "JSON document — words and phrases (*.json)",
                           "HTML report — words and phrases (*.html *.htm)",
                           "All files (*)"};
        // Without phrases the labels stay plain, the same as in the first row, so the setting for
        // fields does not change them on its own.
        QTest::newRow("fields only") << QByteArray("\"ByField\"=dword:00000001") << 2
                                     << QStringList{"Txt files (*.txt)",
                                                    "Tab-separated values (*.tsv)",
                                                    "Comma-separated values (*.csv)",
                                                    "JSON document (*.json)",
                                                    "HTML report (*.html *.htm)",
                                                    "All files (*)"};
    }

    void the_types_say_which_table_they_hold_after_phrases() {
        QFETCH(QByteArray, options);
        QFETCH(int, language);
        QFETCH(QStringList, filters);
        // The language is added as the last digit of an eight-digit number, so 2 gives
        // dword:00000002. A value of two digits would make the number too long.
        WriteStore(options + "\n\"Language\"=dword:0000000" + QByteArray::number(language));
        WritePage("a.htm", Words("alpha bravo charlie", 3));
        Start();
        // Three different words give three rows, also in the rows that count phrases: the table on
        // screen still holds the words.
        QCOMPARE(TableRows().size(), 3);
        window_->SaveTable();
        QCOMPARE(dialogs_->saveFilters, filters);
    }
};

// Makes a main function that creates the application and runs the private slots. The moc file has
// to be included after it because a class with Q_OBJECT is defined in this source file and not in
// a header.
QTEST_MAIN(MainWindowFoldersTest)
#include "main_window_folders_test.moc"
