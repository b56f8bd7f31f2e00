#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QTimer>

#include "device_comm/T_Utils.h"
#include "platform/TickSource.h"

namespace {

// A tick source that runs with real time but starts just before the 32-bit count wraps.
class NearWrapTicks {
 public:
  NearWrapTicks() {
    clock_.start();
    ticks::SetTickSource([this] { return static_cast<quint32>(0xFFFFFF00u + clock_.elapsed()); });
  }
  ~NearWrapTicks() { ticks::SetTickSource({}); }

 private:
  QElapsedTimer clock_;
};

}  // namespace

TEST(Waits, WaitWithMessagesEndsAtTheFlagOrTheTime) {
  bool flag = false;
  QElapsedTimer t;
  t.start();
  WaitWithMessages(300, flag);
  EXPECT_GE(t.elapsed(), 300);

  QTimer::singleShot(100, [&flag] { flag = true; });
  t.restart();
  WaitWithMessages(5000, flag);
  EXPECT_TRUE(flag);
  EXPECT_LT(t.elapsed(), 2000);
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
  NearWrapTicks wrap;
  QElapsedTimer t;
  t.start();
  DelayWithMessages(500);  // the count passes 2^32 after 256 ms
  EXPECT_GE(t.elapsed(), 500);
  EXPECT_LT(t.elapsed(), 3000);
}

TEST(Waits, CallbackRunsOnEveryPassAndMaySetTheFlag) {
  bool flag = false;
  int calls = 0;
  QElapsedTimer t;
  t.start();
  WaitWithCallback(5000, flag, [&] {
    if (++calls == 3) flag = true;
  });
  EXPECT_TRUE(flag);
  EXPECT_LT(t.elapsed(), 2000);
}
