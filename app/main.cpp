#include <QApplication>
#include <QFile>

#include "app/first_start_folder.h"
#include "app/single_instance.h"
#include "ui/dialogs/pictures.h"
#include "ui/main/languages.h"
#include "ui/main/main_window.h"

int main(int argc, char* argv[]) {
    // The windows are laid out in pixels and are not scaled for the screen's
    // pixel density, unless the user asks for scaling.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING") &&
        !qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    }
    QApplication application(argc, argv);

    lexoscope::app::SingleInstance instance;
    if (!instance.BecomeFirst()) {
        // Another copy runs: ask it to come to the front, and end.
        instance.SendRequest(lexoscope::ui::MainWindow::kRestoreCode);
        return 0;
    }
    instance.Listen();

    QApplication::setApplicationName(QString::fromLatin1(lexoscope::ui::kApplicationTitle));
    QApplication::setWindowIcon(lexoscope::ui::ProgramIcon());
    // Ties the windows to the installed desktop entry (its icon and name in the task bar).
    QGuiApplication::setDesktopFileName(QStringLiteral("example.stillbrook.Lexoscope"));
    const QString firstStartFolder = lexoscope::app::FirstStartFolder(
        QCoreApplication::applicationDirPath(), QStringLiteral(LEXOSCOPE_INSTALLED_EXAMPLES));
    lexoscope::ui::MainWindow mainWindow(QFile::encodeName(firstStartFolder).toStdString());
    QObject::connect(&instance, &lexoscope::app::SingleInstance::RequestReceived, &mainWindow,
                     &lexoscope::ui::MainWindow::OnRestoreRequest);
    mainWindow.show();
    QApplication::exec();
    return 0;
}
