/*
 * Checks how the clock-time offset byte is built from a sign and an hour value, and how the
 * clock-time data for the coming minute is put together. It also covers dates for which no data is
 * given and the wrap of the data's first byte.
 */
#include <gtest/gtest.h>

#include "rds_bridge/core/ClockTime.h"

TEST(ClockTime, OffsetByte) {
  // A positive 1.0 hour gives 2 half hours. A negative sign adds 32 on top, so 1.0 gives 34 and
  // 3.0 gives 38. No offset gives 0 whatever the value.
  EXPECT_EQ(ClockTimeOffsetByte(kOffsetPositive, 1.0f), 2);
  EXPECT_EQ(ClockTimeOffsetByte(kOffsetNegative, 1.0f), 34);
  EXPECT_EQ(ClockTimeOffsetByte(kOffsetNone, 1.0f), 0);
  EXPECT_EQ(ClockTimeOffsetByte(kOffsetPositive, 5.5f), 11);
  EXPECT_EQ(ClockTimeOffsetByte(kOffsetPositive, 0.25f), 0);  // 0.5 goes to the even 0
  EXPECT_EQ(ClockTimeOffsetByte(kOffsetPositive, 0.75f), 2);  // 1.5 goes to the even 2
  EXPECT_EQ(ClockTimeOffsetByte(kOffsetNegative, 3.0f), 38);
  // The low 8 bits of the half hours, also for values no offset has.
  EXPECT_EQ(ClockTimeOffsetByte(kOffsetPositive, -1.0f), 254);
  EXPECT_EQ(ClockTimeOffsetByte(kOffsetPositive, 128.0f), 0);
  EXPECT_EQ(ClockTimeOffsetByte(kOffsetPositive, 1e20f), 0);
  EXPECT_EQ(ClockTimeOffsetByte(kOffsetPositive, -1e20f), 0);
}

TEST(ClockTime, DataCarriesTheNextMinute) {
  // 23:59:59.900 on the last day of the year yields the data for the following minute, which falls
  // in the next year.
  const QDateTime newYearsEve(QDate(2025, 12, 31), QTime(23, 59, 59, 900));
  const auto data = ClockTimeData(newYearsEve, 1, kOffsetPositive, 1.0f);
  ASSERT_TRUE(data);
  EXPECT_EQ(*data, QByteArray("\x7E\x01\x01\x00\x00\x3B\x02\xFF", 8));

  const auto back = ClockTimeData(QDateTime(QDate(2026, 3, 1), QTime(0, 0, 30)), -1, kOffsetNegative, 5.5f);
  EXPECT_EQ(*back, QByteArray("\x7E\x02\x1C\x17\x3B\x1E\x2B\xFF", 8));

  // The last day of 1899 yields no data at all.
  EXPECT_FALSE(ClockTimeData(QDateTime(QDate(1899, 12, 31), QTime(12, 0)), 1, 0, 0.0f));
  EXPECT_EQ(ClockTimeData(QDateTime(QDate(2156, 1, 1), QTime(0, 0)), 0, 0, 0.0f)->at(0), 0);  // 256 -> 0
}
