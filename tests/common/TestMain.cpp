// Test programs run with a real application object (no display needed), so sockets, timers and
// windows behave as in the programs. Offscreen, they run on the test screens (TestScreens.h).
#include <gtest/gtest.h>
#include <QApplication>

#include "tests/common/TestScreens.h"

int main(int argc, char** argv) {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen") qputenv("QT_QPA_PLATFORM", testscreens::Platform());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
