#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

namespace lexoscope::app {

// One running copy per user. The first copy holds a lock file in the user's
// runtime folder and listens on a local socket beside it; a later copy finds
// the lock taken, sends the restore request over the socket and ends.
//
// The request is the line "ZTKRestore <first> <second>"
// (single_instance_request.h). Anything else that arrives on the socket is
// ignored.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // At most this many connections are open at once; a new one closes the
    // oldest, so that idle peers can neither fill the server nor lock out
    // a real request.
    static constexpr int kMaxConnections = 16;

    // folder: where the lock and the socket live; by default the user's
    // runtime folder, which only that user can reach. A connection that
    // sends no request within idleTimeout is closed.
    explicit SingleInstance(QString folder = QString(),
                            std::chrono::milliseconds idleTimeout = std::chrono::seconds(5));
    ~SingleInstance() override;

    // Takes the lock unless another copy holds it, as one atomic step.
    // Returns false only when another copy runs; when the lock cannot be
    // used for any other reason this copy counts as the first. A lock whose
    // owner cannot be read (empty, garbage, a folder) is stale and taken over.
    bool BecomeFirst();

    // The first copy: accepts requests. Returns false when the socket cannot
    // be set up; the copy then simply runs without it.
    bool Listen();

    // A later copy: sends the request, its second parameter 0, to the running
    // copy without waiting for an answer. Nothing happens when that copy
    // cannot be reached.
    bool SendRequest(int firstParameter) const;

    QString SocketPath() const;
    int OpenConnections() const { return static_cast<int>(connections_.size()); }
    QString LockPath() const;

  signals:
    // A restore request arrived with this first parameter.
    void RequestReceived(int firstParameter);

  private:
    void Accept(class QLocalSocket* socket);
    void ReadRequest(class QLocalSocket* socket);

    QString folder_;
    std::chrono::milliseconds idleTimeout_;
    QList<class QLocalSocket*> connections_;  // oldest first
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};

}  // namespace lexoscope::app
