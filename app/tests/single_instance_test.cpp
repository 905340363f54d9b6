#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "app/single_instance.h"

using lexoscope::app::SingleInstance;

namespace {

// The next line the peer prints, or "" when none comes in time.
QByteArray NextLine(QProcess& peer) {
    QElapsedTimer timer;
    timer.start();
    while (!peer.canReadLine() && timer.elapsed() < 10000)
        peer.waitForReadyRead(100);
    return peer.readLine().trimmed();
}

void SendRaw(const QString& socketPath, const QByteArray& bytes) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    QVERIFY(socket.waitForConnected(3000));
    socket.write(bytes);
    QVERIFY(socket.waitForBytesWritten(3000));
    socket.disconnectFromServer();
}

}  // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

  private slots:
    void a_second_process_reaches_the_first() {
        QTemporaryDir folder;
        QProcess peer;
        peer.start(PEER_PATH, {folder.path()});
        QVERIFY(peer.waitForStarted());
        QCOMPARE(NextLine(peer), QByteArray("first"));

        QProcess second;
        second.start(PEER_PATH, {folder.path()});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardOutput().trimmed(), QByteArray("second"));

        SingleInstance third(folder.path());
        QVERIFY(!third.BecomeFirst());
        QVERIFY(third.SendRequest(1026));
        QCOMPARE(NextLine(peer), QByteArray("request 1026"));

        // Only a well-formed request counts; the next one shows nothing came before it.
        SendRaw(third.SocketPath(), "hello\n");
        SendRaw(third.SocketPath(), "ZTKRestore 1026\n");
        SendRaw(third.SocketPath(), "ZTKRestore x 0\n");
        SendRaw(third.SocketPath(), "OtherMessage 1026 0\n");
        SendRaw(third.SocketPath(), QByteArray(100000, 'z'));
        QVERIFY(third.SendRequest(1025, 7));
        QCOMPARE(NextLine(peer), QByteArray("request 1025"));

        // A copy that died leaves its lock behind; the next copy takes over.
        peer.kill();
        QVERIFY(peer.waitForFinished());
        SingleInstance next(folder.path());
        QVERIFY(next.BecomeFirst());
        QVERIFY(next.Listen());
        SingleInstance later(folder.path());
        QVERIFY(!later.BecomeFirst());
    }

    void only_the_user_can_reach_the_socket() {
        QTemporaryDir folder;
        SingleInstance first(folder.path());
        QVERIFY(first.BecomeFirst());
        QVERIFY(first.Listen());
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFile::permissions(first.SocketPath()) & others, QFile::Permissions());
    }

    void a_copy_that_cannot_use_the_lock_runs_as_the_first() {
        QTemporaryDir folder;
        QFile blocker(folder.path() + "/not-a-folder");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        SingleInstance instance(blocker.fileName());
        QVERIFY(instance.BecomeFirst());
        QVERIFY(!instance.Listen());
        QVERIFY(!instance.SendRequest(1026));
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
