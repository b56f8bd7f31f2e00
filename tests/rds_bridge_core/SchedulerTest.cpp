// The weekly schedule: its status at day boundaries and across the week, the status event, and
// schedule.ini written and read.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/IniFile.h"
#include "rds_bridge/core/BridgeClock.h"
#include "rds_bridge/core/uschedule.h"
#include "tests/common/TestSupport.h"

namespace {

constexpr int Ms(int h, int m, int s = 0, int ms = 0) {
  return ((h * 60 + m) * 60 + s) * 1000 + ms;
}

void AddEvent(TScheduler& s, int day, int ms, bool on) {
  TscheduleEvent* e = s.Day(day).Add();
  e->SetStartTime(ms);
  e->SetStatus(on);
}

// 2026-01-05 is a Monday; day 0 Sunday .. 6 Saturday.
QDateTime At(int day, int ms) {
  const QDate sunday(2026, 1, 4);
  return QDateTime(sunday.addDays(day), QTime::fromMSecsSinceStartOfDay(ms));
}

constexpr int kSun = 0, kMon = 1, kSat = 6;

// The bridge's clock reads `now` for the life of this object.
struct ClockAt {
  explicit ClockAt(const QDateTime& now) {
    bridgeclock::SetClockSource([&now] { return now; });
  }
  ~ClockAt() { bridgeclock::SetClockSource({}); }
};

}  // namespace

TEST(Scheduler, StatusAcrossTheDayAndTheWeek) {
  TScheduler s;
  AddEvent(s, kMon, Ms(20, 0), false);  // added out of order: the list sorts itself
  AddEvent(s, kMon, Ms(8, 0), true);
  AddEvent(s, kSat, Ms(22, 0), true);
  AddEvent(s, 3, Ms(0, 0), true);  // Wednesday on all day

  struct Case {
    int day, ms;
    bool on;
  };
  const Case cases[] = {
      {kMon, Ms(0, 0), false},
      {kMon, Ms(7, 59, 59, 999), false},
      {kMon, Ms(8, 0), true},
      {kMon, Ms(19, 59, 59, 999), true},
      {kMon, Ms(20, 0), false},
      {kMon, Ms(23, 59, 59, 999), false},
      {2, Ms(12, 0), false},  // a day without events is off
      {3, Ms(0, 0), true},
      {3, Ms(23, 59, 59), true},
      {3, Ms(23, 59, 59, 999), true},  // the last event holds until midnight
      {kSat, Ms(21, 59, 59), false},
      {kSat, Ms(23, 59, 59, 999), true},
      {kSun, Ms(0, 0), false},  // Saturday's event does not carry over midnight
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "day " << c.day << " ms " << c.ms);
    EXPECT_EQ(s.StatusAt(c.day, c.ms), c.on);
  }
  EXPECT_EQ(s.Day(kMon)[0]->StartTime(), Ms(8, 0));
  EXPECT_EQ(s.Day(kMon)[0]->EndTime(), Ms(20, 0));
  EXPECT_EQ(s.Day(kMon)[1]->EndTime(), Ms(23, 59, 59, 999));
}

TEST(Scheduler, StatusEventFiresOnChangesOnly) {
  TScheduler s;
  AddEvent(s, kMon, Ms(8, 0), true);
  AddEvent(s, kMon, Ms(20, 0), false);
  AddEvent(s, kSat, Ms(22, 0), true);
  QDateTime now;
  const ClockAt clock(now);
  QList<QPair<QDateTime, bool>> events;
  s.OnStatusChanged = [&](TScheduler* sender) { events.append({now, sender->CurrentStatus()}); };

  EXPECT_FALSE(s.CurrentStatus());  // unknown counts as off
  const QList<QPair<int, int>> walk = {
      {kMon, Ms(7, 0)},  {kMon, Ms(7, 59, 59)},  {kMon, Ms(8, 0)},
      {kMon, Ms(12, 0)}, {kMon, Ms(19, 59, 59)}, {kMon, Ms(20, 0)},
      {kSat, Ms(21, 0)}, {kSat, Ms(22, 0)},      {kSat, Ms(23, 59, 59, 999)},
  };
  for (const auto& [day, ms] : walk) {
    now = At(day, ms);
    s.CheckState();
  }
  now = QDateTime(QDate(2026, 1, 11), QTime(0, 0));  // the Sunday after
  EXPECT_FALSE(s.CheckState());

  const QList<QPair<QDateTime, bool>> expected = {
      {At(kMon, Ms(7, 0)), false},  // the first check always reports
      {At(kMon, Ms(8, 0)), true},  {At(kMon, Ms(20, 0)), false},
      {At(kSat, Ms(22, 0)), true}, {QDateTime(QDate(2026, 1, 11), QTime(0, 0)), false},
  };
  EXPECT_EQ(events, expected);
}

TEST(Scheduler, HandlerRunsAfterTheCheckIsOver) {
  // The window's handler sends with the message loop running; an editor click that adds an event
  // meanwhile must not wait on a check that waits on it.
  TScheduler s;
  QDateTime now = At(kMon, Ms(9, 0));
  const ClockAt clock(now);
  bool checkingInHandler = true;
  s.OnStatusChanged = [&](TScheduler* sender) {
    checkingInHandler = sender->Checking();
    AddEvent(*sender, 2, Ms(10, 0), true);
  };
  s.CheckState();
  EXPECT_FALSE(checkingInHandler);
  EXPECT_EQ(s.Day(2).Count(), 1);
}

TEST(Scheduler, EqualStartsLetOneGovern) {
  TScheduler s;
  AddEvent(s, kMon, Ms(9, 0), true);
  AddEvent(s, kMon, Ms(9, 0), false);
  EXPECT_EQ(s.Day(kMon)[0]->EndTime(), s.Day(kMon)[0]->StartTime());  // an empty interval
  EXPECT_EQ(s.StatusAt(kMon, Ms(10, 0)), s.Day(kMon)[1]->Status());
}

TEST(Scheduler, EditingOperations) {
  TScheduler s;
  AddEvent(s, kMon, Ms(6, 0), false);
  AddEvent(s, kMon, Ms(8, 0), true);
  // Moving an event re-sorts the day.
  s.Day(kMon)[0]->SetStartTime(Ms(9, 0));
  EXPECT_EQ(s.Day(kMon)[0]->StartTime(), Ms(8, 0));
  EXPECT_EQ(s.Day(kMon)[0]->EndTime(), Ms(9, 0));
  // A value with a date part keeps its time of day only.
  s.Day(kMon)[1]->SetStartTime(3 * schedtime::kMsPerDay + Ms(10, 0));
  EXPECT_EQ(s.Day(kMon)[1]->StartTime(), Ms(10, 0));

  s.CloneAllEventsFrom(kMon);
  for (int d = 0; d < 7; ++d) {
    ASSERT_EQ(s.Day(d).Count(), 2);
    EXPECT_EQ(s.Day(d)[1]->StartTime(), Ms(10, 0));
    EXPECT_FALSE(s.Day(d)[1]->Status());
    if (d != kMon) {
      EXPECT_NE(s.Day(d)[0], s.Day(kMon)[0]);  // copies, not shared events
    }
  }
  s.Day(kMon).Delete(0);
  EXPECT_EQ(s.Day(kMon).Count(), 1);
  EXPECT_EQ(s.Day(kMon)[0]->EndTime(), schedtime::kLastEnd);
  s.Day(kMon).Delete(5);  // out of range: nothing
  s.ClearAll();
  for (int d = 0; d < 7; ++d) EXPECT_EQ(s.Day(d).Count(), 0);
}

TEST(ScheduleFile, WrittenAndReadBack) {
  QTemporaryDir dir;
  const QString path = dir.filePath("schedule.ini");
  TScheduler s;
  AddEvent(s, kMon, Ms(8, 0), true);
  AddEvent(s, kMon, Ms(20, 0, 30), false);
  ASSERT_EQ(s.SaveToFile(path), QString());
  const QByteArray text = testsupport::ReadFile(path);
  EXPECT_TRUE(
      text.startsWith("[Day_0]\r\ncount=0\r\n[Day_1]\r\ncount=2\r\nStartTime_0=08:00:00\r\nStatus_0=1\r\n"
                      "StartTime_1=20:00:30\r\nStatus_1=0\r\n[Day_2]\r\ncount=0\r\n"))
      << text.constData();

  TScheduler back;
  back.LoadFromFile(path);
  ASSERT_EQ(back.Day(kMon).Count(), 2);
  EXPECT_EQ(back.Day(kMon)[1]->StartTime(), Ms(20, 0, 30));
  EXPECT_TRUE(back.Day(kMon)[0]->Status());
  EXPECT_EQ(back.Day(kMon)[0]->EndTime(), Ms(20, 0, 30));
}

TEST(ScheduleFile, SmallerSaveLeavesOldKeysAndLoadReadsCount) {
  QTemporaryDir dir;
  const QString path = dir.filePath("schedule.ini");
  TScheduler s;
  for (int h = 1; h <= 5; ++h) AddEvent(s, kMon, Ms(h, 0), h % 2);
  ASSERT_EQ(s.SaveToFile(path), QString());
  for (int i = 0; i < 3; ++i) s.Day(kMon).Delete(0);
  ASSERT_EQ(s.SaveToFile(path), QString());
  const IniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("Day_1", "count", -1), 2);
  EXPECT_EQ(ini.ReadString("Day_1", "StartTime_4", {}), "05:00:00");
  TScheduler back;
  back.LoadFromFile(path);
  EXPECT_EQ(back.Day(kMon).Count(), 2);
}

TEST(ScheduleFile, HandWrittenValues) {
  QTemporaryDir dir;
  const QString path = dir.filePath("schedule.ini");
  ASSERT_TRUE(testsupport::WriteFile(path,
                                     "[DAY_1]\r\nCOUNT=0x4\r\nSTARTTIME_0=8:00:00 PM\r\nSTATUS_0=1\r\n"
                                     "StartTime_1=7:30\r\nStatus_1=yes\r\n"
                                     "StartTime_2=nonsense\r\nStatus_2=2\r\n"
                                     "[Day_2]\r\nCount=many\r\nStartTime_0=10:00:00\r\n"
                                     "[Day_3]\r\nCount=2000000000\r\n"));
  TScheduler s;
  AddEvent(s, 5, Ms(1, 0), true);  // replaced by the load
  s.LoadFromFile(path);
  ASSERT_EQ(s.Day(kMon).Count(), 4);
  // Sorted: the unparsable time and the missing fourth event at 00:00:00 (off), then 07:30, 20:00.
  EXPECT_EQ(s.Day(kMon)[0]->StartTime(), 0);
  EXPECT_TRUE(s.Day(kMon)[0]->Status());  // "2" is not 0
  EXPECT_EQ(s.Day(kMon)[1]->StartTime(), 0);
  EXPECT_FALSE(s.Day(kMon)[1]->Status());
  EXPECT_EQ(s.Day(kMon)[2]->StartTime(), Ms(7, 30));
  EXPECT_FALSE(s.Day(kMon)[2]->Status());  // "yes" is no number
  EXPECT_EQ(s.Day(kMon)[3]->StartTime(), Ms(20, 0));
  EXPECT_EQ(s.Day(2).Count(), 0);
  EXPECT_EQ(s.Day(3).Count(), TScheduler::kMaxEventsPerDay);  // a damaged count is bounded
  EXPECT_EQ(s.Day(5).Count(), 0);

  TScheduler missing;
  missing.LoadFromFile(dir.filePath("none.ini"));
  for (int d = 0; d < 7; ++d) EXPECT_EQ(missing.Day(d).Count(), 0);
}

TEST(ScheduleFile, TimeTexts) {
  struct Case {
    const char* text;
    std::optional<int> ms;
  };
  const Case cases[] = {
      {"08:00:00", Ms(8, 0)},
      {"8:05", Ms(8, 5)},
      {"23:59:59", Ms(23, 59, 59)},
      {"12:00:00 AM", Ms(0, 0)},
      {"12:30:00 pm", Ms(12, 30)},
      {"1:02:03 PM", Ms(13, 2, 3)},
      {"10:00:00.5", Ms(10, 0, 0, 500)},
      {"24:00:00", std::nullopt},
      {"13:00 PM", std::nullopt},
      {"", std::nullopt},
      {"8", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseScheduleTime(c.text), c.ms);
  }
  EXPECT_EQ(ScheduleTimeText(Ms(7, 5, 9, 999)), "07:05:09");
}
