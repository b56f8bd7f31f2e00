// Tressik, the RDS bridge: one copy per user, the main window, closing on SIGTERM and SIGINT as
// if the window were closed.
#include <QApplication>

#include <optional>

#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "platform/WindowingStart.h"
#include "rds_bridge/window/Unit1.h"

int main(int argc, char** argv) {
  std::optional<QApplication> app;
  StartWindowing(QStringLiteral("Tressik"), argc, argv, [&] { app.emplace(argc, argv); });
  QApplication::setApplicationName(QStringLiteral("Tressik"));
  QApplication::setApplicationVersion(QStringLiteral(TRESSIK_VERSION));
  // The window may live in the tray; the program ends when the window is closed, not hidden.
  QApplication::setQuitOnLastWindowClosed(false);

  SingleInstance instance(QStringLiteral("Tressik"));
  if (!instance.TryLock()) {
    TForm1::JvAppInstances1Rejected();
    instance.RaiseRunningCopy();
    return 0;
  }

  // Caught from the start: the window's creation already connects to the encoder, and a signal
  // that comes meanwhile must still close it properly once it exists.
  TForm1* window = nullptr;
  CloseOnTerminationSignals([&window] {
    if (window) window->close();
  });
  TForm1 form;
  window = &form;
  instance.OnRaiseRequested = [&form] { form.TrayIcon1DblClick(); };
  form.show();
  return QApplication::exec();
}
