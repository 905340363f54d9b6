#include "app/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>

#include "app/single_instance_request.h"

namespace lexoscope::app {

namespace {

constexpr int kConnectTimeout = 1000;  // ms

}  // namespace

SingleInstance::SingleInstance(QString folder, std::chrono::milliseconds idleTimeout)
    : folder_(std::move(folder)), idleTimeout_(idleTimeout) {
    if (folder_.isEmpty()) {
        folder_ = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection())
            Accept(socket);
    });
}

void SingleInstance::Accept(QLocalSocket* socket) {
    if (connections_.size() >= kMaxConnections)
        connections_.takeFirst()->abort();
    connections_.append(socket);
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
        connections_.removeOne(socket);
        socket->deleteLater();
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
    // A peer gets a few seconds for its one line, then the connection goes.
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, socket, &QLocalSocket::abort);
    idle->start(idleTimeout_);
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
    qint64 owner = 0;
    QString host;
    QString application;
    if (lock_->error() == QLockFile::LockFailedError &&
        !lock_->getLockInfo(&owner, &host, &application)) {
        // No readable owner: not a lock this program holds. An empty folder
        // of that name goes too; with anything inside, the lock cannot be used.
        if (QFileInfo(LockPath()).isDir())
            QDir().rmdir(LockPath());
        else
            lock_->removeStaleLockFile();
        if (lock_->tryLock(0))
            return true;
        lock_.reset();
        return true;
    }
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

bool SingleInstance::SendRequest(int firstParameter) const {
    QLocalSocket socket;
    socket.connectToServer(SocketPath(), QIODevice::WriteOnly);
    if (!socket.waitForConnected(kConnectTimeout))
        return false;
    socket.write(QByteArray::fromStdString(FormatRestoreRequest(firstParameter, 0)));
    const bool sent = socket.waitForBytesWritten(kConnectTimeout);
    socket.disconnectFromServer();
    return sent;
}

void SingleInstance::ReadRequest(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > static_cast<qint64>(kMaxRequestLength))
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(static_cast<qint64>(kMaxRequestLength) + 1);
    socket->disconnectFromServer();
    if (const std::optional<int> first =
            ParseRestoreRequest(std::string_view(line.constData(), line.size())))
        emit RequestReceived(*first);
}

}  // namespace lexoscope::app
