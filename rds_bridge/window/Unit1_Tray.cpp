// The tray icon, its menu, and the window's minimise and restore.
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

#include "platform/WinColor.h"
#include "rds_bridge/window/Unit1.h"

namespace {

// Three images: a lit and a dim transmitter for the blink while connected, a red one while down.
QIcon TrayImageIcon(int index) {
  static constexpr quint32 kColours[] = {0x00C000, 0x006000, 0x0000E0};
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor colour = ColorFromWin(kColours[index]);
  p.setPen(QPen(colour, 3));
  p.drawLine(16, 12, 16, 30);
  p.drawLine(9, 30, 23, 30);
  p.setBrush(colour);
  p.drawEllipse(QPointF(16, 9), 4, 4);
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(5, -2, 22, 22), 30 * 16, 120 * 16);
  return QIcon(pixmap);
}

}  // namespace

void TForm1::CreateTray() {
  for (int i = 0; i < static_cast<int>(trayImages_.size()); ++i) trayImages_[i] = TrayImageIcon(i);
  TrayIcon1 = new QSystemTrayIcon(this);
  TrayIcon1->setObjectName("TrayIcon1");
  TrayIcon1->setContextMenu(mnuTrayIcon);
  SetTrayImage(2);
  connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::DoubleClick) TrayIcon1DblClick();
  });
  if (QSystemTrayIcon::isSystemTrayAvailable()) TrayIcon1->show();
  setWindowIcon(trayImages_[0]);
}

void TForm1::SetTrayImage(int index) {
  if (index == trayImage_ && !TrayIcon1->icon().isNull()) return;
  trayImage_ = index;
  TrayIcon1->setIcon(trayImages_[index]);
}

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isMinimized()) ApplicationEvents1Minimize();
}

void TForm1::ApplicationEvents1Minimize() {
  // Hiding makes sense only where a tray icon can bring the window back.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  hide();
  setWindowState(windowState() | Qt::WindowMinimized);
  TrayIcon1->show();
}

void TForm1::TrayIcon1DblClick() {
  show();
  setWindowState(windowState() & ~Qt::WindowMinimized);
  raise();
  activateWindow();
}

void TForm1::Show1Click() {
  TrayIcon1DblClick();
}

void TForm1::Exit1Click() {
  close();
}
