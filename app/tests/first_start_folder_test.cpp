/*
 * Checks both outcomes of FirstStartFolder in temporary directories: the sample folder when it
 * exists, otherwise the program's own folder.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "app/first_start_folder.h"

using lexoscope::app::FirstStartFolder;

class FirstStartFolderTest : public QObject {
    Q_OBJECT

  private slots:
    void an_installed_program_lists_the_installed_sample_pages() {
        QTemporaryDir prefix;
        QVERIFY(QDir(prefix.path()).mkpath("bin"));
        QVERIFY(QDir(prefix.path()).mkpath("share/lexoscope/examples"));
        // The expected path holds no "bin/..", so this also fails when the joined path comes back
        // without being cleaned.
        QCOMPARE(FirstStartFolder(prefix.path() + "/bin", "../share/lexoscope/examples"),
                 prefix.path() + "/share/lexoscope/examples");
    }

    void a_program_without_them_lists_its_own_folder() {
        QTemporaryDir build;
        QVERIFY(QDir(build.path()).mkpath("app"));
        QCOMPARE(FirstStartFolder(build.path() + "/app", "../share/lexoscope/examples"),
                 build.path() + "/app");
        // A file of that name is no folder to list.
        QVERIFY(QDir(build.path()).mkpath("share/lexoscope"));
        // The path now exists, but as a file: a bare existence test would return it, while isDir()
        // still leads to the fallback.
        QFile file(build.path() + "/share/lexoscope/examples");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(FirstStartFolder(build.path() + "/app", "../share/lexoscope/examples"),
                 build.path() + "/app");
    }
};

QTEST_GUILESS_MAIN(FirstStartFolderTest)
#include "first_start_folder_test.moc"
