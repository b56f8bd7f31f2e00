// The waits that keep the message loop running, on a tick count the test moves (each look at it
// 25 ms later than the one before): how long a wait lasts is read on that count, never measured.
#include <gtest/gtest.h>
#include <QTimer>

#include "device_comm/T_Utils.h"
#include "tests/common/TestSupport.h"

using testsupport::HandTicks;

TEST(Waits, WaitWithMessagesEndsAtTheFlagOrTheTime) {
  HandTicks clock(1000);
  bool flag = false;
  WaitWithMessages(300, flag);
  EXPECT_GE(clock.Now() - 1000, 300u);
  EXPECT_LE(clock.Now() - 1000, 300u + 2 * 25);  // not a pass beyond its time

  QTimer::singleShot(0, [&flag] { flag = true; });
  const quint32 start = clock.Now();
  WaitWithMessages(5000, flag);
  EXPECT_TRUE(flag);
  EXPECT_LT(clock.Now() - start, 5000u);  // the flag ended it
}

TEST(Waits, OnePassEvenWithoutTime) {
  bool ran = false, flag = true;
  QTimer::singleShot(0, [&ran] { ran = true; });
  WaitWithMessages(0, flag);  // the flag is already set: one batch of messages still runs
  EXPECT_TRUE(ran);
  ran = false;
  QTimer::singleShot(0, [&ran] { ran = true; });
  DelayWithMessages(-5);
  EXPECT_TRUE(ran);
}

TEST(Waits, DelayLastsItsTimeAcrossTheWrapOfTheTickCount) {
  HandTicks clock(0xFFFFFF00u);  // the count passes 2^32 after 256 ms
  DelayWithMessages(500);
  const quint32 waited = clock.Now() - 0xFFFFFF00u;
  EXPECT_GE(waited, 500u);
  EXPECT_LE(waited, 500u + 2 * 25);
}

TEST(Waits, CallbackRunsOnEveryPassAndMaySetTheFlag) {
  HandTicks clock;
  bool flag = false;
  int calls = 0;
  WaitWithCallback(5000, flag, [&] {
    if (++calls == 3) flag = true;
  });
  EXPECT_TRUE(flag);
  EXPECT_EQ(calls, 3);
  EXPECT_LT(clock.Now(), 5000u);
}
