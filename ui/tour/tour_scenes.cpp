/*
 * Puts the main window into one situation after another and takes pictures of each, with one
 * function a scene and a table of their names at the end. Tour hands each scene a fresh window
 * over the sample pages; the scene works it through its methods or through controls found by name,
 * lets events settle and takes its shots. A dialog is answered inside the call that opens it, so
 * the answer goes to OnDialog before that call. An exception ends the scene for that language
 * only: Tour::Run counts it and goes on.
 */
#include <sys/stat.h>
#include <utime.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/text/error.h"
#include "ui/dialogs/progress_window.h"
#include "ui/main/control_names.h"
#include "ui/main/settings.h"
#include "ui/tour/tour.h"

namespace lexoscope::ui {

namespace {

// Searches the whole tree below the main window by object name. W must be the control's class or a
// base of it: a control of that name but another type counts as not found. The window keeps
// ownership, so the reference is good only within the scene.
template <typename W>
W& Control(Tour& tour, const char* name) {
    W* widget = tour.Window().findChild<W*>(QString::fromLatin1(name));
    if (widget == nullptr)
        throw Error(std::string("no control ") + name);
    return *widget;
}

// Shows the dialog the window runs, takes its picture and cancels it.
std::function<int(QDialog&)> ShowAndCancel(Tour& tour, QString what) {
    // The answer runs after this function has returned, so it holds its own copy of the name; the
    // Tour is held by reference, as it outlives its scenes.
    return [&tour, what](QDialog& dialog) {
        dialog.show();
        Tour::Settle();
        tour.Shot(what);
        dialog.hide();
        // The dialogs take the runner's return value as the result, so this alone makes the caller
        // see a cancel; hiding the dialog would not.
        return int(QDialog::Rejected);
    };
}

// Scenes that add pages or set options do so before calling this, so that the run takes them in.
void CountAllPages(Tour& tour) {
    tour.Window().CheckAll();
    tour.Window().CountCheckedFiles();
    Tour::Settle();
}

void MainWindowScene(Tour& tour) {
    tour.Shot(QStringLiteral("first-file"));
    CountAllPages(tour);
    tour.Shot(QStringLiteral("all-checked"));
}

void CountingOptionsScene(Tour& tour) {
    tour.OnDialog(ShowAndCancel(tour, QStringLiteral("dialog")));
    tour.Window().ShowAnalysisOptions();
}

void SaveDialogScene(Tour& tour) {
    CountAllPages(tour);
    tour.OnDialog(ShowAndCancel(tour, QStringLiteral("dialog")));
    tour.Window().SaveTable();
}

// A run a third of the way through its pages that waits for Cancel, with
// a pace that makes the time left show. It gives up after a while, so that
// a scene gone wrong ends.
RunOutcome RunUntilCancelled(const RunRequest&, const RunPlaces&,
                             const CheckedRunOptions& options) {
    // ProgressWindowScene waits for the bar to read this 12, the pages done, not the 30 percent
    // that 12 of 40 makes: change both places together.
    if (options.onProgress)
        options.onProgress({CheckedRunProgress::Step::Pages, 12, 40, 0});
    std::mutex mutex;
    std::condition_variable_any stopped;
    std::unique_lock lock(mutex);
    // Nothing notifies the condition and its test is always false, so the wait ends in two ways
    // only: a stop request through the token, or the 20 seconds. The _any kind of condition
    // variable is needed because the plain one takes no stop token.
    stopped.wait_for(lock, options.stop, std::chrono::seconds(20), [] { return false; });
    return RunOutcome::Stopped;
}

// Gives null until the window is visible; the poll then tries again at its next tick.
ProgressWindow* ShownProgressWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<ProgressWindow*>(window); found && found->isVisible())
            return found;
    }
    return nullptr;
}

void ProgressWindowScene(Tour& tour) {
    CountAllPages(tour);
    // Set after CountAllPages, which needs the real run: with this one in place the first count
    // would wait out its 20 seconds, as no poll is there yet to cancel it.
    tour.Window().SetAnalysisRuns({.checkedPages = RunUntilCancelled});
    // Looks for the window as the run's loop turns: the pictures once the
    // bar shows the step, then Cancel.
    QTimer poll;
    poll.setInterval(20);
    bool taken = false;
    std::string failure;
    QObject::connect(&poll, &QTimer::timeout, &tour.Window(), [&] {
        ProgressWindow* progress = ShownProgressWindow();
        if (progress == nullptr || taken)
            return;
        // Comes before the bar is checked, so the clock already stands still at one value when
        // either picture is taken.
        progress->SetClock([] { return qint64{42000}; });
        auto* bar = progress->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
        if (bar == nullptr || bar->value() != 12)
            return;
        // Set before the pictures, not after them, so that a failed picture is not tried again at
        // a later tick.
        taken = true;
        // Nothing may leave a slot by an exception: it is kept for later.
        try {
            Tour::Settle();
            tour.Shot(QStringLiteral("running"));
            tour.ShotOf(*progress, QStringLiteral("window"));
        } catch (const std::exception& error) {
            failure = error.what();
        }
        // Outside the try, so that a failed picture cancels the run too; otherwise it would go on
        // until its time is up.
        progress->Cancel();
    });
    poll.start();
    // The poll ticks while this call turns the event loop, so it must be started before; when the
    // call returns, taken and failure hold their final values.
    tour.Window().CountCheckedFiles();
    poll.stop();
    // Checked before taken, which is also true after a failed picture: the message of the real
    // cause is the one reported.
    if (!failure.empty())
        throw Error(failure);
    if (!taken)
        throw Error("the progress window did not show the run's step");
    Tour::Settle();
    tour.Shot(QStringLiteral("cancelled"));
}

// Pages the runs pass over: one dated 1970, one a FIFO.
void PassedOverScene(Tour& tour) {
    const QString old = tour.PagesFolder() + QStringLiteral("/0-old.html");
    QFile file(old);
    if (!file.open(QIODevice::WriteOnly))
        throw Error("cannot write a page");
    file.write("<html><body><p>old page</p></body></html>\n");
    // Closed before the date is set: bytes still in the buffer would be written later and make the
    // page new again.
    file.close();
    // Access and modification time, both at second 0 of the Unix clock, the start of 1970 in UTC.
    const utimbuf in1970{0, 0};
    utime(QFile::encodeName(old).constData(), &in1970);
    // It has a page's name but no writer, so a plain open for reading would block.
    mkfifo(QFile::encodeName(tour.PagesFolder() + QStringLiteral("/0-pipe.html")).constData(),
           0600);
    tour.Window().RefreshFileList();
    CountAllPages(tour);
    tour.Shot(QStringLiteral("status"));
    // Set only after the count, since an answer serves a single dialog and one opened earlier
    // would use it up.
    tour.OnDialog(ShowAndCancel(tour, QStringLiteral("list")));
    tour.Window().ShowPassedOver();
}

// Replaces a page of the same name. The window was listed before the scene began, so callers
// refresh the list afterwards.
void WritePage(Tour& tour, const QString& name, const QByteArray& bytes) {
    QFile file(tour.PagesFolder() + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw Error("cannot write a page");
}

// The file list's menu opened from the keyboard, a link with the focus and
// a button's tip with its key.
void KeyboardScene(Tour& tour) {
    auto& list = Control<QWidget>(tour, control_name::kFileListView);
    list.setFocus(Qt::TabFocusReason);
    tour.Window().ShowMenuByKeyboard();
    Tour::Settle();
    tour.Shot(QStringLiteral("menu"));
    // The menu stays open after ShowMenuByKeyboard returns, which is what lets the shot catch it;
    // it is closed here so that it does not cover the next picture.
    Control<QMenu>(tour, control_name::kFileListMenu).close();
    Control<QWidget>(tour, control_name::kRussianLabel).setFocus(Qt::TabFocusReason);
    auto& count = Control<QWidget>(tour, control_name::kCountCheckedButton);
    // Shown directly, as no mouse rests on the button to bring the tip up.
    QToolTip::showText(count.mapToGlobal(QPoint(20, 20)), count.toolTip(), &count);
    Tour::Settle();
    tour.Shot(QStringLiteral("focus-and-tip"));
    QToolTip::hideText();
}

// The options button under the table and the code page list of its dialog.
void CodePageScene(Tour& tour) {
    tour.OnDialog([&tour](QDialog& dialog) {
        dialog.show();
        Tour::Settle();
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("CodePageCombo"));
        if (combo == nullptr)
            throw Error("no code page list");
        // The open list is a window of its own, so it is in the picture only where Shot takes the
        // screen, not on the offscreen platform.
        combo->showPopup();
        Tour::Settle();
        tour.Shot(QStringLiteral("list"));
        combo->hidePopup();
        dialog.hide();
        return int(QDialog::Rejected);
    });
    Control<QPushButton>(tour, "OptionsButton").click();
}

// A UTF-8 page read in a code page: the status line points to the Unicode box.
void Utf8HintScene(Tour& tour) {
    // The head names no encoding, so only the bytes themselves tell that the page is UTF-8.
    QByteArray page = "<html><head><title>\xd0\xa1\xd0\xb0\xd0\xb4</title></head><body><p>";
    for (int i = 0; i < 4; ++i)
        page +=
            "\xd1\x81\xd0\xb0\xd0\xb4 \xd0\xba\xd0\xbe\xd0\xbc\xd0\xbf\xd0\xbe\xd1\x81\xd1\x82 "
            "\xd0\xb3\xd1\x80\xd1\x8f\xd0\xb4\xd0\xba\xd0\xb0 ";
    WritePage(tour, QStringLiteral("0-utf8.html"), page + "</p></body></html>\n");
    tour.Window().RefreshFileList();
    Tour::Settle();
    tour.Shot(QStringLiteral("status"));
}

// The folder chooser offers the folders opened last.
void RecentFoldersScene(Tour& tour) {
    for (const char* name : {"news", "blog", "shop"}) {
        const QString folder = tour.ScratchFolder() + QLatin1Char('/') + QLatin1String(name);
        // The folder must exist, not just be remembered: the chooser leaves out recent folders
        // that are not there.
        QDir().mkpath(folder);
        Settings().RememberFolder(QFile::encodeName(folder).toStdString());
    }
    tour.OnDialog(ShowAndCancel(tour, QStringLiteral("chooser")));
    tour.Window().ChooseFolder();
}

// A typed path that names no folder.
void TypedFolderScene(Tour& tour) {
    auto& field = Control<QLineEdit>(tour, control_name::kFolderEdit);
    field.setFocus();
    field.setText(QStringLiteral("/no/such/folder"));
    tour.OnDialog(ShowAndCancel(tour, QStringLiteral("message")));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Delivers the key to the field at once, whether or not the window system has given the window
    // the focus.
    QApplication::sendEvent(&field, &enter);
    Tour::Settle();
}

// After a phrase run the save dialog suggests a name and says which table
// each type holds.
void SavePhrasesScene(Tour& tour) {
    // Must come before the count, which makes the phrase table that the save types then name.
    Settings().SetAnalysisOptions({.phrases = 2});
    CountAllPages(tour);
    tour.OnDialog([&tour](QDialog& dialog) {
        dialog.show();
        Tour::Settle();
        // This name is given by Qt's own file dialog, not by this program.
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        if (types == nullptr)
            throw Error("no file type list");
        types->showPopup();
        Tour::Settle();
        tour.Shot(QStringLiteral("types"));
        types->hidePopup();
        dialog.hide();
        return int(QDialog::Rejected);
    });
    tour.Window().SaveTable();
}

// The word table ordered by its words.
void SortedTableScene(Tour& tour) {
    CountAllPages(tour);
    auto& table = Control<QTableView>(tour, control_name::kResultTableView);
    QHeaderView* header = table.horizontalHeader();
    // A point 20 pixels into the first column at half the header's height: with the column at 0
    // and a height of 24, (20, 12).
    const QPoint words(header->sectionViewportPosition(0) + 20, header->height() / 2);
    // The header sorts on a full click, so it needs both events, sent to the viewport, where a
    // scrolling view gets its mouse input. The last button argument is the state after the event:
    // left held at the press, none at the release.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, words, header->viewport()->mapToGlobal(words), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &click);
    }
    Tour::Settle();
    tour.Shot(QStringLiteral("by-words"));
}

// The file list narrowed by its filter, the files shown checked.
void FileFilterScene(Tour& tour) {
    for (const char* name : {"blog-roses.html", "blog-tulips.html", "shop.html"})
        WritePage(tour, QString::fromLatin1(name), "<html><body><p>roses</p></body></html>\n");
    tour.Window().RefreshFileList();
    tour.Window().ShowFileFilter();
    Control<QLineEdit>(tour, "FileFilterEdit").setText(QStringLiteral("blog"));
    // Checked after the filter is set, so that it acts on the narrowed list; of the three pages
    // written above, two have "blog" in their names.
    tour.Window().CheckAll();
    Tour::Settle();
    tour.Shot(QStringLiteral("narrowed"));
}

// The phrase and field windows, narrowed by their filter.
void RunTablesScene(Tour& tour) {
    Settings().SetAnalysisOptions({.phrases = 2, .byField = true});
    CountAllPages(tour);
    const auto narrowed = [&tour](const QString& what, const QString& text) {
        return [&tour, what, text](QDialog& dialog) {
            // An empty text, as for the fields, leaves the table whole.
            if (auto* filter = dialog.findChild<QLineEdit*>(QStringLiteral("RunTableFilter")))
                filter->setText(text);
            dialog.show();
            Tour::Settle();
            tour.Shot(what);
            dialog.hide();
            return int(QDialog::Rejected);
        };
    };
    tour.OnDialog(narrowed(QStringLiteral("phrases"), QStringLiteral("garden")));
    tour.Window().ShowPhrases();
    // Set again because the first dialog used up its answer; without it this one would be saved as
    // run-tables-dialog-1-en.png.
    tour.OnDialog(narrowed(QStringLiteral("fields"), QString()));
    tour.Window().ShowFieldCounts();
}

}  // namespace

// The names serve on the command line to pick scenes and begin the picture files: "first-file" of
// main-window in Russian is main-window-first-file-ru.png. Renaming a scene renames its pictures.
std::vector<TourScene> TourScenes() {
    return {
        {"main-window", MainWindowScene},       {"counting-options", CountingOptionsScene},
        {"save-dialog", SaveDialogScene},       {"progress-window", ProgressWindowScene},
        {"passed-over", PassedOverScene},       {"keyboard", KeyboardScene},
        {"code-page", CodePageScene},           {"utf8-hint", Utf8HintScene},
        {"recent-folders", RecentFoldersScene}, {"typed-folder", TypedFolderScene},
        {"save-phrases", SavePhrasesScene},     {"sorted-table", SortedTableScene},
        {"file-filter", FileFilterScene},       {"run-tables", RunTablesScene},
    };
}

}  // namespace lexoscope::ui
