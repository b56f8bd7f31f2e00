// Test programs run with a real application object (no display needed), so sockets, timers and
// windows behave as in the programs. Offscreen, they run on the test screens (TestScreens.h).
// A program that tests a core links no Qt Widgets and gets the application object without them.
#include <gtest/gtest.h>

#ifdef QT_WIDGETS_LIB
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

#include "tests/common/TestScreens.h"

int main(int argc, char** argv) {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen") qputenv("QT_QPA_PLATFORM", testscreens::Platform());
  TestApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
