#pragma once
// Small helpers shared by the test programs.
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtMessageHandler>
#include <functional>
#include <memory>

class QProcess;

namespace testsupport {

// Runs the event loop until `done()`; returns done(). The wait ends with the event it waits for;
// its bound only ends a test whose event never comes (a fault) with a failure instead of
// stalling the run, and is generous so that a busy machine never reaches it. A shorter `ms` is
// for waits whose event must not come (the wait then passes on a slow machine too).
inline constexpr int kEventBoundMs = 60000;
bool WaitUntil(const std::function<bool()>& done, int ms = kEventBoundMs);
// Runs the event loop for `ms` milliseconds.
void Spin(int ms);
// Reads a whole file (empty when missing).
QByteArray ReadFile(const QString& path);
bool WriteFile(const QString& path, const QByteArray& bytes);

// The tick count that the waits measure (platform/TickSource.h), moved by the test alone: it starts
// at `start`, and every look at it is `step` ms later than the one before, so a wait lasts a known
// number of its passes however slow the machine is. The real count returns with its destruction.
class HandTicks {
 public:
  explicit HandTicks(quint32 start = 0, quint32 step = 25);
  ~HandTicks();
  HandTicks(const HandTicks&) = delete;
  HandTicks& operator=(const HandTicks&) = delete;
  // The count of the next look, without moving it.
  quint32 Now() const { return now_; }
  // While held, looks leave the count where it is: a wait lasts until the test moves it on.
  void Hold(bool held) { held_ = held; }
  void Move(quint32 ms) { now_ += ms; }

 private:
  quint32 now_;
  quint32 step_;
  bool held_ = false;
};

// The program `process` starts is bound by file permissions even when the tests run as root: its
// capabilities to override them are dropped before it starts.
void BindPermissions(QProcess& process);

// A full disk without root: no file may grow past `bytes` (RLIMIT_FSIZE), and SIGXFSZ is ignored,
// so a write beyond fails with EFBIG ("File too large") as one to a full disk fails with ENOSPC.
// For the program `process` starts:
void LimitFileSize(QProcess& process, qint64 bytes);
// For `write`, run in a child process (fork) whose text comes back here; a child that does not end
// normally gives a text that says so.
QString WithFileSizeLimit(qint64 bytes, const std::function<QString()>& write);

// The tick count that the waits measure, running as the real one until the test skips it on. A
// test whose peer leaves a request unanswered skips the program's wait for that answer, so the
// wait ends by that event and not by the clock; an answer that does come is waited for as long
// as the program's wait, however busy the machine is. The real count returns with its destruction.
class SkippingTicks {
 public:
  SkippingTicks();
  // As above, and each look at the count while `quiet()` holds moves it on by `stepMs` as well: a
  // program's pauses, and its waits for what will not come, then pass in a few looks while nothing
  // is on its way to it.
  SkippingTicks(std::function<bool()> quiet, quint32 stepMs);
  ~SkippingTicks();
  SkippingTicks(const SkippingTicks&) = delete;
  SkippingTicks& operator=(const SkippingTicks&) = delete;
  // Moves the count on by `ms` at once.
  void Skip(quint32 ms) { skipped_ += ms; }

 private:
  QElapsedTimer real_;
  quint32 skipped_ = 0;
  std::function<bool()> quiet_;
  quint32 stepMs_ = 0;
};

// Counts the bytes that a connection object's sockets and serial port (its QIODevice children
// at construction) hand to the system, so that a test can wait until its peer has them all.
class WrittenBytes {
 public:
  explicit WrittenBytes(const QObject& connection);
  qint64 Count() const { return *count_; }

 private:
  std::shared_ptr<qint64> count_ = std::make_shared<qint64>(0);
};

// While it lives, the warnings the program writes (qWarning) are collected here, not printed.
class WarningCapture {
 public:
  WarningCapture();
  ~WarningCapture();
  WarningCapture(const WarningCapture&) = delete;
  WarningCapture& operator=(const WarningCapture&) = delete;
  const QStringList& Lines() const { return lines_; }

 private:
  QStringList lines_;
  QtMessageHandler previous_;
};

}  // namespace testsupport
