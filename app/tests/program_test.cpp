/*
 * Runs the built program twice with the same temporary settings and runtime folders, and checks
 * that the second process exits with code 0 and leaves the settings file as it was while the first
 * keeps running. The socket and the settings file are the signs that the first copy is ready, so
 * the second starts only after both have appeared.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Starts the real program on the offscreen platform, then a second copy.
class ProgramTest : public QObject {
    Q_OBJECT

  private slots:
    void a_second_start_ends_at_once_and_the_first_goes_on() {
        QTemporaryDir config;
        QTemporaryDir runtime;
        // The XDG rules ask for a runtime folder that only its owner can enter.
        QVERIFY(QFile::setPermissions(runtime.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_CONFIG_HOME", config.path());
        // Both copies must get the same runtime folder, or the second would not find the lock of
        // the first.
        environment.insert("XDG_RUNTIME_DIR", runtime.path());

        // The sample pages lie beside the program, for its first start to list.
        const QDir programFolder = QFileInfo(PROGRAM_PATH).dir();
        QVERIFY(!programFolder.entryList({"*.htm", "*.html"}, QDir::Files).isEmpty());

        QProcess first;
        first.setProcessEnvironment(environment);
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start(PROGRAM_PATH, {});
        QVERIFY(first.waitForStarted());
        const QString store = config.path() + "/Stillbrook/Lexoscope.conf";
        // The socket appears before the main window is built, so the settings need a wait of their
        // own.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(runtime.path() + "/Lexoscope.socket"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(ReadFile(store).contains("\"Language\"=dword:00000001"), 20000);
        const QByteArray settings = ReadFile(store);
        QVERIFY(settings.contains("\"DisplayName\"=\"Lexoscope\""));
        QVERIFY(settings.contains("\"Version\"=\"1.0\""));

        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(PROGRAM_PATH, {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(ReadFile(store), settings);  // the second copy touched no setting

        // waitForFinished returns false on a timeout, so half a second without an exit is the
        // success here.
        QVERIFY(!first.waitForFinished(500));
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
    }

  private:
    // A missing or unreadable file gives an empty array, which lets the polling above try again
    // until the text is there.
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }
};

QTEST_GUILESS_MAIN(ProgramTest)
#include "program_test.moc"
