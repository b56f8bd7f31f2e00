// Vonabel, the processor console. Reads no command-line arguments.
#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "console/Unit1.h"
#include "platform/Headless.h"

int main(int argc, char** argv) {
  if (const QString line = NoDisplayLine(QStringLiteral("Vonabel")); !line.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(line));
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vonabel"));
  QApplication::setApplicationVersion(QStringLiteral(VONABEL_VERSION));
  // The close ends the process at once, wherever it was called from (also inside a wait).
  TForm1::Halt = [](int exitCode) {
    std::fflush(nullptr);
    std::_Exit(exitCode);
  };
  TForm1 form;
  form.show();
  return QApplication::exec();
}
