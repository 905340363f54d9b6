/*
 * Tests SingleInstance between real processes and between objects of this one process, and the
 * request parser by itself. The tests that take a lock do so in a temporary folder, apart from any
 * copy the user runs. Where both ends live in this process, the server accepts and reads only
 * while the event loop turns, which the signal spies' wait() and the QTRY macros see to.
 */
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

#include "app/single_instance.h"
#include "app/single_instance_request.h"

using lexoscope::app::SingleInstance;

namespace {

// The next line the peer prints, or "" when none comes in time.
QByteArray NextLine(QProcess& peer) {
    // One wait may bring only part of a line, so the loop asks for a whole one, and gives up after
    // about ten seconds.
    QElapsedTimer timer;
    timer.start();
    while (!peer.canReadLine() && timer.elapsed() < 10000)
        peer.waitForReadyRead(100);
    return peer.readLine().trimmed();
}

// A failed QVERIFY here is recorded but returns only from this helper; the calling test goes on.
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
        // The peer prints this after Listen(), so from here on the socket can be reached.
        QCOMPARE(NextLine(peer), QByteArray("first"));

        QProcess second;
        second.start(PEER_PATH, {folder.path()});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardOutput().trimmed(), QByteArray("second"));

        // An object in this process plays the later copy: it is refused the lock, yet it knows the
        // socket path from the folder alone and can send.
        SingleInstance third(folder.path());
        QVERIFY(!third.BecomeFirst());
        QVERIFY(third.SendRequest(1026));
        QCOMPARE(NextLine(peer), QByteArray("request 1026"));

        // Only a well-formed request counts; the next one shows nothing came before it.
        SendRaw(third.SocketPath(), "hello\n");
        // The second parameter is missing, so the line has two parts instead of three.
        SendRaw(third.SocketPath(), "ZTKRestore 1026\n");
        SendRaw(third.SocketPath(), "ZTKRestore x 0\n");
        SendRaw(third.SocketPath(), "OtherMessage 1026 0\n");
        // With no line end and far more than kMaxRequestLength bytes, this makes the peer abort
        // the connection instead of waiting for the rest.
        SendRaw(third.SocketPath(), QByteArray(100000, 'z'));
        // The second parameter is not read.
        SendRaw(third.SocketPath(), "ZTKRestore 1025 7\n");
        QCOMPARE(NextLine(peer), QByteArray("request 1025"));

        // A copy that died leaves its lock behind; the next copy takes over.
        peer.kill();
        // The lock counts as stale only once its process id is gone, so the wait must come before
        // BecomeFirst().
        QVERIFY(peer.waitForFinished());
        SingleInstance next(folder.path());
        QVERIFY(next.BecomeFirst());
        QVERIFY(next.Listen());
        // BecomeFirst() can return true without holding a lock; the refusal of another copy shows
        // that the lock was really taken.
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
        // The mask leaves out the owner's bits, so the test demands only that group and others
        // have none.
        QCOMPARE(QFile::permissions(first.SocketPath()) & others, QFile::Permissions());
    }

    // Each of these kept every later start from showing a window.
    void a_lock_without_a_readable_owner_is_taken_over_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("folder");
        // The two files take the removeStaleLockFile() branch of BecomeFirst() and the folder
        // takes the rmdir() branch; content is unused for the folder.
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("garbage") << QByteArray("\x01\xff no pid here\n") << false;
        QTest::newRow("empty folder") << QByteArray() << true;
    }

    void a_lock_without_a_readable_owner_is_taken_over() {
        QFETCH(QByteArray, content);
        QFETCH(bool, folder);
        QTemporaryDir runtime;
        SingleInstance first(runtime.path());
        if (folder) {
            QVERIFY(QDir().mkdir(first.LockPath()));
        } else {
            // The file object ends with this block, which closes it and writes the content out
            // before BecomeFirst() looks at it.
            QFile lock(first.LockPath());
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write(content);
        }
        QVERIFY(first.BecomeFirst());
        QVERIFY(first.Listen());
        SingleInstance second(runtime.path());
        QVERIFY(!second.BecomeFirst());
        QSignalSpy requests(&first, &SingleInstance::RequestReceived);
        // This returns once the bytes are written; the first copy handles them during the wait
        // below, so the spy has to exist already.
        QVERIFY(second.SendRequest(7));
        QVERIFY(requests.wait(5000));
        QCOMPARE(requests.first().first().toInt(), 7);
    }

    void an_idle_connection_is_dropped() {
        QTemporaryDir runtime;
        SingleInstance first(runtime.path(), std::chrono::milliseconds(50));
        QVERIFY(first.BecomeFirst());
        QVERIFY(first.Listen());
        QLocalSocket idle;
        idle.connectToServer(first.SocketPath());
        QVERIFY(idle.waitForConnected(3000));
        // The server's timer starts when it accepts the connection, which needs the event loop, so
        // the spy is in place before the close can happen.
        QSignalSpy closed(&idle, &QLocalSocket::disconnected);
        QVERIFY(closed.wait(5000));
        QTRY_COMPARE_WITH_TIMEOUT(first.OpenConnections(), 0, 5000);
    }

    void idle_connections_cannot_fill_the_server() {
        QTemporaryDir runtime;
        // No idle timeout within the test: only the cap can help.
        SingleInstance first(runtime.path(), std::chrono::hours(1));
        QVERIFY(first.BecomeFirst());
        QVERIFY(first.Listen());
        // With a cap of 16 this opens 26 connections, so the ten oldest have to go.
        constexpr int kIdle = SingleInstance::kMaxConnections + 10;
        // Sockets can be neither copied nor moved, so the vector holds pointers to them.
        std::vector<std::unique_ptr<QLocalSocket>> idle;
        for (int i = 0; i < kIdle; ++i) {
            idle.push_back(std::make_unique<QLocalSocket>());
            idle.back()->connectToServer(first.SocketPath());
            QVERIFY(idle.back()->waitForConnected(3000));
        }
        QTRY_COMPARE_WITH_TIMEOUT(first.OpenConnections(), SingleInstance::kMaxConnections, 5000);
        // The oldest were closed to make room.
        QTRY_COMPARE_WITH_TIMEOUT(idle.front()->state(), QLocalSocket::UnconnectedState, 5000);
        QCOMPARE(idle.back()->state(), QLocalSocket::ConnectedState);

        SingleInstance second(runtime.path());
        QSignalSpy requests(&first, &SingleInstance::RequestReceived);
        // Sending needs no BecomeFirst() before it. The server is full, so this connection pushes
        // out one more idle peer.
        QVERIFY(second.SendRequest(9));
        QVERIFY(requests.wait(5000));
        QCOMPARE(requests.first().first().toInt(), 9);
        QVERIFY(first.OpenConnections() <= SingleInstance::kMaxConnections);
    }

    void requests_are_recognised_only_in_their_own_form_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("first");  // -1: not a request
        QTest::newRow("request") << QByteArray("ZTKRestore 1026 0\n") << 1026;
        QTest::newRow("blanks around") << QByteArray("  ZTKRestore -5 7 \r\n") << -5;
        // Only two parts, as the second parameter is missing.
        QTest::newRow("two parameters needed") << QByteArray("ZTKRestore 1026") << -1;
        QTest::newRow("number") << QByteArray("ZTKRestore x 0") << -1;
        // 9999999999 does not fit an int, so from_chars reports an error instead of a cut-off
        // value.
        QTest::newRow("past the integers") << QByteArray("ZTKRestore 9999999999 0") << -1;
        // The empty text between the two spaces counts as a part, which makes four.
        QTest::newRow("double space") << QByteArray("ZTKRestore  1 0") << -1;
        QTest::newRow("other name") << QByteArray("OtherMessage 1 0") << -1;
        QTest::newRow("four parts") << QByteArray("ZTKRestore 1 0 0") << -1;
    }

    void requests_are_recognised_only_in_their_own_form() {
        QFETCH(QByteArray, line);
        QFETCH(int, first);
        const std::optional<int> parsed =
            lexoscope::app::ParseRestoreRequest(std::string_view(line.constData(), line.size()));
        // A refused line becomes -1 here, so a row for a valid request must not use -1 as its
        // first parameter.
        QCOMPARE(parsed.value_or(-1), first);
    }

    void a_copy_that_cannot_use_the_lock_runs_as_the_first() {
        QTemporaryDir folder;
        // No file can be created below a plain file, so the lock fails with an error other than
        // LockFailedError, and BecomeFirst() does not take that for another copy.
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
