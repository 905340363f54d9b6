/*
 * Drives the real main window through its widgets and compares what it shows with what the
 * settings file holds. Before each test, init makes one fresh folder for the settings and one for
 * pages; a test writes its files there, calls Start, acts on the form and reads the result back
 * through the helpers at the end of the class. The settings have to be written before Start for
 * start-up to see them. FakeDialogs stands in for the dialogs, recording requests and giving
 * prepared answers, so that no test waits for a user. Tests of scans and runs in progress use
 * timers that fire while the form's own call handles events.
 */
#include <sys/resource.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <functional>
#include <memory>

#include "ui/main/main_window.h"
#include "ui/main/qt_translations.h"
#include "ui/main/settings_store.h"
#include "ui/main/store_file.h"

using lexoscope::ui::TForm1;
using lexoscope::ui::UserDialogs;

namespace {

// Answers the main window's dialogs without showing any.
class FakeDialogs : public UserDialogs {
  public:
    // One record per ShowError call, in the order of the reports; the parent widget is not kept.
    struct Box {
        QString caption;
        QString text;
    };
    QList<Box> boxes;

    // What ChooseFolder hands back. It starts without a value, so a test that sets nothing acts
    // out a cancelled dialog.
    std::optional<std::string> folderAnswer;
    QStringList folderTitles;
    std::vector<std::string> folderInitials;

    // As with the folder, no value means that the user cancelled.
    std::optional<QString> saveAnswer;
    int saveRequests = 0;

    // Runs in place of the dialog's own event loop. A test copies what it needs from the dialog
    // inside this call, since the dialog need not outlive it.
    std::function<void(QDialog&)> onModal;
    int modalRuns = 0;

    // Returns at once instead of waiting for a button, so the code that reported the error goes
    // straight on.
    void ShowError(QWidget*, const QString& caption, const QString& text) override {
        boxes.append({caption, text});
    }
    std::optional<std::string> ChooseFolder(const QString& title,
                                            const std::string& initialFolder) override {
        // The request is recorded before the answer is given, so cancelled requests are counted as
        // well.
        folderTitles.append(title);
        folderInitials.push_back(initialFolder);
        return folderAnswer;
    }
    std::optional<QString> ChooseSaveFile(QWidget*) override {
        ++saveRequests;
        return saveAnswer;
    }
    void RunModal(QDialog& dialog) override {
        // Counts the request even when no callback is set; the dialog is then left without having
        // been shown.
        ++modalRuns;
        if (onModal)
            onModal(dialog);
    }
};

// The first line of a settings file, taken from the program's own constant so that files written
// here carry the header it expects. The length is passed along, so the constant needs no
// terminating zero. No line end is included; callers add it.
QByteArray KeyLine() {
    return QByteArray(lexoscope::ui::kStoreKeyLine.data(),
                      static_cast<qsizetype>(lexoscope::ui::kStoreKeyLine.size()));
}

// Words("alpha", 3) gives one paragraph "alpha alpha alpha ", for which the table shows alpha=3.
// The tests use at least three repeats where they want a row, because a word met twice leaves the
// table empty. Two results joined into one page are counted together.
QByteArray Words(const char* word, int times) {
    QByteArray text = "<html><body><p>";
    for (int i = 0; i < times; ++i)
        text += QByteArray(word) + ' ';
    return text + "</p></body></html>\n";
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test and before each data row, so no row sees the files of
    // another.
    void init() {
        config_ = std::make_unique<QTemporaryDir>();
        pages_ = std::make_unique<QTemporaryDir>();
        QVERIFY(config_->isValid() && pages_->isValid());
        // Has to be set before the form is created: the settings path is built from it, and the
        // user's own settings stay untouched.
        qputenv("XDG_CONFIG_HOME", config_->path().toUtf8());
    }

    // Called after each test, also after a failed one. The form goes first, while both folders
    // still exist; it owned the dialogs, so the bare pointer to them is cleared too.
    void cleanup() {
        form_.reset();
        dialogs_ = nullptr;
    }

    // With no settings file, start-up falls back to the folder given to the form, the mask "html
    // xml" and language 1, then selects the first item and shows its table.
    void first_start_lists_the_program_folder_and_shows_the_first_table() {
        WritePage("a.htm", Words("alpha", 3));
        WritePage("b.HTML", Words("bravo", 4));
        // The extensions htm, HTML, xml and m each occur in the mask text "html xml" when case is
        // ignored; php and txt do not, and README has no extension. Hence four of the seven files
        // are listed.
        for (const char* name : {"c.xml", "d.m", "e.php", "f.txt", "README"}) {
            WritePage(name, Words("other", 3));
        }
        Start();
        QCOMPARE(Edit("Box1Edit1")->text(), pages_->path());
        QCOMPARE(Edit("Box1Edit2")->text(), QString("html xml"));
        QVERIFY(!Check("Box1Check1")->isChecked());
        QVERIFY(!Check("Box1Check2")->isChecked());
        QCOMPARE(form_->LangId(), 1);
        QCOMPARE(ListItems(), QStringList({"a.htm", "b.HTML", "c.xml", "d.m"}));
        QCOMPARE(List()->currentIndex().row(), 0);
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));

        // Start-up itself writes the program's description and the language it settled on.
        QCOMPARE(StoredLine("DisplayName"), QByteArray("\"DisplayName\"=\"Lexoscope\""));
        QCOMPARE(StoredLine("Version"), QByteArray("\"Version\"=\"1.0\""));
        QVERIFY(StoredLine("SiteURL").startsWith("\"SiteURL\"=\"http://"));
        QCOMPARE(StoredLine("Language"), QByteArray("\"Language\"=dword:00000001"));
        // These values are written when the user changes them, not at start-up; StoredLine gives
        // an empty text for a value that is absent.
        for (const char* name : {"Dir", "Mask", "SubDir", "Keywords"}) {
            QVERIFY2(StoredLine(name).isEmpty(), name);
        }
    }

    // Each row holds the lines of a settings file and what the window and the file show
    // afterwards. An empty languageAfter means that the file must hold no language value at all.
    void start_up_applies_the_stored_values_data() {
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<QString>("curDir");  // "<pages>" stands for the page folder
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("subDir");
        QTest::addColumn<bool>("keywords");
        QTest::addColumn<QString>("wordsTitle");  // which texts the window shows
        QTest::addColumn<QString>("error");
        QTest::addColumn<QByteArray>("languageAfter");

        // Numbers outside the usual range: 5 for SubDir ticks the box as 1 would, and language 7
        // becomes 2, which is also written back.
        QTest::newRow("every value") << QByteArray(
                                            "\"Dir\"=\"/no/such/folder\"\n\"Mask\"=\"htm\"\n"
                                            "\"SubDir\"=dword:00000005\n"
                                            "\"Keywords\"=dword:00000000\n"
                                            "\"Language\"=dword:00000007")
                                     << "/no/such/folder"
                                     << "htm" << true << false << "Words"
                                     << "" << QByteArray("dword:00000002");
        // Zero is treated like 7 in the row above: the window turns English and 2 is stored.
        QTest::newRow("language 0") << QByteArray("\"Language\"=dword:00000000") << "<pages>"
                                    << "html xml" << false << false << "Words"
                                    << "" << QByteArray("dword:00000002");
        QTest::newRow("language 1, keywords")
            << QByteArray("\"Language\"=dword:00000001\n\"Keywords\"=dword:00000001") << "<pages>"
            << "html xml" << false << true
            << "Слов"
               "a"
            << "" << QByteArray("dword:00000001");
        // A value that is present but empty gives an empty folder; the fallback to the page folder
        // applies when the value is missing.
        QTest::newRow("folder of zero bytes") << QByteArray("\"Dir\"=hex(1):") << ""
                                              << "html xml" << false << false
                                              << "Слов"
                                                 "a"
                                              << "" << QByteArray("dword:00000001");
        QTest::newRow("folder as empty binary") << QByteArray("\"Dir\"=hex:") << ""
                                                << "html xml" << false << false
                                                << "Слов"
                                                   "a"
                                                << "" << QByteArray("dword:00000001");
        // Text that looks like environment variables stays as written and is not expanded.
        QTest::newRow("folder taken literally")
            << QByteArray("\"Dir\"=expand:\"$HOME/%TEMP%\"") << "$HOME/%TEMP%"
            << "html xml" << false << false
            << "Слов"
               "a"
            << "" << QByteArray("dword:00000001");
        // A wrong type ends the reading at that value: the mask "htm" from the same file is not
        // applied, the designed heading stays, and no language is written.
        QTest::newRow("folder stored as integer")
            << QByteArray("\"Dir\"=dword:00000001\n\"Mask\"=\"htm\"") << "<pages>"
            << "html xml" << false << false << "Слова"
            << "Invalid data type for 'Dir'" << QByteArray();
        // The mask is read before the language, so "htm" has taken effect by the time the language
        // fails. The stored text "2" is not overwritten.
        QTest::newRow("language stored as text")
            << QByteArray("\"Mask\"=\"htm\"\n\"Language\"=\"2\"") << "<pages>"
            << "htm" << false << false << "Слова"
            << "Invalid data type for 'Language'" << QByteArray("\"2\"");
        // Eight bytes do not fit an integer setting, which gives a different message from a wrong
        // type.
        QTest::newRow("subfolders of eight bytes")
            << QByteArray("\"SubDir\"=hex:01,00,00,00,00,00,00,00") << "<pages>"
            << "html xml" << false << false << "Слова"
            << "Failed to get data for 'SubDir'" << QByteArray();
    }

    void start_up_applies_the_stored_values() {
        QFETCH(QByteArray, values);
        QFETCH(QString, curDir);
        QFETCH(QString, mask);
        QFETCH(bool, subDir);
        QFETCH(bool, keywords);
        QFETCH(QString, wordsTitle);
        QFETCH(QString, error);
        QFETCH(QByteArray, languageAfter);
        // The data function runs before init has made this row's folder, so the path can be filled
        // in no earlier than here.
        curDir.replace("<pages>", pages_->path());

        WriteStore(values);
        Start();
        QCOMPARE(QString::fromStdString(form_->CurDir()), curDir);
        QCOMPARE(Edit("Box1Edit1")->text(), curDir);
        QCOMPARE(Edit("Box1Edit2")->text(), mask);
        QCOMPARE(Check("Box1Check1")->isChecked(), subDir);
        QCOMPARE(Check("Box1Check2")->isChecked(), keywords);
        // The heading tells three states apart: "Words" for English, a Russian text ending in a
        // Latin "a" once a language has been applied, and the designed text ending in a Cyrillic
        // letter when start-up broke off before that.
        QCOMPARE(HeaderTitle(0), wordsTitle);
        QCOMPARE(BoxTexts(), error.isEmpty() ? QStringList() : QStringList({error}));
        if (languageAfter.isEmpty()) {
            QVERIFY(StoredLine("Language").isEmpty());
        } else {
            // The whole line is compared, so the type of the value counts as well as its number.
            QCOMPARE(StoredLine("Language"), "\"Language\"=" + languageAfter);
        }
    }

    void the_code_page_setting_decodes_the_pages() {
        WriteStore("\"CodePage\"=\"windows-1251\"");
        // The five escaped bytes are one letter each, and have to come out as the five Cyrillic
        // letters expected below.
        WritePage("a.htm", Words("\xea\xee\xf8\xea\xe0", 3));  // a Russian word in windows-1251
        Start();
        QCOMPARE(BoxTexts(), QStringList());
        QCOMPARE(TableRows(), QStringList({"кошка=3"}));
    }

    // The bad name costs one message and nothing more: the language after it is still applied and
    // the page is still counted.
    void an_unknown_code_page_is_reported_and_the_default_used() {
        WriteStore("\"CodePage\"=\"no-such-page\"\n\"Language\"=dword:00000002");
        WritePage("a.htm", Words("alpha", 3));
        Start();
        QCOMPARE(BoxTexts(), QStringList({"Unknown code page \"no-such-page\""}));
        QCOMPARE(form_->LangId(), 2);  // the rest of start-up goes on
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
    }

    // Start-up looks at each description value by itself. Those present are kept, even SiteURL
    // with an integer in place of text, and the missing Version is added.
    void an_existing_description_is_left_alone() {
        WriteStore("\"DisplayName\"=\"Someone else\"\n\"SiteURL\"=dword:00000001");
        Start();
        QCOMPARE(StoredLine("DisplayName"), QByteArray("\"DisplayName\"=\"Someone else\""));
        QCOMPARE(StoredLine("SiteURL"), QByteArray("\"SiteURL\"=dword:00000001"));
        QCOMPARE(StoredLine("Version"), QByteArray("\"Version\"=\"1.0\""));
    }

    void a_damaged_store_reports_the_first_write_and_stays_as_it_is() {
        const QByteArray damaged = KeyLine() + "\nnot a value\n";
        WriteStoreText(damaged);
        WritePage("a.htm", Words("alpha", 3));
        Start();
        const QString cause = "\"" + lexoscope::ui::SettingsStore::FilePath() +
                              "\", line 2: not a setting of the form \"name\"=value.";
        // DisplayName is the first value that start-up writes. Its failure is reported once, with
        // no further box for the values that would have followed, and the folder is still listed.
        QCOMPARE(BoxTexts(), QStringList({"Failed to set data for 'DisplayName'. " + cause}));
        QCOMPARE(Boxes().first().caption, QString("Lexoscope"));
        QCOMPARE(HeaderTitle(0), QString("Слова"));  // the designed texts
        QCOMPARE(ListItems(), QStringList({"a.htm"}));
        QCOMPARE(StoreText(), damaged);
        // The click changes the language id even though storing it fails, but the texts stay as
        // they were. The file must come through both failures byte for byte.
        QTest::mouseClick(LangLabel("LangLabel2"), Qt::LeftButton);
        QCOMPARE(BoxTexts().last(), "Failed to set data for 'Language'. " + cause);
        QCOMPARE(form_->LangId(), 2);
        QCOMPARE(HeaderTitle(0), QString("Слова"));  // nothing switched
        QCOMPARE(StoreText(), damaged);
    }

    // The control column is in the form that ControlText reads: a name alone for the text
    // property, name.property for another one, and Page3List.0 for a heading of the table. Rows
    // with the same text twice check that the switch leaves that control alone.
    void every_text_in_both_languages_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        const QList<std::tuple<const char*, const char*, const char*>> texts = {
            {"Box1Label1", "Укажите каталог с файлами", "Specify a folder"},
            {"Box1Check1", "Включить вложенные каталоги", "Include subfolders"},
            {"Box1Label2", "Маска файлов", "File mask"},
            {"Box1Button2.toolTip", "Обновить", "Refresh"},
            {"Box1Button1.toolTip", "Выбрать исходную папку", "Выбрать исходную папку"},
            {"Box1Check2", "Включать в результаты слова в тэге keywords",
             "Include to results the words in the tag \"keywords\""},
            {"Page3List.0",
             "Слов"
             "a",
             "Words"},
            {"Page3List.1", "Частотность", "Frequency"},
            {"Page3Button1", "Статистика по отмеченным", "Stats on marked"},
            {"Page3Button2", "Сохранить", "Save"},
            {"SelectAllItem", "Отметить все", "Check all"},
            {"ClearSelectItem", "Снять отметки", "Uncheck all"},
            {"Button1", "О программе", "About"},
            {"Button2", "Закрыть", "Close"},
            {"LangLabel1", "Ru", "Ru"},
            {"LangLabel2", "En", "En"},
            {"Form1.windowTitle", "Lexoscope v1.0", "Lexoscope v1.0"},
        };
        // Each of the 17 entries gives two rows, so the test runs 34 times.
        for (const auto& [control, russian, english] : texts) {
            QTest::addRow("Ru %s", control) << "Ru" << control << QString::fromUtf8(russian);
            QTest::addRow("En %s", control) << "En" << control << QString::fromUtf8(english);
        }
    }

    void every_text_in_both_languages() {
        QFETCH(QString, language);
        QFETCH(QString, control);
        QFETCH(QString, text);
        // Start in the other language, then switch by clicking the label.
        WriteStore(language == "Ru" ? "\"Language\"=dword:00000002"
                                    : "\"Language\"=dword:00000001");
        Start();
        // A mouse click is used here rather than a direct call, so the link between label and
        // handler is tested too.
        QTest::mouseClick(LangLabel(language == "Ru" ? "LangLabel1" : "LangLabel2"),
                          Qt::LeftButton);
        QCOMPARE(form_->LangId(), language == "Ru" ? 1 : 2);
        QCOMPARE(StoredLine("Language"), language == "Ru"
                                             ? QByteArray("\"Language\"=dword:00000001")
                                             : QByteArray("\"Language\"=dword:00000002"));
        QCOMPARE(ControlText(control), text);
    }

    // The headings change in place; the rows are not counted again or cleared.
    void switching_the_language_keeps_the_table_rows() {
        WritePage("a.htm", Words("alpha", 5));
        Start();
        QCOMPARE(TableRows(), QStringList({"alpha=5"}));
        form_->LangLabel2Click();
        QCOMPARE(HeaderTitle(1), QString("Frequency"));
        QCOMPARE(TableRows(), QStringList({"alpha=5"}));
    }

    void the_layout_matches_the_design_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("geometry");  // in its group box (the window for boxes)
        // The three boxes are stacked without gaps: 86 + 378 = 464, where Box3 begins, and 464 +
        // 48 = 512, the height of the window.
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
        QCOMPARE(form_->size(), QSize(767, 512));
        auto* widget = form_->findChild<QWidget*>(control);
        QVERIFY(widget != nullptr);
        // Climbs from the parent to the nearest group box. Panel1 is not one, so a control inside
        // it is measured from the box around the panel. For the three boxes themselves the climb
        // ends at the form.
        QWidget* box = widget->parentWidget();
        while (box != form_.get() && qobject_cast<QGroupBox*>(box) == nullptr) {
            box = box->parentWidget();
        }
        const QRect inBox(widget->mapTo(box, QPoint(0, 0)), widget->size());
        QCOMPARE(inBox, geometry);
    }

    void the_folder_button_stores_the_choice_and_lists_it() {
        WritePage("a.htm", Words("alpha", 3));
        QTemporaryDir other;
        WritePage(other.path() + "/x.html", Words("xray", 3));
        Start();
        // The answer has to be in place before the click, because the handler asks for the folder
        // at once.
        dialogs_->folderAnswer = other.path().toStdString();
        QTest::mouseClick(Button("Box1Button1"), Qt::LeftButton);
        QCOMPARE(dialogs_->folderTitles, QStringList({"Укажите каталог с htm файлами"}));
        // The dialog is asked to open in the folder in use at that moment.
        QCOMPARE(QString::fromStdString(dialogs_->folderInitials.at(0)), pages_->path());
        QCOMPARE(Edit("Box1Edit1")->text(), other.path());
        QCOMPARE(StoredLine("Dir"), "\"Dir\"=\"" + other.path().toUtf8() + "\"");
        // The click returns after the new folder has been scanned and its first page counted, so
        // no waiting is needed.
        QCOMPARE(ListItems(), QStringList({"x.html"}));
        QCOMPARE(TableRows(), QStringList({"xray=3"}));

        // Cancelled: the folder stays, is stored again and listed afresh.
        form_->LangLabel2Click();
        dialogs_->folderAnswer.reset();
        WritePage(other.path() + "/y.xml", Words("yankee", 3));
        // With the file gone, a Dir line found below can only come from a new write.
        QFile::remove(StoreFile());
        form_->Box1Button1Click();
        QCOMPARE(dialogs_->folderTitles.last(), QString("Select a folder with html files"));
        QCOMPARE(StoredLine("Dir"), "\"Dir\"=\"" + other.path().toUtf8() + "\"");
        QCOMPARE(ListItems(), QStringList({"x.html", "y.xml"}));
    }

    // An empty list has no first item to select, so nothing replaces the rows of the page shown
    // before.
    void an_empty_folder_leaves_the_previous_table() {
        WritePage("a.htm", Words("alpha", 3));
        QTemporaryDir empty;
        Start();
        dialogs_->folderAnswer = empty.path().toStdString();
        form_->Box1Button1Click();
        QCOMPARE(ListItems(), QStringList());
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
    }

    void the_mask_takes_effect_when_the_field_is_left() {
        WritePage("a.htm", Words("alpha", 3));
        WritePage("b.txt", Words("bravo", 3));
        Start();
        // Key events and focus changes act as for a user only in the active window, hence the wait
        // before the field is used.
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QLineEdit* mask = Edit("Box1Edit2");
        mask->setFocus(Qt::MouseFocusReason);
        // The old mask is selected so that typing replaces it; otherwise "txt" would be added to
        // "html xml".
        mask->selectAll();
        QTest::keyClicks(mask, "txt");
        // The refresh button takes no focus: the field is not left.
        QTest::mouseClick(Button("Box1Button2"), Qt::LeftButton);
        QVERIFY(mask->hasFocus());
        QCOMPARE(ListItems(), QStringList({"a.htm"}));
        // Neither typing nor refreshing has stored the mask, and the refresh above still worked
        // with the old one.
        QVERIFY(StoredLine("Mask").isEmpty());

        // Tab takes the focus away, and that is the moment at which the mask is stored.
        QTest::keyClick(mask, Qt::Key_Tab);
        QCOMPARE(StoredLine("Mask"), QByteArray("\"Mask\"=\"txt\""));
        QCOMPARE(ListItems(), QStringList({"a.htm"}));  // no refresh of its own
        QTest::mouseClick(Button("Box1Button2"), Qt::LeftButton);
        QCOMPARE(ListItems(), QStringList({"b.txt"}));

        // Leaving the field unchanged still stores it.
        QFile::remove(StoreFile());
        mask->setFocus(Qt::MouseFocusReason);
        Check("Box1Check2")->setFocus(Qt::MouseFocusReason);
        QCOMPARE(StoredLine("Mask"), QByteArray("\"Mask\"=\"txt\""));
    }

    void the_subfolder_box_stores_and_rescans() {
        WritePage("b.htm", Words("bravo", 3));
        // Creates both levels, a and a/deep; WritePage does not create folders itself.
        QVERIFY(QDir(pages_->path()).mkpath("a/deep"));
        WritePage("a/deep/c.htm", Words("charlie", 3));
        WritePage("a/a.htm", Words("alpha", 3));
        Start();
        QCOMPARE(ListItems(), QStringList({"b.htm"}));
        QTest::mouseClick(Check("Box1Check1"), Qt::LeftButton);
        QCOMPARE(StoredLine("SubDir"), QByteArray("\"SubDir\"=dword:00000001"));
        // Files in subfolders appear with their path from the start folder, ordered by that path,
        // so everything in a/ comes before b.htm.
        QCOMPARE(ListItems(), QStringList({"a/a.htm", "a/deep/c.htm", "b.htm"}));
        // The first item is now another file, and the table follows it: alpha in place of bravo.
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
        // The keywords box stores its value in the same way, and the list keeps its items.
        QTest::mouseClick(Check("Box1Check2"), Qt::LeftButton);
        QCOMPARE(StoredLine("Keywords"), QByteArray("\"Keywords\"=dword:00000001"));
        QCOMPARE(ListItems(), QStringList({"a/a.htm", "a/deep/c.htm", "b.htm"}));
    }

    void commands_given_during_a_scan_run_in_the_middle_of_it() {
        for (int i = 0; i < 300; ++i) {
            // The numbers are padded to three digits, 7 giving p007.htm, so that the order of
            // names is the order of numbers.
            WritePage(QString("p%1.htm").arg(i, 3, 10, QChar('0')), Words("alpha", 3));
        }
        Start();
        // The scan lets events be handled at every file; the 50th time round the
        // user checks every item found so far and switches the language.
        int rounds = 0;
        // Stays -1 if the timer never gets to its 50th round, which the check below would then
        // show.
        qsizetype foundSoFar = -1;
        QTimer ticker;
        // An interval of 0 lets the timer fire each time events are handled, so rounds roughly
        // follows the files scanned.
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, this, [&] {
            if (++rounds != 50)
                return;
            // Stopped first, so the commands below are given once.
            ticker.stop();
            form_->SelectAllItemClick();
            form_->LangLabel2Click();
            foundSoFar = ListItems().size();
        });
        ticker.start();
        // Does not return until the scan is over; the timer above fires inside this call.
        form_->Box1Button2Click();
        // More than none and fewer than 300 proves that the commands fell inside the scan and not
        // before or after it.
        QVERIFY(foundSoFar > 0);
        QVERIFY(foundSoFar < 300);
        QCOMPARE(ListItems().size(), 300);
        // The items checked are exactly those listed at that moment; items found later arrive
        // unchecked.
        QCOMPARE(CheckedItems(), ListItems().mid(0, foundSoFar));
        QCOMPARE(form_->LangId(), 2);
        QCOMPARE(HeaderTitle(0), QString("Words"));
    }

    void the_popup_menu_checks_and_unchecks_every_item() {
        WritePage("a.htm", Words("alpha", 3));
        WritePage("b.htm", Words("bravo", 3));
        Start();
        // The actions are triggered by name, which also shows that they are linked to their
        // commands.
        form_->findChild<QAction*>("SelectAllItem")->trigger();
        QCOMPARE(CheckedItems(), QStringList({"a.htm", "b.htm"}));
        form_->findChild<QAction*>("ClearSelectItem")->trigger();
        QCOMPARE(CheckedItems(), QStringList());
    }

    void clicking_an_item_shows_its_table_and_a_missing_file_an_empty_one() {
        WritePage("a.htm", Words("alpha", 3));
        WritePage("b.htm", Words("bravo", 4));
        Start();
        ClickItem(1);
        QCOMPARE(TableRows(), QStringList({"bravo=4"}));
        // The current item moves from row 1 to row 0 and its table is shown without a click.
        QTest::keyClick(List(), Qt::Key_Up);  // the keyboard selects as well
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
        QTest::keyClick(List(), Qt::Key_Space);  // a check mark is no selection
        QCOMPARE(CheckedItems(), QStringList({"a.htm"}));
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
        QVERIFY(QFile::remove(pages_->path() + "/a.htm"));
        // Row 0 is already the current item, yet the click counts the page again: the table turns
        // empty because the file is gone, and no error box appears.
        ClickItem(0);
        QCOMPARE(TableRows(), QStringList());
        QCOMPARE(BoxTexts(), QStringList());
    }

    void the_keywords_box_is_read_by_the_next_run() {
        // The word kilo stands in the keywords tag and nowhere in the body, so it shows whether
        // the tag was counted.
        WritePage("a.htm",
                  "<html><head><meta name=\"keywords\" content=\"kilo kilo kilo\"></head>"
                  "<body><p>alpha alpha alpha</p></body></html>\n");
        Start();
        QVERIFY(!TableRows().join(' ').contains("kilo"));
        Check("Box1Check2")->setChecked(true);
        // The table was made with the old setting; a new click on the item is what brings the new
        // one into use.
        ClickItem(0);
        QVERIFY(TableRows().join(' ').contains("kilo"));
    }

    void the_checked_files_run_skips_a_missing_file() {
        WritePage("a.htm", Words("alpha", 3));
        WritePage("b.htm", Words("bravo", 4));
        WritePage("c.htm", Words("charlie", 5));
        WritePage("d.htm", Words("delta", 6));
        Start();
        form_->SelectAllItemClick();
        // Two files drop out in different ways: d.htm is unchecked and b.htm is deleted after the
        // scan has listed it. Alpha and charlie remain, with the higher count first.
        SetChecked(3, false);
        QVERIFY(QFile::remove(pages_->path() + "/b.htm"));
        QTest::mouseClick(Button("Page3Button1"), Qt::LeftButton);
        QCOMPARE(TableRows(), QStringList({"charlie=5", "alpha=3"}));
        QCOMPARE(BoxTexts(), QStringList());
        // After the run the form has to be idle and enabled again, and the progress window gone.
        QVERIFY(!form_->Busy());
        QVERIFY(form_->isEnabled());
        QVERIFY(!ProgressWindow());
    }

    // The texts are compared with their carriage returns, which separate the two lines of the
    // warning.
    void the_checked_files_run_warns_when_nothing_is_checked_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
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
        // The number is put behind seven zeros to make eight digits, which works for a single
        // digit such as 1 or 2.
        WriteStore("\"Language\"=dword:0000000" + QByteArray::number(language));
        WritePage("a.htm", Words("alpha", 3));
        Start();
        form_->Page3Button1Click();
        QCOMPARE(Boxes().size(), 1);
        QCOMPARE(Boxes().first().caption, caption);
        QCOMPARE(Boxes().first().text, text);
        // The warning ends the command before the table is touched.
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
    }

    // With no pages there are no items. Unlike a list with nothing checked, an empty one gives no
    // warning.
    void an_empty_list_ignores_the_run_commands() {
        Start();
        form_->Page3Button1Click();
        form_->FListBoxClick();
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

    void while_a_run_works_every_guarded_command_waits() {
        QFETCH(int, language);
        QFETCH(QString, caption);
        QFETCH(QString, info);
        WriteStore("\"Language\"=dword:0000000" + QByteArray::number(language));
        WritePage("a.htm", Words("alpha", 3));
        WritePage("b.htm", Words("bravo", 3));
        Start();
        form_->SelectAllItemClick();
        bool ran = false;
        // Nothing handles events between here and the run, so this fires inside the run. A failed
        // check in it leaves only the lambda, not the test, and is still reported.
        QTimer::singleShot(0, this, [&] {
            ran = true;
            QVERIFY(form_->Busy());
            QVERIFY(!form_->isEnabled());
            QWidget* progress = ProgressWindow();
            QVERIFY(progress != nullptr);
            QVERIFY(progress->isVisible());
            QCOMPARE(progress->windowTitle(), caption);
            QCOMPARE(progress->findChild<QLabel*>("InfoLabel")->text(), info);

            // Taken before the commands, so anything one of them stored would show as a
            // difference.
            const QByteArray store = StoreText();
            // Both labels are tried, so in either row one of them asks for a language other than
            // the current one.
            form_->LangLabel1Click();
            form_->LangLabel2Click();
            form_->Box1Button1Click();
            form_->Box1Button2Click();
            form_->FListBoxClick();
            form_->Page3Button1Click();
            form_->Page3Button2Click();
            // Closing is refused as well, by the window's own close and by its button.
            QVERIFY(!form_->close());
            form_->Button2Click();
            QVERIFY(form_->isVisible());
            QCOMPARE(form_->LangId(), language);
            QCOMPARE(StoreText(), store);
            QCOMPARE(ListItems(), QStringList({"a.htm", "b.htm"}));
            QVERIFY(dialogs_->folderTitles.isEmpty());
            QCOMPARE(dialogs_->saveRequests, 0);
        });
        form_->Page3Button1Click();
        // Without this check the test would pass even if the run never handled events.
        QVERIFY(ran);
        QCOMPARE(TableRows(), QStringList({"bravo=3", "alpha=3"}));
        QVERIFY(!form_->Busy());
        QVERIFY(form_->isEnabled());
        QVERIFY(!ProgressWindow());
        // The same call that was refused during the run succeeds once the form is idle.
        QVERIFY(form_->close());
    }

    void a_run_error_is_reported_and_the_window_stays_usable() {
        WritePage("a.htm", Words("alpha", 3));
        // The whole page is one line of more than 70000 bytes, enough to bring the error about.
        WritePage("b.htm", "<p>" + QByteArray(70000, 'x') + "</p>\n");
        Start();
        ClickItem(1);
        QCOMPARE(BoxTexts(), QStringList({"Line too long."}));
        // The failed run leaves an empty table; the rows of a.htm shown before are gone.
        QCOMPARE(TableRows(), QStringList());
        QVERIFY(!form_->Busy());

        form_->SelectAllItemClick();
        form_->Page3Button1Click();
        // One more message for the run over both files, worded like the first.
        QCOMPARE(BoxTexts(), QStringList({"Line too long.", "Line too long."}));
        QVERIFY(!form_->Busy());
        QVERIFY(form_->isEnabled());
        QVERIFY(!ProgressWindow());
        // The readable page can be counted again, so the failures have left nothing behind that
        // blocks a later run.
        ClickItem(0);
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
    }

    void an_unreadable_language_ends_the_run_before_it_starts() {
        WritePage("a.htm", Words("alpha", 3));
        Start();
        form_->SelectAllItemClick();
        // Changed after start-up, when the language was read without trouble: the run reads it
        // from the file again and meets a text in place of an integer.
        WriteStore("\"Language\"=\"1\"");
        form_->Page3Button1Click();
        QCOMPARE(BoxTexts(), QStringList({"Invalid data type for 'Language'"}));
        QVERIFY(!form_->Busy());
        QVERIFY(form_->isEnabled());
        QVERIFY(!ProgressWindow());
    }

    void saving_writes_the_rows_with_line_ends() {
        WritePage("a.htm", Words("alpha", 4) + Words("bravo", 3));
        Start();
        const QString path = pages_->path() + "/table.txt";
        // The old file has 42 bytes and the table 18, so remains of the old text would show if it
        // were not cut off.
        WritePage("table.txt", "old content that is longer than the table\n");
        dialogs_->saveAnswer = path;
        QTest::mouseClick(Button("Page3Button2"), Qt::LeftButton);
        QCOMPARE(ReadFile(path), QByteArray("alpha=4\r\nbravo=3\r\n"));
        form_->LangLabel2Click();
        // The first save replaced a file; with it removed, the second one has to create it. The
        // language makes no difference to what is written.
        QFile::remove(path);
        form_->Page3Button2Click();
        QCOMPARE(ReadFile(path), QByteArray("alpha=4\r\nbravo=3\r\n"));
        QCOMPARE(BoxTexts(), QStringList());
    }

    void saving_an_empty_table_asks_nothing_and_a_cancel_writes_nothing() {
        // Two occurrences are too few for a row, which gives an empty table from a page that can
        // be read.
        WritePage("a.htm", Words("alpha", 2));
        Start();
        QCOMPARE(TableRows(), QStringList());
        form_->Page3Button2Click();
        QCOMPARE(dialogs_->saveRequests, 0);

        WritePage("b.htm", Words("bravo", 3));
        // Needed for the new page to appear in the list; the item is then clicked to fill the
        // table.
        form_->Box1Button2Click();
        ClickItem(1);
        form_->Page3Button2Click();
        QCOMPARE(dialogs_->saveRequests, 1);
        // Saving was asked for and cancelled, so the folder holds the two pages and nothing else.
        QCOMPARE(QDir(pages_->path()).entryList(QDir::Files).size(), 2);
    }

    void saving_into_a_missing_folder_reports_it() {
        WritePage("a.htm", Words("alpha", 3));
        Start();
        const QString path = pages_->path() + "/missing/table.txt";
        dialogs_->saveAnswer = path;
        form_->Page3Button2Click();
        // The message joins the path with the reason given by the system.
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
        // By default this signal ends the process. When it is ignored, the write fails with the
        // error "File too large", which the program can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // A copy, so the hard limit stays as it is; the soft limit can then be raised again
        // without special rights.
        rlimit tight = saved;
        // The table alpha=3 needs 9 bytes with its line end, so it cannot be written within 4.
        tight.rlim_cur = 4;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
        form_->Page3Button2Click();
        // The limit holds for the whole process. It is lifted before the comparisons, since these
        // may leave the function early and may write output of their own.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        QCOMPARE(BoxTexts(), QStringList({"Stream write error. File too large: \"" + path + "\""}));
        QCOMPARE(ReadFile(path), QByteArray("old"));
        // The page and the old table: the failed save has left no partial file beside them.
        QCOMPARE(QDir(pages_->path()).entryList(QDir::Files).size(), 2);
    }

    void the_about_window_reads_the_stored_language() {
        WriteStore("\"Language\"=dword:00000002");
        Start();
        QString title;
        // The title is copied while the dialog is still there.
        dialogs_->onModal = [&](QDialog& dialog) { title = dialog.windowTitle(); };
        QTest::mouseClick(Button("Button1"), Qt::LeftButton);
        QCOMPARE(dialogs_->modalRuns, 1);
        QCOMPARE(title, QString("  About"));
        // The switch stores language 1, and the next about window shows the Russian title
        // accordingly.
        form_->LangLabel1Click();
        form_->Button1Click();
        QCOMPARE(title, QString("  О программе"));
    }

    void the_restore_request_restores_only_with_its_code() {
        Start();
        form_->showMinimized();
        QVERIFY(form_->isMinimized());
        // Any number other than the restore code will do here; the window has to stay minimized.
        form_->EventsMessage(1025);
        QVERIFY(form_->isMinimized());
        form_->EventsMessage(TForm1::kRestoreCode);
        QVERIFY(!form_->isMinimized());
        QVERIFY(form_->isVisible());
    }

    void the_close_button_closes_when_idle_and_stores_nothing() {
        Start();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        // Leaving this field normally stores the mask, so the test puts the focus there to show
        // that closing does not.
        Edit("Box1Edit2")->setFocus(Qt::MouseFocusReason);
        QVERIFY(Edit("Box1Edit2")->hasFocus());
        const QByteArray store = StoreText();
        // The close box: the focus stays in the field until the window goes.
        QVERIFY(form_->close());
        QVERIFY(!form_->isVisible());
        QCOMPARE(StoreText(), store);
        // Closing hides the window but does not delete the form, which form_ owns, so it can be
        // shown again for the second way of closing.
        form_->show();
        QTest::mouseClick(Button("Button2"), Qt::LeftButton);
        QVERIFY(!form_->isVisible());
    }

    // ------------------------------------------------------- faults found in use

    // A click on an item's check box selects that item too, and the item
    // clicked is the one whose table is shown.
    void a_click_on_a_check_box_selects_its_item() {
        WritePage("a.htm", Words("alpha", 3));
        WritePage("b.htm", Words("bravo", 4));
        Start();
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, CheckBoxCentre(1));
        // The one click has two effects, both checked: the box is ticked, and the current item,
        // the selection and the table move to row 1.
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
        // The simulated right click sends just the press and the release, so the event that asks
        // for a menu is sent by hand at the same point.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, onB,
                                    List()->viewport()->mapToGlobal(onB));
        QApplication::sendEvent(List()->viewport(), &menuEvent);
        auto* menu = form_->findChild<QMenu*>("PopupMenu1");
        QVERIFY(menu != nullptr);
        // The menu is open although sendEvent has returned, so it is shown without blocking; the
        // test has to close it itself.
        QVERIFY(menu->isVisible());
        menu->close();
        QCOMPARE(List()->currentIndex().row(), 0);
        QCOMPARE(SelectedItems(), QStringList({"a.htm"}));
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
    }

    // Tab goes through the controls in the order of the design, entering
    // the table once and leaving it at the next Tab.
    void tab_reaches_every_control_in_the_design_order() {
        // Two rows, so that a Tab moving from cell to cell would put the table's name into the
        // order more than once.
        WritePage("a.htm", Words("alpha", 3) + Words("bravo", 3));
        Start();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        Edit("Box1Edit1")->setFocus(Qt::TabFocusReason);
        QStringList order = {QApplication::focusWidget()->objectName()};
        // Nine steps from the first control give the ten names expected.
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(order,
                 QStringList({"Box1Edit1", "Box1Check1", "Box1Edit2", "Box1Check2", "FListBox",
                              "Page3List", "Page3Button1", "Page3Button2", "Button2", "Button1"}));
    }

    // While a run works the main window takes no input: the language links
    // look disabled too, and the progress window stays in front of it.
    void while_a_run_works_the_progress_window_stays_in_front() {
        WriteStore("\"Language\"=dword:00000002");
        WritePage("a.htm", Words("alpha", 3));
        Start();
        form_->SelectAllItemClick();
        bool ran = false;
        // Fires inside the run, at the first moment it handles events.
        QTimer::singleShot(0, this, [&] {
            ran = true;
            QWidget* progress = ProgressWindow();
            QVERIFY(progress != nullptr);
            for (const char* name : {"LangLabel1", "LangLabel2"}) {
                QLabel* label = LangLabel(name);
                QVERIFY(!label->isEnabled());
                // Blue is the colour of an active link; the disabled state has to use another.
                QVERIFY2(label->palette().color(QPalette::Disabled, QPalette::WindowText) !=
                             QColor(0, 0, 255),
                         name);
                // A disabled label ignores the click, so the language stays 2.
                QTest::mouseClick(label, Qt::LeftButton);
            }
            QCOMPARE(form_->LangId(), 2);
            QVERIFY(progress->windowHandle() != nullptr);
            // The window system keeps a window above its transient parent, which is what holds the
            // progress window in front.
            QCOMPARE(progress->windowHandle()->transientParent(), form_->windowHandle());
            form_->activateWindow();
            // Activation is carried out by the window system some time later, so the comparison is
            // repeated until it holds or the time runs out.
            QTRY_COMPARE(QApplication::activeWindow(), progress);
        });
        form_->Page3Button1Click();
        QVERIFY(ran);
        QVERIFY(LangLabel("LangLabel1")->isEnabled());
        // The blue returns with the enabled state.
        QCOMPARE(LangLabel("LangLabel1")->palette().color(QPalette::Active, QPalette::WindowText),
                 QColor(0, 0, 255));
    }

    // The progress window tells which entry the run is at, and that the
    // last step is under way.
    void the_progress_window_shows_the_step() {
        WriteStore("\"Language\"=dword:00000002");
        for (int i = 0; i < 40; ++i)
            WritePage(QString("p%1.htm").arg(i, 2, 10, QChar('0')), Words("alpha", 3));
        Start();
        form_->SelectAllItemClick();
        QStringList steps;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] {
            // Looked up afresh at each tick, because the window exists only during the run.
            if (QWidget* progress = ProgressWindow()) {
                const QString step = progress->findChild<QLabel*>("StepLabel")->text();
                // An unchanged text is skipped, so the list holds the sequence of different steps.
                if (!step.isEmpty() && (steps.isEmpty() || steps.last() != step))
                    steps.append(step);
            }
        });
        ticker.start(0);
        form_->Page3Button1Click();
        ticker.stop();
        // 40 pages with 3 words each give 120.
        QCOMPARE(TableRows(), QStringList({"alpha=120"}));
        // What the window showed depends on the speed of the run; what it
        // showed is always one of these.
        for (const QString& step : steps) {
            QVERIFY2(step == "Counting the words..." ||
                         QRegularExpression("^File \\d+ of 40$").match(step).hasMatch(),
                     qPrintable(step));
        }
    }

    // Qt's own texts (file dialogs, message box buttons) follow the language.
    void qt_s_own_texts_follow_the_language() {
        // Without this file the Russian texts could not appear, so the test names that cause
        // before anything else fails.
        QVERIFY2(QFile::exists(lexoscope::ui::QtTranslations::Folder() + "/qtbase_ru.qm"),
                 "qt6-translations-l10n is not installed (scripts/install-deps installs it)");
        WriteStore("\"Language\"=dword:00000002");
        Start();
        // Both lambdas translate at the moment of the call, so they give the language in force
        // then.
        const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
        const auto lookIn = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
        QCOMPARE(cancel(), QString("Cancel"));
        QTest::mouseClick(LangLabel("LangLabel1"), Qt::LeftButton);
        QCOMPARE(cancel(), QString("Отмена"));
        // The exact translation is left open; it is enough that it differs from the English source
        // text.
        QVERIFY2(lookIn() != "Look in:", qPrintable(lookIn()));
        QTest::mouseClick(LangLabel("LangLabel2"), Qt::LeftButton);
        QCOMPARE(cancel(), QString("Cancel"));
        QCOMPARE(lookIn(), QString("Look in:"));
        // A start in Russian starts with Qt's texts in Russian.
        form_.reset();
        QCOMPARE(cancel(), QString("Cancel"));
        WriteStore("\"Language\"=dword:00000001");
        Start();
        QCOMPARE(cancel(), QString("Отмена"));
        form_.reset();
        QCOMPARE(cancel(), QString("Cancel"));
    }

    // Texts cut short by the list or the table can be read whole.
    void cut_texts_have_their_whole_text_as_tool_tip() {
        // Six times 24 characters and the extension make 148, too wide for the list.
        const QString longName = QString("a-page-with-a-long-name-").repeated(6) + ".htm";
        const QByteArray longWord = QByteArray("verylongword").repeated(12);
        WritePage(longName, Words(longWord.constData(), 3));
        Start();
        QCOMPARE(List()->model()->index(0, 0).data(Qt::ToolTipRole).toString(), longName);
        // Makes sure that the text really is cut; without that the tool tip would prove little.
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
        // Emptied first, so text left by something else cannot pass for the copy.
        QApplication::clipboard()->clear();
        const auto rowCentre = [this](int row) {
            return Table()->visualRect(Table()->model()->index(row, 0)).center();
        };
        // The lower row is clicked first and the upper one added with Ctrl. The copy still comes
        // out in the order of the table, with the skipped row left out.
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
        // The distance between two rows shows that the items really are laid out at the height of
        // the grid.
        QCOMPARE(List()->visualRect(List()->model()->index(1, 0)).top() -
                     List()->visualRect(List()->model()->index(0, 0)).top(),
                 15);
        QFont larger = List()->font();
        larger.setPixelSize(24);
        List()->setFont(larger);
        // Lets the view lay out its items again before they are measured.
        QCoreApplication::processEvents();
        const int height = List()->gridSize().height();
        QVERIFY2(height > QFontMetrics(larger).height(), qPrintable(QString::number(height)));
        QCOMPARE(List()->visualRect(List()->model()->index(1, 0)).top() -
                     List()->visualRect(List()->model()->index(0, 0)).top(),
                 height);
    }

    // Closing the window during a long scan ends the scan, and with it the
    // event loop the program runs in.
    void closing_during_a_scan_stops_it_and_the_program_ends() {
        for (int i = 0; i < 300; ++i)
            WritePage(QString("p%1.htm").arg(i, 3, 10, QChar('0')), Words("alpha", 3));
        Start();
        int rounds = 0;
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, this, [&] {
            // As in the test of commands during a scan, the 50th round lies well inside the 300
            // files.
            if (++rounds != 50)
                return;
            ticker.stop();
            QVERIFY(form_->close());
        });
        bool scanReturned = false;
        bool hung = false;
        // Started from the event loop because that is where the user's click would come from; the
        // scan then runs nested inside exec, which closing the window has to end.
        QTimer::singleShot(0, this, [&] {
            ticker.start();
            form_->Box1Button2Click();
            scanReturned = true;
        });
        // Should the scan go on, the loop would never end: a guard ends it.
        QTimer::singleShot(30000, this, [&] {
            hung = true;
            QCoreApplication::quit();
        });
        QCoreApplication::exec();  // ends when the last window has closed
        QVERIFY(!hung);
        // Shows that the scan came back to its caller before the loop ended.
        QVERIFY(scanReturned);
        QVERIFY(!form_->isVisible());
        // The events were handled about once a file: some 50 files were met
        // before the close, and none is taken after it.
        QVERIFY2(List()->model()->rowCount() < 100,
                 qPrintable(QString("%1 of 300 items listed after the close")
                                .arg(List()->model()->rowCount())));
    }

  private:
    // Creates and shows the window as the program would, with the page folder as its starting
    // folder. Some tests call it a second time after resetting form_.
    void Start() {
        auto dialogs = std::make_unique<FakeDialogs>();
        // The pointer is taken before the dialogs move into the form, which owns them from then
        // on; it is valid as long as the form lives.
        dialogs_ = dialogs.get();
        form_ = std::make_unique<TForm1>(pages_->path().toStdString(), std::move(dialogs));
        form_->show();
        // The start-up work runs from the event loop once the window is shown.
        QCoreApplication::processEvents();
        // A second pass takes up events that were queued during the first.
        QCoreApplication::processEvents();
    }

    QList<FakeDialogs::Box> Boxes() const { return dialogs_->boxes; }
    QStringList BoxTexts() const {
        QStringList texts;
        for (const auto& box : dialogs_->boxes)
            texts.append(box.text);
        return texts;
    }

    // Has to be the path that the program itself uses, since the tests write and read the file
    // behind its back.
    QString StoreFile() const { return config_->path() + "/Stillbrook/Lexoscope.conf"; }

    void WriteStoreText(const QByteArray& text) {
        QVERIFY(QDir().mkpath(config_->path() + "/Stillbrook"));
        // The file is closed when this goes out of scope, so its content is complete before the
        // form reads it. A failed check here ends the helper but not the calling test.
        QFile file(StoreFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Adds the header and the last line end, so callers pass just the value lines, separated by
    // line ends.
    void WriteStore(const QByteArray& values) { WriteStoreText(KeyLine() + "\n" + values + "\n"); }

    // Reads the file anew at each call, so it shows what is on disk now.
    QByteArray StoreText() const { return ReadFile(StoreFile()); }

    // The line of the value name in the store, without its line end.
    QByteArray StoredLine(const char* name) const {
        // The quotes and the equals sign belong to the prefix; this keeps a search for Dir from
        // finding SubDir.
        const QByteArray prefix = "\"" + QByteArray(name) + "\"=";
        for (const QByteArray& line : StoreText().split('\n')) {
            if (line.startsWith(prefix))
                return line;
        }
        return {};
    }

    // A file that cannot be opened gives an empty result, the same as an empty file.
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    void WritePage(const QString& name, const QByteArray& content) {
        // A relative name goes below the page folder, an absolute one where it says. The folder
        // must exist already, and an existing file is replaced.
        QFile file(QDir::isAbsolutePath(name) ? name : pages_->path() + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // These lookups search the whole form by object name and type, and give null when nothing
    // matches.
    QLineEdit* Edit(const char* name) const { return form_->findChild<QLineEdit*>(name); }
    QCheckBox* Check(const char* name) const { return form_->findChild<QCheckBox*>(name); }
    // Looks for the common base class, so it finds buttons of any kind.
    QAbstractButton* Button(const char* name) const {
        return form_->findChild<QAbstractButton*>(name);
    }
    QLabel* LangLabel(const char* name) const { return form_->findChild<QLabel*>(name); }
    QListView* List() const { return form_->findChild<QListView*>("FListBox"); }
    QTableView* Table() const { return form_->findChild<QTableView*>("Page3List"); }

    // The texts in the order of the model, which is the order on screen.
    QStringList ListItems() const {
        QStringList items;
        const QAbstractItemModel* model = List()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            items.append(model->index(row, 0).data().toString());
        }
        return items;
    }

    QStringList CheckedItems() const {
        QStringList items;
        const QAbstractItemModel* model = List()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>() ==
                Qt::Checked) {
                items.append(model->index(row, 0).data().toString());
            }
        }
        return items;
    }

    // Goes through the model instead of a click, so the selection and the table are not touched.
    void SetChecked(int row, bool checked) {
        QAbstractItemModel* model = List()->model();
        model->setData(model->index(row, 0), checked ? Qt::Checked : Qt::Unchecked,
                       Qt::CheckStateRole);
    }

    // A click in the middle of the item's text, as the user selects it.
    void ClickItem(int row) {
        const QRect rect = List()->visualRect(List()->model()->index(row, 0));
        // Sent to the viewport, because that is where an item view receives the mouse and where
        // visualRect has its origin.
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, rect.center());
    }

    QStringList SelectedItems() const {
        QStringList items;
        for (const QModelIndex& index : List()->selectionModel()->selectedIndexes())
            items.append(index.data().toString());
        return items;
    }

    // The middle of an item's check box, where the style draws it.
    QPoint CheckBoxCentre(int row) const {
        const QModelIndex index = List()->model()->index(row, 0);
        // Describes the item to the style as the view would when drawing it. The two features
        // matter: they make the style set aside room for a check box beside the text.
        QStyleOptionViewItem option;
        option.initFrom(List()->viewport());
        option.rect = List()->visualRect(index);
        option.features =
            QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = index.data().toString();
        option.font = List()->font();
        option.fontMetrics = List()->fontMetrics();
        return List()
            ->style()
            ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, List())
            .center();
    }

    // One text per row, such as "alpha=3", which is also how a saved line looks without its line
    // end.
    QStringList TableRows() const {
        QStringList rows;
        const QAbstractItemModel* model = Table()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            rows.append(model->index(row, 0).data().toString() + "=" +
                        model->index(row, 1).data().toString());
        }
        return rows;
    }

    QString HeaderTitle(int column) const {
        return Table()->model()->headerData(column, Qt::Horizontal).toString();
    }

    QString ControlText(const QString& control) const {
        // "Page3List.1" splits into the name and the column 1, "Box1Button2.toolTip" into the name
        // and a property, and "Button1" stays a single part.
        const QStringList parts = control.split('.');
        // The form is not among its own children, so it has to be named separately.
        QObject* object = parts[0] == "Form1" ? form_.get() : form_->findChild<QObject*>(parts[0]);
        // A text that matches no expectation, so the comparison fails and names the control
        // instead of following a null pointer.
        if (object == nullptr)
            return "<missing " + control + ">";
        // Comes before the test for two parts, since the number after the point is a column and
        // not a property.
        if (parts[0] == "Page3List")
            return HeaderTitle(parts[1].toInt());
        if (parts.size() == 2)
            return object->property(parts[1].toLatin1()).toString();
        return object->property("text").toString();
    }

    // Searches all top-level windows, hidden ones included, so a null result means that the window
    // is gone and not merely out of sight.
    static QWidget* ProgressWindow() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == "Form2")
                return window;
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so a form still alive goes before the two folders it
    // uses.
    std::unique_ptr<QTemporaryDir> config_;
    std::unique_ptr<QTemporaryDir> pages_;
    std::unique_ptr<TForm1> form_;
    // Not owned: it points into the form and is null while no form exists.
    FakeDialogs* dialogs_ = nullptr;
};

// Creates the application object and runs the private slots of the class in the order of their
// declaration. The generated code is included below because the class is defined in this source
// file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
