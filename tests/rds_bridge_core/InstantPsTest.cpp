// The instant PS set without its window: instPSN.ini, collecting the rows, and sending once or
// repeatedly from the 100 ms tick.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/IniFile.h"
#include "rds_bridge/core/InstantPsSet.h"
#include "tests/common/TestSupport.h"

namespace {

struct Sent {
  int tick;
  QByteArray text;
  int duration;
};

// Drives the set tick by tick and records what it sends and when it stops.
struct Harness {
  TInstantPs ps;
  int tick = 0;
  bool sendResult = true;
  QList<Sent> sent;
  QList<int> stops;

  Harness() {
    ps.SendDynPS = [this](const QByteArray& text, quint8 duration, quint8 flags) {
      EXPECT_EQ(flags, 0);
      sent.append({tick, text, duration});
      return sendResult;
    };
    ps.StopHandlePs = [this] { stops.append(tick); };
  }
  void Run(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      ++tick;
      ps.HandleInstPs();
    }
  }
  void SetRows(const QList<QPair<QString, QString>>& rows) {
    for (int i = 0; i < TInstantPs::kRows; ++i)
      ps.rows[i] =
          i < rows.size() ? TInstantPs::Row{rows[i].first, rows[i].second} : TInstantPs::Row{"", "2"};
  }
};

}  // namespace

TEST(InstantPs, DefaultSetSendsTwentyFourBlanksOnce) {
  QTemporaryDir dir;
  Harness h;
  h.ps.Load(dir.filePath("instPSN.ini"));
  EXPECT_FALSE(h.ps.AutoPsSend());
  EXPECT_EQ(h.ps.AutoPsSInterval(), 60);
  h.Run(5);
  EXPECT_TRUE(h.sent.isEmpty());

  h.ps.btSendcurrentSetClick();
  EXPECT_TRUE(h.ps.FsendingInstPs());
  h.Run(600);
  ASSERT_EQ(h.sent.size(), 24);
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(h.sent[i].text, QByteArray(8, ' '));
    EXPECT_EQ(h.sent[i].duration, 4);
    EXPECT_EQ(h.sent[i].tick, 6 + 21 * i);  // each stays its 2 s (20 ticks) after the tick that sends it
  }
  // The last message stays its time too, then the set ends with one PS stop.
  EXPECT_EQ(h.stops, QList<int>{6 + 21 * 24});
  EXPECT_FALSE(h.ps.FsendingInstPs());
}

TEST(InstantPs, CollectingTheRows) {
  Harness h;
  h.SetRows({{"ONE", "1"},
             {"", "3"},
             {"ZERO", "0"},
             {"NEG", "-5"},
             {"LONG", "200"},
             {"BAD", "2.5"},
             {"AFTER", "1"}});
  h.ps.btSendcurrentSetClick();
  h.Run(2100);
  ASSERT_EQ(h.sent.size(), 2);  // empty, 0 and negative skipped; "2.5" ends the collection
  EXPECT_EQ(h.sent[0].text, "ONE");
  EXPECT_EQ(h.sent[0].duration, 2);
  EXPECT_EQ(h.sent[1].text, "LONG");
  EXPECT_EQ(h.sent[1].duration, 255);  // 400 does not fit the byte
  EXPECT_EQ(h.sent[1].tick, h.sent[0].tick + 11);
  EXPECT_EQ(h.stops, QList<int>{h.sent[1].tick + 2001});  // but the message stays 200 s

  // Nothing worth sending: the set does not start.
  Harness empty;
  empty.SetRows({{"", "2"}, {"X", "0"}});
  empty.ps.btSendcurrentSetClick();
  EXPECT_FALSE(empty.ps.FsendingInstPs());
}

TEST(InstantPs, DurationByteIsTwiceTheSecondsAtMost255) {
  struct Case {
    const char* duration;
    int byte;
  };
  const Case cases[] = {{"1", 2}, {"127", 254}, {"128", 255}, {"2147483647", 255}, {"0x7FFFFFFF", 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duration);
    Harness h;
    h.SetRows({{"A", c.duration}});
    h.ps.btSendcurrentSetClick();
    h.Run(1);
    ASSERT_EQ(h.sent.size(), 1);
    EXPECT_EQ(h.sent[0].duration, c.byte);
  }
}

TEST(InstantPs, ClickWhileSendingIsIgnored) {
  Harness h;
  h.SetRows({{"A", "1"}, {"B", "1"}});
  h.ps.btSendcurrentSetClick();
  h.Run(1);
  h.SetRows({{"C", "1"}});
  h.ps.btSendcurrentSetClick();
  h.Run(30);
  ASSERT_EQ(h.sent.size(), 2);
  EXPECT_EQ(h.sent[1].text, "B");
}

TEST(InstantPs, AutoSendRepeatsAtItsInterval) {
  Harness h;
  h.SetRows({{"A", "1"}, {"B", "1"}});
  h.ps.seAutoSendIntervalChange(0.5);  // 30 s
  EXPECT_EQ(h.ps.AutoPsSInterval(), 30);
  h.ps.cbAutoSendEnableClick(true);  // starts at once
  EXPECT_TRUE(h.ps.FsendingInstPs());
  h.Run(23 + 300 + 23);
  ASSERT_EQ(h.sent.size(), 4);
  EXPECT_EQ(h.sent[0].tick, 1);
  EXPECT_EQ(h.sent[1].tick, 12);
  // The set ends at tick 23 with a stop; 300 ticks later it is collected again.
  ASSERT_GE(h.stops.size(), 1);
  EXPECT_EQ(h.stops[0], 23);
  EXPECT_EQ(h.sent[2].tick, 23 + 300);
  EXPECT_EQ(h.sent[3].text, "B");
}

TEST(InstantPs, AutoSendWithoutIntervalRunsOnWithoutStop) {
  QTemporaryDir dir;
  QByteArray file =
      "[General]\r\nAutoPsSend=1\r\nAutoPsSInterval=0\r\n[instant_psn]\r\n"
      "instPSN_String0=HELLO\xFFYOU\r\ninstPSN_Duration0=1\r\n";
  for (int i = 1; i < TInstantPs::kRows; ++i) file += "instPSN_String" + QByteArray::number(i) + "=\r\n";
  ASSERT_TRUE(testsupport::WriteFile(dir.filePath("instPSN.ini"), file));
  Harness h;
  h.ps.Load(dir.filePath("instPSN.ini"));
  EXPECT_TRUE(h.ps.AutoPsSend());
  EXPECT_EQ(h.ps.rows[0].text, "HELLO YOU");
  h.Run(40);
  ASSERT_EQ(h.sent.size(), 3);
  EXPECT_EQ(h.sent[0].tick, 10);  // one second after the main timer starts
  EXPECT_EQ(h.sent[0].text, "HELLO YOU");
  // Sent, stays 10 ticks, the round ends and is collected again on the same tick, then sent.
  EXPECT_EQ(h.sent[1].tick, 10 + 12);
  EXPECT_EQ(h.sent[2].tick, 10 + 24);
  EXPECT_TRUE(h.stops.isEmpty());
  EXPECT_TRUE(h.ps.FsendingInstPs());
}

TEST(InstantPs, FailedSendStopsUnlessAutoSend) {
  Harness h;
  h.SetRows({{"A", "1"}, {"B", "1"}, {"C", "1"}});
  h.sendResult = false;
  h.ps.btSendcurrentSetClick();
  h.Run(5);
  EXPECT_EQ(h.sent.size(), 1);
  EXPECT_EQ(h.stops, QList<int>{1});
  EXPECT_FALSE(h.ps.FsendingInstPs());

  Harness a;
  a.SetRows({{"A", "1"}, {"B", "1"}, {"C", "1"}});
  a.sendResult = false;
  a.ps.cbAutoSendEnableClick(true);
  a.Run(3);
  ASSERT_EQ(a.sent.size(), 3);  // each failure moves on to the next message at the next tick
  EXPECT_EQ(a.sent[2].tick, 3);
  EXPECT_TRUE(a.stops.isEmpty());
}

TEST(InstantPs, BusyEncoderDelaysTheMessageWithoutEndingTheSet) {
  Harness h;
  h.SetRows({{"A", "1"}, {"B", "1"}});
  bool busy = true;
  h.ps.EncoderBusy = [&] { return busy; };
  h.ps.btSendcurrentSetClick();
  h.Run(3);
  EXPECT_TRUE(h.sent.isEmpty());
  EXPECT_TRUE(h.ps.FsendingInstPs());
  busy = false;
  h.Run(1);
  ASSERT_EQ(h.sent.size(), 1);
  EXPECT_EQ(h.sent[0].text, "A");
  EXPECT_TRUE(h.stops.isEmpty());
}

TEST(InstantPs, SavedAndReadBack) {
  QTemporaryDir dir;
  const QString path = dir.filePath("instPSN.ini");
  TInstantPs ps;
  ps.rows[0] = {" A  B ", "7"};
  ps.rows[1] = {"X", ""};
  ps.rows[2] = {"Y", "abc"};
  ps.cbAutoSendEnableClick(true);
  ps.seAutoSendIntervalChange(1.5);
  ASSERT_EQ(ps.SaveConfig(path), QString());
  EXPECT_EQ(ps.rows[1].duration, "0");  // an empty cell becomes 0
  EXPECT_EQ(ps.rows[2].duration, "0");

  const QByteArray text = testsupport::ReadFile(path);
  EXPECT_TRUE(
      text.startsWith("[General]\r\nAutoPsSend=1\r\nAutoPsSInterval=90\r\n[instant_psn]\r\n"
                      "instPSN_String0=\xFF"
                      "A\xFF\xFF"
                      "B\xFF\r\ninstPSN_Duration0=7\r\n"
                      "instPSN_String1=X\r\ninstPSN_Duration1=0\r\n"));

  TInstantPs back;
  back.Load(path);
  EXPECT_EQ(back.rows[0].text, " A  B ");
  EXPECT_EQ(back.rows[0].duration, "7");
  EXPECT_EQ(back.rows[3].text, QString(8, ' '));
  EXPECT_TRUE(back.AutoPsSend());
  EXPECT_EQ(back.AutoPsSInterval(), 90);
}
