#include "app/single_instance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QStringList>

namespace lexoscope::app {

namespace {

constexpr char kMessageName[] = "ZTKRestore";
// A request is one short line; a peer that sends more is not one of ours.
constexpr qint64 kMaxRequestLength = 64;
constexpr int kConnectTimeout = 1000;  // ms

}  // namespace

SingleInstance::SingleInstance(QString folder) : folder_(std::move(folder)) {
    if (folder_.isEmpty()) {
        folder_ = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this,
                    [this, socket] { ReadRequest(socket); });
        }
    });
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::SocketPath() const {
    return folder_ + QStringLiteral("/Lexoscope.socket");
}

QString SingleInstance::LockPath() const {
    return folder_ + QStringLiteral("/Lexoscope.lock");
}

bool SingleInstance::BecomeFirst() {
    if (folder_.isEmpty())
        return true;
    lock_ = std::make_unique<QLockFile>(LockPath());
    // The lock lasts as long as this copy runs, however long; a lock left by
    // a copy that died is recognised by its process id and taken over.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0))
        return true;
    const bool otherCopy = lock_->error() == QLockFile::LockFailedError;
    lock_.reset();
    return !otherCopy;
}

bool SingleInstance::Listen() {
    if (folder_.isEmpty())
        return false;
    // Holding the lock, any socket file left behind is stale.
    QLocalServer::removeServer(SocketPath());
    return server_.listen(SocketPath());
}

bool SingleInstance::SendRequest(int firstParameter, int secondParameter) const {
    QLocalSocket socket;
    socket.connectToServer(SocketPath(), QIODevice::WriteOnly);
    if (!socket.waitForConnected(kConnectTimeout))
        return false;
    const QByteArray request = QByteArray(kMessageName) + ' ' + QByteArray::number(firstParameter) +
                               ' ' + QByteArray::number(secondParameter) + '\n';
    socket.write(request);
    const bool sent = socket.waitForBytesWritten(kConnectTimeout);
    socket.disconnectFromServer();
    return sent;
}

void SingleInstance::ReadRequest(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxRequestLength)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(kMaxRequestLength + 1).trimmed();
    socket->disconnectFromServer();
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3 || parts[0] != kMessageName)
        return;
    bool firstOk = false;
    bool secondOk = false;
    const int first = parts[1].toInt(&firstOk);
    parts[2].toInt(&secondOk);
    if (firstOk && secondOk)
        emit RequestReceived(first);
}

}  // namespace lexoscope::app
