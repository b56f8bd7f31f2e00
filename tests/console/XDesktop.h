#pragma once
// A desktop of its own for a test: an X server (Xvfb) on a free display, its screen divided into
// monitors where asked, and a window manager (openbox) that frames windows and keeps panels'
// room free, as on an operator's desktop. The test talks to it as a pager or a panel does
// (EWMH), and waits for what it looks at on X's events.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>

#include "tests/common/TestSupport.h"

struct xcb_connection_t;

class XDesktop {
 public:
  using Window = std::uint32_t;

  // The programs that a desktop needs and that are not installed (none: it can start).
  static QStringList MissingPrograms();

  XDesktop() = default;
  ~XDesktop();
  XDesktop(const XDesktop&) = delete;
  XDesktop& operator=(const XDesktop&) = delete;

  // An X screen of `size`, divided into `monitors` where given (the first is the primary one),
  // with the window manager running. False, with Error(), where it could not be started.
  bool Start(QSize size, const QList<QRect>& monitors = {});
  const QString& Error() const { return error_; }
  // DISPLAY for the programs shown on it.
  const QString& Display() const { return display_; }

  // The window of process `pid` once the window manager shows it framed; 0 where none comes.
  Window WaitForWindow(qint64 pid);
  // Where the window manager shows the window's frame (its client area and the frame's extents).
  QRect Frame(Window window);
  QRect Client(Window window);
  // The frame's top left corner put at `to`, as a pager or a drag moves a window.
  void MoveFrame(Window window, QPoint to);
  // The window's close box.
  void Close(Window window);
  // The free area that the window manager says (_NET_WORKAREA).
  QRect WorkArea();
  // A panel along the bottom edge of the screen taking `height` pixels from the free area; shown
  // the first time, grown or shrunk after.
  void SetBottomPanel(int height);

  // Runs until `done()`, which is asked again after each X event; false once `ms` have passed.
  bool WaitFor(const std::function<bool()>& done, int ms = testsupport::kEventBoundMs);
  // Returns once the program of `window` has handled what it was sent before, with what that made
  // it do next, and the window manager has handled what the program asked of it since: what the
  // test sees then stays. False where either never answers.
  bool Settle(Window window);

 private:
  std::uint32_t Atom(const char* name);
  QList<std::uint32_t> Cardinals(Window window, const char* property, std::uint32_t type);
  // A message about `window` to the window manager, as EWMH has them sent.
  void SendToRoot(Window window, const char* message, const QList<std::uint32_t>& data);
  void Send(Window to, std::uint32_t mask, Window window, const char* type, const QList<std::uint32_t>& data);
  // Asks the program of `window` whether it is alive, as the window manager does, and waits for
  // its answer, which it gives in the order of what it handles.
  bool Ping(Window window);

  QTemporaryDir home_;
  QProcess server_;
  QProcess manager_;
  QString display_;
  QString error_;
  xcb_connection_t* x_ = nullptr;
  Window root_ = 0;
  QSize size_;
  Window panel_ = 0;
  // An unmapped window of the test's own, whose frame extents the window manager is asked for.
  Window probe_ = 0;
  std::uint32_t pings_ = 0;
  std::uint32_t answered_ = 0;
  QHash<QByteArray, std::uint32_t> atoms_;
};
