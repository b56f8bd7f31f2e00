// Vonabel, the processor console. Reads no command-line arguments.
#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "console/Unit1.h"

int main(int argc, char** argv) {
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
