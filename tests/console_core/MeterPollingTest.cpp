// The polling timer's counting, stepped tick by tick: the meter poll every 21 ticks, the
// changeover polls with every third of them, the keep-alive every 3001 ticks, and what stops or
// defers them.
#include <gtest/gtest.h>

#include <QList>

#include "console/core/meters/MeterPolling.h"

namespace {

TPollGate Open(bool changeOver) {
  TPollGate g;
  g.ProcessorPageShown = true;
  g.GotInfo = true;
  g.Active = true;
  g.WriteBufFree = 2048;
  g.ChangeOver = changeOver;
  g.PassCodeAccepted = true;
  return g;
}

// The ticks (1-based) at which each kind of frame went out during `ticks` ticks.
struct Sent {
  QList<int> meters, changeover, keepAlive;
};
Sent Ticks(TMeterPoller& poller, const TPollGate& gate, int ticks, int firstTick = 1) {
  Sent s;
  for (int t = firstTick; t < firstTick + ticks; ++t) {
    const TPollSends sends = poller.Tick(gate);
    if (sends.MeterPoll) s.meters << t;
    if (sends.ChangeoverPolls) s.changeover << t;
    if (sends.KeepAlive) s.keepAlive << t;
  }
  return s;
}

TEST(MeterPolling, CadenceOfPollsAndKeepAlive) {
  TMeterPoller poller;
  const Sent s = Ticks(poller, Open(true), 3001);
  ASSERT_GE(s.meters.size(), 4);
  EXPECT_EQ(s.meters.mid(0, 4), (QList<int>{1, 22, 43, 64}));
  EXPECT_EQ(s.meters.size(), 143);  // ticks 1 + 21k up to 2983
  EXPECT_EQ(s.changeover.mid(0, 3), (QList<int>{1, 64, 127}));
  EXPECT_EQ(s.keepAlive, QList<int>{3001});
  // The next keep-alive 3001 ticks later.
  EXPECT_EQ(Ticks(poller, Open(true), 3001, 3002).keepAlive, QList<int>{6002});

  TMeterPoller processor;
  EXPECT_TRUE(Ticks(processor, Open(false), 100).changeover.isEmpty());
}

TEST(MeterPolling, WhatKeepsThePollsBack) {
  struct Case {
    const char* name;
    void (*close)(TPollGate&);
    bool keepAlive;  // the keep-alive still goes at tick 3001
  };
  const Case cases[] = {
      {"another page shown", [](TPollGate& g) { g.ProcessorPageShown = false; }, true},
      {"write buffer with 100 bytes free", [](TPollGate& g) { g.WriteBufFree = 100; }, true},
      {"no passcode accepted", [](TPollGate& g) { g.PassCodeAccepted = false; }, false},
      {"no device known", [](TPollGate& g) { g.GotInfo = false; }, false},
      {"connection closed", [](TPollGate& g) { g.Active = false; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMeterPoller poller;
    TPollGate gate = Open(true);
    c.close(gate);
    const Sent s = Ticks(poller, gate, 3001);
    const bool polls = gate.ProcessorPageShown && gate.WriteBufFree > 100 && gate.GotInfo && gate.Active;
    EXPECT_EQ(!s.meters.isEmpty(), polls);
    EXPECT_EQ(!s.changeover.isEmpty(), polls);
    EXPECT_EQ(s.keepAlive, c.keepAlive ? QList<int>{3001} : QList<int>{});
  }
  // Without a connection or a device the keep-alive count starts over.
  TMeterPoller poller;
  Ticks(poller, Open(false), 2000);
  TPollGate closed = Open(false);
  closed.Active = false;
  Ticks(poller, closed, 1);
  EXPECT_EQ(poller.KeepAliveCountdown, 3000);
}

TEST(MeterPolling, ATransferHoldsPollsAndDefersTheKeepAlive) {
  TMeterPoller poller;
  TPollGate held = Open(true);
  held.Held = true;
  const Sent during = Ticks(poller, held, 3100);
  EXPECT_TRUE(during.meters.isEmpty());
  EXPECT_TRUE(during.changeover.isEmpty());
  EXPECT_TRUE(during.keepAlive.isEmpty());
  // The keep-alive that fell due goes out at the first tick after the transfer; the meter poll
  // comes at its next turn.
  const Sent after = Ticks(poller, Open(true), 30, 3101);
  EXPECT_EQ(after.keepAlive, QList<int>{3101});
  ASSERT_FALSE(after.meters.isEmpty());
  EXPECT_LE(after.meters.first(), 3101 + 20);
}

TEST(MeterPolling, TheKeepAlivesAnswerIsAwaitedForAWhile) {
  TMeterPoller poller;
  EXPECT_FALSE(poller.TakeKeepAliveAnswer());
  Ticks(poller, Open(false), 3001);
  EXPECT_TRUE(poller.AwaitsKeepAliveAnswer());
  EXPECT_TRUE(poller.TakeKeepAliveAnswer());
  EXPECT_FALSE(poller.TakeKeepAliveAnswer());  // one answer per keep-alive

  // A device that does not answer: after 200 ticks a passcode answer is no longer the keep-alive's.
  Ticks(poller, Open(false), 3001, 3002);
  Ticks(poller, Open(false), TMeterPoller::kKeepAliveAnswerTicks - 1, 6003);
  EXPECT_TRUE(poller.AwaitsKeepAliveAnswer());
  Ticks(poller, Open(false), 1, 6003 + TMeterPoller::kKeepAliveAnswerTicks);
  EXPECT_FALSE(poller.AwaitsKeepAliveAnswer());
  EXPECT_FALSE(poller.TakeKeepAliveAnswer());
}

}  // namespace
