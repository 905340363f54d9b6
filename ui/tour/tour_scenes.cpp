#include <sys/stat.h>
#include <utime.h>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>
#include <QTimer>
#include <condition_variable>
#include <mutex>

#include "core/text/error.h"
#include "ui/dialogs/progress_window.h"
#include "ui/main/control_names.h"
#include "ui/tour/tour.h"

namespace lexoscope::ui {

namespace {

template <typename W>
W& Control(Tour& tour, const char* name) {
    W* widget = tour.Window().findChild<W*>(QString::fromLatin1(name));
    if (widget == nullptr)
        throw Error(std::string("no control ") + name);
    return *widget;
}

// Shows the dialog the window runs, takes its picture and cancels it.
std::function<int(QDialog&)> ShowAndCancel(Tour& tour, QString what) {
    return [&tour, what](QDialog& dialog) {
        dialog.show();
        Tour::Settle();
        tour.Shot(what);
        dialog.hide();
        return int(QDialog::Rejected);
    };
}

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
// a pace that makes the time left show.
RunOutcome RunUntilCancelled(const RunRequest&, const RunPlaces&,
                             const CheckedRunOptions& options) {
    if (options.onProgress)
        options.onProgress({CheckedRunProgress::Step::Pages, 12, 40, 0});
    std::mutex mutex;
    std::condition_variable_any stopped;
    std::unique_lock lock(mutex);
    stopped.wait(lock, options.stop, [] { return false; });
    return RunOutcome::Stopped;
}

void ProgressWindowScene(Tour& tour) {
    CountAllPages(tour);
    tour.Window().SetAnalysisRuns({.checkedPages = RunUntilCancelled});
    QTimer::singleShot(0, &tour.Window(), [&tour] {
        ProgressWindow* progress = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<ProgressWindow*>(window))
                progress = found;
        }
        if (progress == nullptr)
            return;
        progress->SetClock([] { return qint64{42000}; });
        auto* bar = progress->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
        tour.WaitFor([bar] { return bar->value() == 12; });
        Tour::Settle();
        tour.Shot(QStringLiteral("running"));
        tour.ShotOf(*progress, QStringLiteral("window"));
        progress->Cancel();
    });
    tour.Window().CountCheckedFiles();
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
    file.close();
    const utimbuf in1970{0, 0};
    utime(QFile::encodeName(old).constData(), &in1970);
    mkfifo(QFile::encodeName(tour.PagesFolder() + QStringLiteral("/0-pipe.html")).constData(),
           0600);
    tour.Window().RefreshFileList();
    CountAllPages(tour);
    tour.Shot(QStringLiteral("status"));
    tour.OnDialog(ShowAndCancel(tour, QStringLiteral("list")));
    tour.Window().ShowPassedOver();
}

}  // namespace

std::vector<TourScene> TourScenes() {
    return {
        {"main-window", MainWindowScene}, {"counting-options", CountingOptionsScene},
        {"save-dialog", SaveDialogScene}, {"progress-window", ProgressWindowScene},
        {"passed-over", PassedOverScene},
    };
}

}  // namespace lexoscope::ui
