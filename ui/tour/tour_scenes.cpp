#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QTableView>

#include "core/text/error.h"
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

}  // namespace

std::vector<TourScene> TourScenes() {
    return {
        {"main-window", MainWindowScene},
        {"counting-options", CountingOptionsScene},
        {"save-dialog", SaveDialogScene},
    };
}

}  // namespace lexoscope::ui
