// Log stamps, cleaned log text and the day log files.
#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include "rds_bridge/core/BridgeClock.h"
#include "rds_bridge/core/BridgeLog.h"
#include "tests/common/TestSupport.h"

namespace {

// Points the bridge clock at now_, so each test sets the time, and places every day log under a
// temporary directory with the prefix "log_".
class BridgeLogFiles : public ::testing::Test {
 protected:
  void SetNow(const QDateTime& t) {
    now_ = t;
    // The lambda reads now_ through this, so a later SetNow changes the returned time; TearDown
    // clears the source before the fixture goes away.
    bridgeclock::SetClockSource([this] { return now_; });
  }
  void TearDown() override { bridgeclock::SetClockSource({}); }
  QString Prefix() const { return dir_.filePath("log_"); }

  QTemporaryDir dir_;
  QDateTime now_;
};

// 5 March 2026 at 07:08:09 becomes "05/03/26 07:08:09", each field zero-padded.
TEST_F(BridgeLogFiles, StampIsDayMonthTwoDigitYearAndTime) {
  SetNow(QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9)));
  EXPECT_EQ(LogTimestamp(), "05/03/26 07:08:09");
}

TEST_F(BridgeLogFiles, LinesAcrossMidnightGoToTwoFiles) {
  SetNow(QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59)));
  // Each line is written as the clock time "HH:mm:ss: " plus the text plus CRLF; an empty return
  // means the line was written.
  EXPECT_EQ(AppendDayLog(Prefix(), LogTimestamp() + " RT+:A B"), QString());
  EXPECT_EQ(AppendDayLog(Prefix(), QStringLiteral("caf\u00e9")), QString());
  SetNow(QDateTime(QDate(2026, 3, 6), QTime(0, 0, 1)));
  EXPECT_EQ(AppendDayLog(Prefix(), "TCP ERROR"), QString());
  // The file name is the prefix plus the clock's date as dd-MM-yyyy plus ".txt", so the line after
  // midnight starts a second file; U+00E9 is stored as the single byte 0xE9.
  EXPECT_EQ(testsupport::ReadFile(dir_.filePath("log_05-03-2026.txt")),
            "23:59:59: 05/03/26 23:59:59 RT+:A B\r\n23:59:59: caf\xE9\r\n");
  EXPECT_EQ(testsupport::ReadFile(dir_.filePath("log_06-03-2026.txt")), "00:00:01: TCP ERROR\r\n");
}

TEST_F(BridgeLogFiles, FileThatCannotBeWrittenGivesAReason) {
  SetNow(QDateTime(QDate(2026, 3, 5), QTime(12, 0, 0)));
  // A directory standing where the day's file belongs makes the file impossible to open for
  // writing.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("log_05-03-2026.txt"));
  const QString error = AppendDayLog(Prefix(), "x");
  EXPECT_TRUE(error.contains("log_05-03-2026.txt")) << error.toStdString();
}

TEST(BridgeLogText, ControlCharactersBecomeBlanks) {
  // CR, LF, tab, ESC, U+0085, U+2028 and U+2029 each become one blank, so "\r\n" yields two
  // blanks, while U+00E9 is kept.
  EXPECT_EQ(CleanLogText(QString("a\r\nb\tc") + QChar(0x1B) + QChar(0x85) + "d\u00e9" + QChar(0x2028) + "e" +
                         QChar(0x2029) + "f"),
            QStringLiteral("a  b c  d\u00e9 e f"));
}

}  // namespace
