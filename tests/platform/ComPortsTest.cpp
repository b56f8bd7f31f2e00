/*
 * Checks how a COM port number becomes a device path: a fixed table maps 1–100, 101–200 and
 * 201–255 onto ttyS, ttyUSB and ttyACM, while links named COMn override it. Those links are looked
 * up first in the folder COMPORTS_DIR names, then in the settings folder's "comports" subfolder.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/ComPorts.h"
#include "platform/WinColor.h"

TEST(ComPorts, FixedTable) {
  // Clearing COMPORTS_DIR keeps a folder set in the test's own environment from overriding the
  // table.
  qunsetenv("COMPORTS_DIR");
  const struct {
    int n;
    const char* device;
  } cases[] = {
      {1, "/dev/ttyS0"},
      {100, "/dev/ttyS99"},
      {101, "/dev/ttyUSB0"},
      {200, "/dev/ttyUSB99"},
      {201, "/dev/ttyACM0"},
      {255, "/dev/ttyACM54"},
      {0, ""},
      {256, ""},
  };
  // Each range counts from zero on its own device: 100 gives ttyS99 (100 − 1) and 101 gives
  // ttyUSB0 (101 − 101). Numbers outside 1–255 give an empty path.
  for (const auto& c : cases) EXPECT_EQ(comports::DevicePath(c.n, {}), QString(c.device)) << c.n;
}

TEST(ComPorts, LinksInTheComportsFolderComeFirst) {
  QTemporaryDir settings, env;
  QDir(settings.path()).mkdir("comports");
  ASSERT_TRUE(QFile::link("/dev/null", settings.filePath("comports/COM5")));
  ASSERT_TRUE(QFile::link("/dev/zero", settings.filePath("comports/COM6")));
  ASSERT_TRUE(QFile::link("/dev/tty", env.filePath("COM6")));

  qunsetenv("COMPORTS_DIR");
  EXPECT_EQ(comports::DevicePath(5, settings.path()), "/dev/null");
  EXPECT_EQ(comports::DevicePath(6, settings.path()), "/dev/zero");
  EXPECT_EQ(comports::DevicePath(7, settings.path()), "/dev/ttyS6");
  ASSERT_TRUE(QFile::link("/dev/ttyUSB-gone", settings.filePath("comports/COM8")));
  // The link's target is returned even though nothing exists there.
  EXPECT_EQ(comports::DevicePath(8, settings.path()), "/dev/ttyUSB-gone")
      << "a dangling link keeps its device";

  // COM6 now resolves through the environment's folder, and COM5, which that folder lacks, still
  // falls back to the settings folder.
  qputenv("COMPORTS_DIR", env.path().toLocal8Bit());
  EXPECT_EQ(comports::DevicePath(6, settings.path()), "/dev/tty");
  EXPECT_EQ(comports::DevicePath(5, settings.path()), "/dev/null");
  qunsetenv("COMPORTS_DIR");
}

TEST(WinColor, ConvertsBothWays) {
  // The Windows value is read as 0xBBGGRR, so 0xFF962D gives red 0x2D, green 0x96 and blue 0xFF,
  // and 0xEC35 has a zero blue byte.
  EXPECT_EQ(ColorFromWin(0xFF962D), QColor(0x2D, 0x96, 0xFF));
  EXPECT_EQ(ColorFromWin(0xEC35), QColor(0x35, 0xEC, 0x00));
  EXPECT_EQ(WinFromColor(QColor(0x2D, 0x96, 0xFF)), 0xFF962Du);
}
