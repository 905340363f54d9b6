// "Read a site...": the menu item, its dialog, the fetch with its window and
// the folder of the pages. The fetch is a fake that writes a few pages: no
// test goes to the network.
#include <QDir>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <atomic>
#include <thread>

#include "core/text/error.h"
#include "ui/main/settings.h"
#include "ui/main/site_fetch_window.h"
#include "ui/main/site_reading_dialog.h"
#include "ui/main/tests/main_window_fixture.h"

using lexoscope::fetch::FetchObserver;
using lexoscope::fetch::FetchProgress;
using lexoscope::fetch::FetchRequest;
using lexoscope::fetch::FetchResult;
using lexoscope::ui::Settings;
using lexoscope::ui::SiteReadingChoice;
namespace site_control = lexoscope::ui::site_reading_control;
namespace fetch_control = lexoscope::ui::site_fetch_control;

namespace {

// What the dialog shows, read off its controls.
struct DialogShown {
    QString url;
    int maxPages = 0;
    QString depth;
    bool sitemaps = false;
    QString folder;
    QString folderPlaceholder;
};

DialogShown Shown(QDialog& dialog) {
    auto* depth = dialog.findChild<QSpinBox*>(site_control::kDepthSpin);
    auto* folder = dialog.findChild<QLineEdit*>(site_control::kFolderEdit);
    return {dialog.findChild<QLineEdit*>(site_control::kUrlEdit)->text(),
            dialog.findChild<QSpinBox*>(site_control::kMaxPagesSpin)->value(),
            depth->text(),
            dialog.findChild<QCheckBox*>(site_control::kSitemapsCheck)->isChecked(),
            folder->text(),
            folder->placeholderText()};
}

void WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

}  // namespace

class MainWindowSiteTest : public MainWindowFixture {
    Q_OBJECT

    QAction* ReadSiteItem() const {
        return window_->findChild<QAction*>(control_name::kReadSiteAction);
    }
    QString Status() const {
        return window_->findChild<QLabel*>(control_name::kStatusLabel)->text();
    }
    static QWidget* FetchWindow() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == fetch_control::kWindow)
                return window;
        }
        return nullptr;
    }

    // The site's folder the fake fetch writes into, unless one is chosen.
    QString SiteFolder() const { return pages_->path() + "/cache/example.org"; }

    // A fetch that saves two pages of example.org and gives up two, telling
    // the observer as the real one does. Each request it is given is kept.
    lexoscope::ui::SiteFetcher FakeFetch() {
        return [this](const FetchRequest& request, const FetchObserver& observer) {
            requests_.push_back(request);
            const QString folder = request.saveFolder.empty()
                                       ? SiteFolder()
                                       : QString::fromStdString(request.saveFolder);
            WriteFile(folder + "/example.org/index.html", Words("alpha", 3));
            WriteFile(folder + "/example.org/garden/roses.html", Words("roses", 4));
            WriteFile(folder + "/lexoscope-site.tsv", "url\tstatus\n");
            observer.onProgress(
                FetchProgress{.fetched = 2, .queued = 0, .failed = 2, .bytes = 900});
            observer.onPageStopped("http://example.org/a: too many redirects");
            observer.onPageStopped("http://example.org/b: 404");
            return FetchResult{folder.toStdString(), 2, 2, false};
        };
    }

    void UseFetch(lexoscope::ui::SiteFetcher fetch) {
        requests_.clear();
        window_->SetSiteReading({std::move(fetch), [this](const std::string& url) {
                                     return (pages_->path() + "/cache/").toStdString() +
                                            SiteHost(url).toStdString();
                                 }});
    }

    static QString SiteHost(const std::string& url) { return lexoscope::ui::SiteHost(url); }

    // Opens the dialog, lets fill do its part and presses OK.
    void ReadSite(const std::function<void(QDialog&)>& fill) {
        dialogs_->onModal = [&](QDialog& dialog) {
            fill(dialog);
            dialog.accept();
        };
        ReadSiteItem()->trigger();
        dialogs_->onModal = nullptr;
    }

    static void TypeUrl(QDialog& dialog, const QString& url) {
        dialog.findChild<QLineEdit*>(site_control::kUrlEdit)->setText(url);
    }

    std::vector<FetchRequest> requests_;

  private slots:
    void the_menu_item_reads_in_each_language_data() {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("text");
        QTest::newRow("ru") << true << "Прочитать сайт...";
        QTest::newRow("en") << false << "Read a site...";
    }

    void the_menu_item_reads_in_each_language() {
        QFETCH(bool, russian);
        QFETCH(QString, text);
        Start();
        russian ? window_->SwitchToRussian() : window_->SwitchToEnglish();
        auto* menu = window_->findChild<QMenu*>(control_name::kFileListMenu);
        QVERIFY(menu->actions().contains(ReadSiteItem()));
        QCOMPARE(ReadSiteItem()->text(), text);
    }

    // Over a store written before the command existed the dialog shows the
    // defaults; what is chosen goes into the fetch's request, is stored
    // beside the older values, and is shown the next time.
    void the_dialog_s_values_reach_the_fetch_and_are_remembered() {
        WriteStore("\"Mask\"=\"html xml\"\n\"Language\"=dword:0000000" +
                   QByteArray::number(StoredLanguageValue(Language::English)));
        const QByteArray before = StoreText();
        Start();
        UseFetch(FakeFetch());
        dialogs_->folderAnswer = (pages_->path() + "/chosen").toStdString();
        DialogShown first;
        DialogShown typed;
        ReadSite([&](QDialog& dialog) {
            first = Shown(dialog);
            TypeUrl(dialog, " https://Example.org:8443/start ");
            typed = Shown(dialog);
            dialog.findChild<QSpinBox*>(site_control::kMaxPagesSpin)->setValue(25);
            dialog.findChild<QSpinBox*>(site_control::kDepthSpin)->setValue(3);
            dialog.findChild<QCheckBox*>(site_control::kSitemapsCheck)->setChecked(true);
            dialog.findChild<QAbstractButton*>(site_control::kFolderButton)->click();
        });
        QCOMPARE(first.url, QString());
        QCOMPARE(first.maxPages, 10000);
        QCOMPARE(first.depth, "any");
        QVERIFY(!first.sitemaps);
        QCOMPARE(first.folder, QString());
        QCOMPARE(first.folderPlaceholder, "a new folder in the cache");
        QCOMPARE(typed.folderPlaceholder, pages_->path() + "/cache/example.org:8443");
        QCOMPARE(dialogs_->folderTitles, QStringList({"Select a folder for the site's pages"}));

        QCOMPARE(requests_.size(), std::size_t{1});
        const FetchRequest& request = requests_.front();
        QCOMPARE(request.startUrl, "https://Example.org:8443/start");
        QCOMPARE(request.maxPages, std::size_t{25});
        QCOMPARE(request.maxDepth, std::optional<int>(3));
        QVERIFY(request.sitemaps);
        QCOMPARE(request.saveFolder, *dialogs_->folderAnswer);
        QVERIFY(BoxTexts().isEmpty());

        // The older values stay as they were, line for line.
        for (const QByteArray& line : before.split('\n'))
            QVERIFY2(StoreText().contains(line), line.constData());
        const SiteReadingChoice stored = Settings().StoredSiteReading();
        QVERIFY(stored == (SiteReadingChoice{"https://Example.org:8443/start", 25, 3, true,
                                             *dialogs_->folderAnswer}));
        DialogShown again;
        dialogs_->onModal = [&](QDialog& dialog) { again = Shown(dialog); };
        ReadSiteItem()->trigger();
        QCOMPARE(again.url, "https://Example.org:8443/start");
        QCOMPARE(again.maxPages, 25);
        QCOMPARE(again.depth, "3");
        QVERIFY(again.sitemaps);
        QCOMPARE(again.folder, QString::fromStdString(*dialogs_->folderAnswer));
        QCOMPARE(requests_.size(), std::size_t{1});  // the dialog was not accepted
    }

    // Only an http or https address starts a fetch; another is refused
    // with a message and the dialog stays open.
    void a_bad_address_is_refused_with_a_message_data() {
        QTest::addColumn<QString>("url");
        for (const char* url : {"", "example.org", "ftp://example.org/", "http://", "mailto:a@b.c",
                                "file:///etc/hosts"}) {
            QTest::newRow(url) << url;
        }
    }

    void a_bad_address_is_refused_with_a_message() {
        QFETCH(QString, url);
        Start();
        window_->SwitchToEnglish();
        UseFetch(FakeFetch());
        int result = -1;
        dialogs_->onModal = [&](QDialog& dialog) {
            TypeUrl(dialog, url);
            dialog.accept();
            result = dialog.result();
        };
        ReadSiteItem()->trigger();
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(BoxTexts(),
                 QStringList({"Type the address of a site, starting with http:// or https://"}));
        QCOMPARE(Boxes().constFirst().caption, "Lexoscope");
        QVERIFY(requests_.empty());
        QVERIFY(!FetchWindow());
    }

    // The saved folder is opened as if chosen, with its subfolders, and the
    // status line counts the pages in the language shown.
    void the_pages_open_with_subfolders_and_the_status_counts_them() {
        WritePage("old.htm", Words("old", 1));
        Start();
        window_->SwitchToEnglish();
        QVERIFY(!Check(control_name::kSubfoldersCheck)->isChecked());
        UseFetch(FakeFetch());
        ReadSite([](QDialog& dialog) { TypeUrl(dialog, "http://example.org/"); });
        QVERIFY(BoxTexts().isEmpty());
        QVERIFY(!FetchWindow());
        QVERIFY(window_->isEnabled());
        QCOMPARE(window_->Folder(), SiteFolder().toStdString());
        QCOMPARE(Edit(control_name::kFolderEdit)->text(), SiteFolder());
        QVERIFY(Check(control_name::kSubfoldersCheck)->isChecked());
        QCOMPARE(StoredLine("SubDir"), QByteArray("\"SubDir\"=dword:00000001"));
        QVERIFY(StoredLine("Dir").contains(SiteFolder().toUtf8()));
        QCOMPARE(ListItems(),
                 QStringList({"example.org/garden/roses.html", "example.org/index.html"}));
        QCOMPARE(TableRows(), QStringList({"roses=4"}));
        QCOMPARE(Status(), "Read 2 pages from example.org, 2 stopped");
        window_->SwitchToRussian();
        QCOMPARE(Status(), "Сайт example.org: прочитаны 2 страницы, остановлены 2");
        // The pages are the list's like any: the next table takes the line.
        ClickItem(0);
        QCOMPARE(Status(), QString());
    }

    // Cancel, by the button or by closing the window, sets the fetch's
    // cancel flag; what was saved until then is opened all the same.
    void cancel_stops_the_fetch_and_the_folder_still_opens_data() {
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("Cancel button") << false;
        QTest::newRow("closing the window") << true;
    }

    void cancel_stops_the_fetch_and_the_folder_still_opens() {
        QFETCH(bool, byClosing);
        Start();
        window_->SwitchToEnglish();
        std::atomic<bool> sawCancel{false};
        UseFetch([&](const FetchRequest&, const FetchObserver& observer) {
            WriteFile(SiteFolder() + "/example.org/index.html", Words("alpha", 3));
            observer.onProgress(
                FetchProgress{.fetched = 1, .queued = 7, .failed = 1, .bytes = 3 << 20});
            observer.onPageStopped("http://example.org/x: 500");
            // Bounded, so that a cancel that never comes fails the test
            // instead of hanging it.
            for (int turn = 0; turn < 20000 && !observer.cancel->load(); ++turn)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sawCancel = observer.cancel->load();
            return FetchResult{SiteFolder().toStdString(), 1, 1, sawCancel.load()};
        });
        // The window is watched from the event loop the fetch waits in, and
        // cancelled once it shows what the fetch reported.
        QStringList shown;
        bool mainEnabledDuringFetch = true;
        QTimer watcher;
        watcher.setInterval(0);
        connect(&watcher, &QTimer::timeout, this, [&] {
            QWidget* window = FetchWindow();
            if (window == nullptr || !window->isVisible())
                return;
            auto* stopped = window->findChild<QPlainTextEdit*>(fetch_control::kStoppedList);
            if (stopped->toPlainText().isEmpty())
                return;
            watcher.stop();
            mainEnabledDuringFetch = window_->isEnabled();
            for (const char* name : {fetch_control::kFetched, fetch_control::kQueued,
                                     fetch_control::kFailed, fetch_control::kReceived})
                shown.append(window->findChild<QLabel*>(name)->text());
            shown.append(stopped->toPlainText());
            if (byClosing)
                window->close();
            else
                window->findChild<QAbstractButton*>(fetch_control::kCancelButton)->click();
        });
        watcher.start();
        ReadSite([](QDialog& dialog) { TypeUrl(dialog, "http://example.org/"); });
        QVERIFY(sawCancel);
        QVERIFY(!mainEnabledDuringFetch);
        QCOMPARE(shown, QStringList({"Pages read: 1", "In the queue: 7", "Stopped: 1",
                                     "Received: 3.0 MB", "http://example.org/x: 500"}));
        QVERIFY(!FetchWindow());
        QVERIFY(window_->isEnabled());
        QCOMPARE(window_->Folder(), SiteFolder().toStdString());
        QCOMPARE(ListItems(), QStringList({"example.org/index.html"}));
        QCOMPARE(Status(), "Read 1 page from example.org, 1 stopped, cancelled");
    }

    // An error of the fetch (its start page could not be read) is shown in
    // the error box; the folder and the list stay as they were.
    void an_error_of_the_fetch_is_shown() {
        WritePage("a.htm", Words("alpha", 3));
        Start();
        const std::string folder = window_->Folder();
        UseFetch([](const FetchRequest&, const FetchObserver&) -> FetchResult {
            throw lexoscope::Error("Cannot read http://example.org/: connection refused");
        });
        ReadSite([](QDialog& dialog) { TypeUrl(dialog, "http://example.org/"); });
        QCOMPARE(Boxes().size(), 1);
        QCOMPARE(Boxes().constFirst().caption, "Lexoscope");
        QCOMPARE(Boxes().constFirst().text, "Cannot read http://example.org/: connection refused.");
        QVERIFY(!FetchWindow());
        QVERIFY(window_->isEnabled());
        QVERIFY(!window_->Busy());
        QCOMPARE(window_->Folder(), folder);
        QCOMPARE(ListItems(), QStringList({"a.htm"}));
        QCOMPARE(Status(), QString());
    }
};

QTEST_MAIN(MainWindowSiteTest)
#include "main_window_site_test.moc"
