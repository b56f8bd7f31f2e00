#pragma once
// Small helpers shared by the test programs.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtMessageHandler>
#include <functional>

class QProcess;

namespace testsupport {

// Runs the event loop until `done()` or `ms` milliseconds; returns done().
bool WaitUntil(const std::function<bool()>& done, int ms = 5000);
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

 private:
  quint32 now_;
  quint32 step_;
};

// The program `process` starts is bound by file permissions even when the tests run as root: its
// capabilities to override them are dropped before it starts.
void BindPermissions(QProcess& process);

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
