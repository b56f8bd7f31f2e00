// Vonabel, the processor console. Reads no command-line arguments of its own (Qt's act). Closes on
// SIGTERM and SIGINT as if its window were closed.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "console/XcbRepaints.h"
#include "console/window/Unit1.h"
#include "platform/TerminationSignals.h"
#include "platform/WindowingStart.h"

int main(int argc, char** argv) {
  PreferRepaintsWithoutXSharedMemory();
  std::optional<QApplication> app;
  StartWindowing(QStringLiteral("Vonabel"), argc, argv, [&] { app.emplace(argc, argv); });
  QApplication::setApplicationName(QStringLiteral("Vonabel"));
  QApplication::setApplicationVersion(QStringLiteral(VONABEL_VERSION));
  // The close ends the process at once, wherever it was called from (also inside a wait).
  TForm1::Halt = [](int exitCode) {
    std::fflush(nullptr);
    std::_Exit(exitCode);
  };
  // Caught from the start: a signal that comes while the window is made closes it once it exists.
  TForm1* window = nullptr;
  CloseOnTerminationSignals([&window] {
    if (window) window->close();
  });
  TForm1 form;
  window = &form;
  form.show();
  return QApplication::exec();
}
