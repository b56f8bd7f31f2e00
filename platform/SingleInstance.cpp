#include "platform/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {
constexpr char kRaise[] = "raise\n";
}

SingleInstance::SingleInstance(const QString& name, const QString& folder) {
  QString dir = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : folder;
  if (dir.isEmpty()) dir = QDir::tempPath();
  QDir().mkpath(dir);
  lockPath_ = QDir(dir).filePath(name + ".lock");
  serverName_ = QDir(dir).filePath(name + ".socket");
}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();
}

bool SingleInstance::TryLock() {
  lock_ = std::make_unique<QLockFile>(lockPath_);
  // Never stale by age: a copy may run for months. A lock whose process is gone is stale anyway.
  lock_->setStaleLockTime(0);
  if (!lock_->tryLock(0)) {
    const QLockFile::LockError error = lock_->error();
    lock_.reset();
    if (error == QLockFile::LockFailedError) return false;
    // No lock can be made there (say, a runtime folder of another user): claiming that another
    // copy runs would keep the program from ever starting, so it runs unguarded.
    qWarning("Single instance: no lock at %s; running without one", qPrintable(lockPath_));
    return true;
  }
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // A socket left by a copy that died would block listening.
  QLocalServer::removeServer(serverName_);
  if (!server_->listen(serverName_)) qWarning("Single instance: %s", qPrintable(server_->errorString()));
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* s = server_->nextPendingConnection()) {
      connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      connect(s, &QLocalSocket::readyRead, this, [this, s] {
        if (s->readAll().contains("raise") && OnRaiseRequested) OnRaiseRequested();
      });
    }
  });
  return true;
}

bool SingleInstance::RaiseRunningCopy(int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(serverName_);
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(kRaise);
  const bool sent = socket.waitForBytesWritten(timeoutMs);
  socket.disconnectFromServer();
  return sent;
}
