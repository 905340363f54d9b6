// The code page of the classic reading: "by the system", the choice in the
// counting options, and the hint to the Unicode box.
#include <QComboBox>

#include "ui/main/analysis_options_dialog.h"
#include "ui/main/settings.h"
#include "ui/main/tests/main_window_fixture.h"

using lexoscope::ui::Settings;
namespace options_control = lexoscope::ui::options_control;

namespace {

// A Russian word in windows-1251, and as windows-1252 reads it.
const char* const kCatIn1251 = "\xea\xee\xf8\xea\xe0";
const QString kCat = QString::fromUtf8("кошка");
const QString kCatAs1252 = QString::fromUtf8("êîøêà");

// A page of Russian UTF-8 text, declared as nothing.
QByteArray RussianUtf8Page() {
    return "<html><body><p>" +
           QString::fromUtf8(
               "привет мир привет мир привет мир "
               "кошка дом кошка дом кошка дом")
               .toUtf8() +
           "</p></body></html>\n";
}

}  // namespace

class MainWindowCodePageTest : public MainWindowFixture {
    Q_OBJECT

    QString Status() const {
        return window_->findChild<QLabel*>(control_name::kStatusLabel)->text();
    }

    // The window started, "by the system" reading locale; the first file's
    // table made again with it.
    void StartOnLocale(const char* locale) {
        Start();
        window_->SetSystemLocale([locale] { return std::string(locale); });
        window_->RefreshFileList();
    }

    // Chooses the code page in the counting options through the button;
    // row 0 is "by the system".
    void ChooseCodePage(const QString& shown) {
        dialogs_->onModal = [shown](QDialog& dialog) {
            auto* combo = dialog.findChild<QComboBox*>(options_control::kCodePageCombo);
            QVERIFY(combo != nullptr);
            const int row = shown.isEmpty() ? 0 : combo->findText(shown);
            QVERIFY2(row >= 0, qPrintable(shown));
            combo->setCurrentIndex(row);
            dialog.accept();
        };
        Button("OptionsButton")->click();
        dialogs_->onModal = nullptr;
    }

  private slots:
    void by_the_system_follows_the_interface_language_on_a_locale_without_one_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        QTest::newRow("C") << "C" << kCat << kCatAs1252;
        QTest::newRow("POSIX") << "POSIX" << kCat << kCatAs1252;
        QTest::newRow("C.UTF-8") << "C.UTF-8" << kCat << kCatAs1252;
        QTest::newRow("Russian locale") << "ru_RU.UTF-8" << kCat << kCat;
        QTest::newRow("German locale") << "de_DE.UTF-8" << kCatAs1252 << kCatAs1252;
    }

    // The language switch changes the next run's code page; the table on
    // screen stays as its run read it.
    void by_the_system_follows_the_interface_language_on_a_locale_without_one() {
        QFETCH(QString, locale);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        WritePage("a.htm", Words(kCatIn1251, 3));
        const QByteArray name = locale.toLatin1();
        StartOnLocale(name.constData());
        QCOMPARE(window_->InterfaceLanguage(), Language::Russian);
        QCOMPARE(TableRows(), QStringList({russian + "=3"}));
        window_->SwitchToEnglish();
        QCOMPARE(TableRows(), QStringList({russian + "=3"}));
        window_->RefreshFileList();
        QCOMPARE(TableRows(), QStringList({english + "=3"}));
        window_->SwitchToRussian();
        ClickItem(0);
        QCOMPARE(TableRows(), QStringList({russian + "=3"}));
        QCOMPARE(StoredLine("CodePage"), QByteArray());
    }

    // Stored as the command line spells it, used from the next run without
    // a restart; "by the system" removes the value.
    void the_options_store_the_code_page_chosen() {
        WritePage("a.htm", Words(kCatIn1251, 3));
        StartOnLocale("C");
        window_->SwitchToEnglish();
        window_->RefreshFileList();
        QCOMPARE(TableRows(), QStringList({kCatAs1252 + "=3"}));
        ChooseCodePage("windows-1251");
        QCOMPARE(StoredLine("CodePage"), QByteArray("\"CodePage\"=\"windows-1251\""));
        QCOMPARE(TableRows(), QStringList({kCatAs1252 + "=3"}));  // until the next run
        ClickItem(0);
        QCOMPARE(TableRows(), QStringList({kCat + "=3"}));
        // A language switch leaves a chosen page alone.
        window_->SwitchToEnglish();
        ClickItem(0);
        QCOMPARE(TableRows(), QStringList({kCat + "=3"}));
        ChooseCodePage("KOI8-R");
        QCOMPARE(StoredLine("CodePage"), QByteArray("\"CodePage\"=\"KOI8-R\""));
        ClickItem(0);
        QCOMPARE(TableRows(), QStringList({QString::fromUtf8("ЙНЬЙЮ") + "=3"}));
        ChooseCodePage(QString());
        QCOMPARE(StoredLine("CodePage"), QByteArray());
        ClickItem(0);
        QCOMPARE(TableRows(), QStringList({kCatAs1252 + "=3"}));
        // What the store keeps opens the next window with it.
        ChooseCodePage("windows-1251");
        window_.reset();
        Start();
        QCOMPARE(TableRows(), QStringList({kCat + "=3"}));
        QCOMPARE(BoxTexts(), QStringList());
    }

    void the_status_line_suggests_the_unicode_box_for_utf8_pages_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("unicode");
        QTest::addColumn<bool>("hint");
        QTest::newRow("Russian UTF-8 read as windows-1251")
            << RussianUtf8Page() << "C" << false << true;
        QTest::newRow("Russian UTF-8 read as windows-1252")
            << RussianUtf8Page() << "de_DE" << false << true;
        QTest::newRow("quotes round names") << QByteArray(
                                                   "<p>\xe2\x80\x9c"
                                                   "Debian\xe2\x80\x9d \xe2\x80\x9c"
                                                   "Fedora\xe2\x80\x9d ")
                                                   .repeated(3)
                                            << "de_DE" << false << true;
        QTest::newRow("the Unicode box is on") << RussianUtf8Page() << "C" << true << false;
        QTest::newRow("windows-1251 Russian")
            << QByteArray("<p>" + Words(kCatIn1251, 3) +
                          Words("\xef\xf0\xe8\xe2\xe5\xf2 \xec\xe8\xf0 \xe2\xf1\xb8", 3) + "</p>")
            << "C" << false << false;
        QTest::newRow("ASCII") << Words("alpha", 3) << "C" << false << false;
    }

    void the_status_line_suggests_the_unicode_box_for_utf8_pages() {
        QFETCH(QByteArray, page);
        QFETCH(QString, locale);
        QFETCH(bool, unicode);
        QFETCH(bool, hint);
        WritePage("a.htm", page);
        WritePage("b.htm", Words("alpha", 3));
        if (unicode)
            WriteStore("\"Unicode\"=dword:00000001");
        const QByteArray name = locale.toLatin1();
        StartOnLocale(name.constData());
        QCOMPARE(Status(), hint ? QString::fromUtf8("Страницы похожи на UTF-8: включите «Юникод»")
                                : QString());
        window_->SwitchToEnglish();
        QCOMPARE(Status(),
                 hint ? QString("Pages look like UTF-8: try the Unicode box") : QString());
        // The checked-files run says it too; the next table of ASCII does not.
        SetChecked(0, true);
        window_->CountCheckedFiles();
        QCOMPARE(Status(),
                 hint ? QString("Pages look like UTF-8: try the Unicode box") : QString());
        ClickItem(1);
        QCOMPARE(Status(), QString());
    }
};

QTEST_MAIN(MainWindowCodePageTest)
#include "main_window_codepage_test.moc"
