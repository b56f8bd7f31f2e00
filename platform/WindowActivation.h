#pragma once
// The activation of a program's main window as the Windows desktop library meant it: besides the
// window's first showing, only the focus passing to it from another of the program's own plain,
// non-modal windows. The focus coming back from one of the program's dialogs or message boxes,
// from a popup, or from another program is no activation.
#include <QObject>
#include <QPointer>

class QWindow;

class WindowActivation : public QObject {
 public:
  // Starts following the program's focus window.
  explicit WindowActivation(QObject* parent = nullptr);

  // For a WindowActivate event of `window`: whether the focus came from another of the program's
  // own plain, non-modal windows.
  bool CameFromOwnNonModalWindow(const QWindow* window) const;

 private:
  QPointer<QWindow> previous_;
  QPointer<QWindow> current_;
};
