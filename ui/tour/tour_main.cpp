// lexoscope-tour OUTFOLDER [SCENE...]: pictures of the desktop program's
// windows in both languages, over the sample pages. `make screenshots` runs
// it under xvfb-run into docs/screenshots.
#include <QApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>

#include "ui/tour/tour.h"

int main(int argc, char* argv[]) {
    // Pictures at the windows' designed pixel sizes.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (arguments.isEmpty()) {
        std::fputs("usage: lexoscope-tour OUTFOLDER [SCENE...]\n", stderr);
        return 2;
    }
    const QString outFolder = QDir(arguments.takeFirst()).absolutePath();
    lexoscope::ui::Tour tour(outFolder, QStringLiteral(LEXOSCOPE_TOUR_PAGES));
    const int failed = tour.Run(lexoscope::ui::TourScenes(), arguments);
    if (failed > 0) {
        std::fprintf(stderr, "lexoscope-tour: %d scenes failed\n", failed);
        return 1;
    }
    return 0;
}
