#pragma once
// Small helpers shared by the test programs.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtMessageHandler>
#include <functional>

namespace testsupport {

// Runs the event loop until `done()` or `ms` milliseconds; returns done().
bool WaitUntil(const std::function<bool()>& done, int ms = 5000);
// Runs the event loop for `ms` milliseconds.
void Spin(int ms);
// Reads a whole file (empty when missing).
QByteArray ReadFile(const QString& path);
bool WriteFile(const QString& path, const QByteArray& bytes);

// Runs a program with no display set (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM removed) and
// returns what it wrote to its standard error; `exitCode` is -1 when it did not end by itself.
QByteArray RunWithoutDisplay(const QString& program, int& exitCode);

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
