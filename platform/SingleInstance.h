#pragma once
// One running copy per user: a lock file in the per-user runtime folder marks the running copy,
// and a local socket beside it lets a second start ask that copy to come to the front. A lock left
// by a copy that died is taken over.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // `name` names the lock and the socket; `folder` (default: the per-user runtime folder) holds them.
  explicit SingleInstance(const QString& name, const QString& folder = {});
  ~SingleInstance() override;

  // Takes the lock and starts listening. False only when another copy holds it; where no lock
  // can be made at all, true without one (and a warning).
  bool TryLock();
  // Asks the copy that holds the lock to come forward; false when it could not be reached.
  bool RaiseRunningCopy(int timeoutMs = 1000);

  // Called in the running copy when a second start asks it to come forward.
  std::function<void()> OnRaiseRequested;

 private:
  QString lockPath_;
  QString serverName_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
};
