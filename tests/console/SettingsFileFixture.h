#pragma once
// Tests of the console's settings files: a temporary folder for the files a test writes, and the
// hand-written files in fixtures/ that saves are compared with byte for byte.
#include <gtest/gtest.h>
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "tests/common/TestSupport.h"

inline QString FixturePath(const char* name) {
  return QStringLiteral(CONSOLE_FIXTURES_DIR "/") + QLatin1String(name);
}

class SettingsFileFixture : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return dir_.filePath(QLatin1String(name)); }
  // Writes `text` as the file `name` of the folder; its path.
  QString WriteText(const char* name, const QByteArray& text) const {
    const QString path = Path(name);
    EXPECT_TRUE(testsupport::WriteFile(path, text));
    return path;
  }

  QTemporaryDir dir_;
};
