// The level bar's numbers: position, peak hold, auto decay and the tick, stepped by hand; when
// the tick rides on the polling timer; and where its parts are painted.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <climits>
#include <ostream>

#include "console/core/meters/BarGeometry.h"
#include "console/core/meters/BarMeter.h"
#include "console/core/meters/BarTickPhase.h"

// A phase in a failure message: its name.
void PrintTo(TBarTickPhase phase, std::ostream* os) {
  static constexpr const char* kNames[] = {"RunNow", "WaitForClock", "Keep"};
  *os << kNames[static_cast<int>(phase)];
}

namespace {

// Ticks until the tick stops itself, at most `limit`; counts the marker's falls on the way.
struct TickRun {
  int ticks = 0;
  int falls = 0;
};
TickRun TickUntilRest(TBarMeter& m, int limit = 1000) {
  TickRun run;
  while (run.ticks < limit) {
    const int before = m.PeakDelta();
    const TBarStep step = m.Tick();
    ++run.ticks;
    if (m.PeakDelta() < before) ++run.falls;
    if (step.Tick == TBarTick::Stop) break;
  }
  return run;
}

TEST(BarMeter, PositionIsClampedToTheRangeAndItsOwnValueChangesNothing) {
  TBarMeter m;
  EXPECT_EQ(m.Position(), 50);
  EXPECT_TRUE(m.SetPosition(150));
  EXPECT_EQ(m.Position(), 100);
  EXPECT_TRUE(m.SetPosition(-5));
  EXPECT_EQ(m.Position(), 0);
  EXPECT_FALSE(m.SetPosition(0));

  // A narrowed range leaves the position outside it; writing that same value is still nothing.
  EXPECT_TRUE(m.SetPosition(80));
  EXPECT_TRUE(m.SetMax(60));
  EXPECT_FALSE(m.SetMax(60));
  EXPECT_FALSE(m.SetPosition(80));
  EXPECT_EQ(m.Position(), 80);
  EXPECT_TRUE(m.SetPosition(81));
  EXPECT_EQ(m.Position(), 60);
}

TEST(BarMeter, PeakHoldKeepsTheMarkerThenItFallsAPixelATickAndTheTickStops) {
  TBarMeter m;
  m.SetPeakHold(500);
  const TBarStep peak = m.Painted(40);
  EXPECT_EQ(peak.Tick, TBarTick::Start);
  EXPECT_EQ(m.PeakDelta(), 40);
  m.SetPosition(0);
  EXPECT_EQ(m.Painted(0).Tick, TBarTick::Keep);  // lower: no new peak

  for (int i = 0; i < 25; ++i) {
    const TBarStep step = m.Tick();
    ASSERT_FALSE(step.Repaint) << "tick " << i;
    ASSERT_EQ(m.PeakDelta(), 40);
  }
  for (int fall = 1; fall <= 40; ++fall) {
    const TBarStep step = m.Tick();
    ASSERT_TRUE(step.Repaint);
    ASSERT_EQ(step.Tick, TBarTick::Keep);
    ASSERT_EQ(m.PeakDelta(), 40 - fall);
  }
  const TBarStep rest = m.Tick();
  EXPECT_EQ(rest.Tick, TBarTick::Stop);
  EXPECT_FALSE(m.TickRunning());
}

TEST(BarMeter, HoldTimesCountWholeTicks) {
  struct HoldCase {
    int ms;
    int ticksBeforeFirstFall;
  };
  for (const HoldCase& c :
       {HoldCase{500, 25}, HoldCase{10, 0}, HoldCase{39, 1}, HoldCase{0, 0}, HoldCase{-40, 0}}) {
    TBarMeter m;
    m.SetPeakHold(c.ms);
    EXPECT_EQ(m.PeakHold(), c.ms);
    m.Painted(3);
    int ticks = 0;
    while (m.PeakDelta() == 3 && ticks < 100) {
      m.Tick();
      ++ticks;
    }
    EXPECT_EQ(ticks - 1, c.ticksBeforeFirstFall) << c.ms << " ms";
  }
}

TEST(BarMeter, ANewPeakRunsTheTickEvenWithoutTheMarkerShown) {
  TBarMeter m;
  ASSERT_FALSE(m.Peak());
  EXPECT_EQ(m.Painted(5).Tick, TBarTick::Start);
  EXPECT_TRUE(m.TickRunning());
  const TickRun run = TickUntilRest(m);
  EXPECT_EQ(run.falls, 5);
  EXPECT_EQ(run.ticks, 6);
  EXPECT_FALSE(m.TickRunning());

  // A constant bar keeps finding the fallen marker below it: each paint is a new peak.
  m.SetPeakHold(40);
  m.Painted(5);
  m.Tick();
  m.Tick();
  m.Tick();
  EXPECT_EQ(m.PeakDelta(), 4);
  EXPECT_EQ(m.Painted(5).Tick, TBarTick::Start);
  EXPECT_EQ(m.PeakDelta(), 5);
}

TEST(BarMeter, PeakSwitchStartsAndStopsTheTick) {
  TBarMeter m;
  TBarStep on = m.SetPeak(true);
  EXPECT_TRUE(on.Repaint);
  EXPECT_EQ(on.Tick, TBarTick::Start);
  EXPECT_EQ(m.SetPeak(true).Tick, TBarTick::Keep);
  EXPECT_FALSE(m.SetPeak(true).Repaint);
  // A bar at rest stops on its first tick.
  EXPECT_EQ(m.Tick().Tick, TBarTick::Stop);
  m.Painted(2);
  EXPECT_EQ(m.SetPeak(false).Tick, TBarTick::Stop);
}

TEST(BarMeter, AutoDecayTakesOnlyRisesHoldsThenFallsEveryReloadPlusOneTicks) {
  TBarMeter m;
  m.SetAutoDecay(true);
  m.SetAutoDecayHoldTime(100);     // 5 ticks
  m.SetAutoDecaySpeed(60);         // a step every 3 + 1 ticks
  EXPECT_FALSE(m.SetPosition(0));  // lower than 50: ignored
  EXPECT_EQ(m.Position(), 50);
  ASSERT_TRUE(m.SetPosition(70));

  std::vector<int> positions;
  for (int i = 0; i < 14; ++i) {
    m.Tick();
    positions.push_back(m.Position());
  }
  // Hold for 5 ticks; the decay countdown was 0, so the first step comes at once, then every
  // fourth tick.
  EXPECT_EQ(positions, (std::vector<int>{70, 70, 70, 70, 70, 69, 69, 69, 69, 68, 68, 68, 68, 67}));

  // A rise restarts the hold but not the countdown between steps.
  m.Tick();  // countdown 3 -> 2
  ASSERT_TRUE(m.SetPosition(90));
  for (int i = 0; i < 5; ++i) m.Tick();
  EXPECT_EQ(m.Position(), 90);
  m.Tick();
  m.Tick();
  EXPECT_EQ(m.Position(), 90);
  m.Tick();
  EXPECT_EQ(m.Position(), 89);

  // With auto decay on, a bar at rest keeps its tick: it asks for a start, not a stop.
  m.SetAutoDecaySpeed(0);
  for (int i = 0; i < 200; ++i) m.Tick();
  EXPECT_EQ(m.Position(), 0);
  EXPECT_EQ(m.Tick().Tick, TBarTick::Start);
  EXPECT_TRUE(m.TickRunning());
}

TEST(BarGeometry, BarLengthIsTheRoundedShareOfTheTrackKeptWithinIt) {
  struct LengthCase {
    const char* name;
    int position, min, max, track, length;
  };
  const LengthCase cases[] = {
      {"half of 216", 50, 0, 100, 216, 108},
      {"half a pixel rounds to even, down", 1, 0, 4, 2, 0},
      {"half a pixel rounds to even, up", 3, 0, 4, 2, 2},
      {"above the range", 150, 0, 100, 216, 216},
      {"below the range", -5, 0, 100, 216, 0},
      {"empty range counts as 1", 50, 0, 0, 216, 216},
      {"negative range counts as 1", 0, 10, 5, 216, 0},
      {"extreme values", INT_MAX, INT_MIN, INT_MAX, 100, 100},
      {"extreme values, low", INT_MIN, INT_MIN, INT_MAX, 100, 0},
  };
  for (const LengthCase& c : cases)
    EXPECT_EQ(BarLength(c.position, c.min, c.max, c.track), c.length) << c.name;
}

TEST(BarGeometry, TrackIsNeverShorterThanOnePixel) {
  EXPECT_EQ((TBarShape{11, 236, 10, 1, true}.TrackLength()), 216);
  EXPECT_EQ((TBarShape{11, 20, 10, 1, true}.TrackLength()), 1);
  EXPECT_EQ((TBarShape{11, 8, 10, 1, true}.TrackLength()), 1);
  EXPECT_EQ((TBarShape{236, 11, 10, 1, true}.TrackLength()), 216);  // horizontal: along the width
}

TEST(BarGeometry, PartsOfAVerticalAndAHorizontalBar) {
  // The console's input bar: 11 x 236, end caps of 10, half full, growing from the bottom.
  const TBarShape vertical{11, 236, 10, 1, true};
  const int d = BarLength(50, 0, 100, vertical.TrackLength());
  const TBarLayout v = LayoutBar(vertical, d, 120);
  EXPECT_EQ(v.Bar, QRect(1, 118, 9, 108));   // y 118 up to 226
  EXPECT_EQ(v.Empty, QRect(1, 10, 9, 108));  // the rest of the track
  EXPECT_EQ(v.PeakMarker, QLine(1, 106, 8, 106));
  EXPECT_EQ(v.StartCap, QRect(0, 0, 11, 10));
  EXPECT_EQ(v.EndCap, QRect(0, 226, 11, 10));
  EXPECT_EQ(v.SideA, QLine(0, 10, 0, 226));
  EXPECT_EQ(v.SideB, QLine(11, 10, 11, 226));

  const TBarLayout top = LayoutBar({11, 236, 10, 1, false}, d, 120);
  EXPECT_EQ(top.Bar, QRect(1, 10, 9, 108));
  EXPECT_EQ(top.PeakMarker, QLine(1, 130, 8, 130));

  const TBarLayout h = LayoutBar({100, 12, 5, 1, true}, 30, 40);
  EXPECT_EQ(h.Bar, QRect(65, 1, 30, 9));  // x 65 up to the track's end 95, y 1 up to 12 - 2
  EXPECT_EQ(h.Empty, QRect(5, 1, 60, 9));
  EXPECT_EQ(h.PeakMarker, QLine(55, 1, 55, 10));
  EXPECT_EQ(h.StartCap, QRect(0, 0, 5, 12));
  EXPECT_EQ(h.EndCap, QRect(95, 0, 5, 12));
  EXPECT_EQ(h.SideA, QLine(5, 0, 95, 0));
  EXPECT_EQ(h.SideB, QLine(5, 12, 95, 12));
}

TEST(BarGeometry, TrackChangeSpansTheMovedEndAndTheMarkersLines) {
  struct ChangeCase {
    const char* name;
    TBarShape shape;
    int from;
    int to;
    QRect changed;
  };
  const ChangeCase cases[] = {
      // Growing from the bottom: distance 0 is y 226, 108 is y 118; the marker's line at y
      // covers y - 1 and y.
      {"input bar rises", {11, 236, 10, 1, true}, 0, 108, QRect(0, 117, 11, 110)},
      {"input bar falls", {11, 236, 10, 1, true}, 108, 0, QRect(0, 117, 11, 110)},
      {"marker falls a pixel", {11, 236, 10, 1, true}, 108, 107, QRect(0, 117, 11, 3)},
      {"limiter grows from the top", {11, 236, 10, 1, false}, 0, 20, QRect(0, 9, 11, 22)},
      {"full track", {11, 236, 10, 1, false}, 216, 0, QRect(0, 9, 11, 218)},
      {"horizontal", {100, 12, 5, 1, false}, 30, 40, QRect(34, 0, 12, 12)},
      {"horizontal inverted", {100, 12, 5, 1, true}, 30, 40, QRect(54, 0, 12, 12)},
      {"nothing moves", {11, 236, 10, 1, true}, 50, 50, QRect()},
  };
  for (const ChangeCase& c : cases) EXPECT_EQ(TrackChange(c.shape, c.from, c.to), c.changed) << c.name;
}

TEST(BarGeometry, LinePixelsAreThePixelsThePainterStrokes) {
  // Lines along either axis, either way round, of no length, on the picture's edge (half of a
  // wide pen outside it) and in the middle, drawn with flat ends as the bar draws its frame and
  // marker; the rectangle filled must set exactly the pixels the painter's stroke sets.
  constexpr int kSize = 24;
  const QLine spans[] = {{2, 0, 17, 0}, {17, 0, 2, 0}, {6, 0, 6, 0}, {0, 0, kSize, 0}, {9, 0, 10, 0}};
  for (int penWidth = 0; penWidth <= 4; ++penWidth)
    for (int across : {0, 5, kSize - 1, kSize})
      for (const QLine& span : spans)
        for (bool vertical : {false, true}) {
          const QLine line = vertical ? QLine(across, span.x1(), across, span.x2())
                                      : QLine(span.x1(), across, span.x2(), across);
          QImage stroked(kSize, kSize, QImage::Format_RGB32);
          stroked.fill(Qt::white);
          {
            QPainter p(&stroked);
            p.setPen(QPen(Qt::black, penWidth, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(line);
          }
          QImage filled(kSize, kSize, QImage::Format_RGB32);
          filled.fill(Qt::white);
          const QRect r = LinePixels(line, penWidth);
          if (r.isValid()) QPainter(&filled).fillRect(r, Qt::black);
          EXPECT_EQ(filled, stroked) << "pen " << penWidth << " line " << line.x1() << "," << line.y1()
                                     << " to " << line.x2() << "," << line.y2();
        }
}

TEST(BarTickPhase, TheTickRidesOnTheClockWhenDueBeforeItsNextTimeout) {
  // At a timeout of the clock: the milliseconds until the tick is due, the clock's interval.
  const struct {
    const char* name;
    int remainingMs;
    int clockIntervalMs;
    TBarTickPhase phase;
  } cases[] = {
      {"due now", 0, 10, TBarTickPhase::RunNow},
      {"due within a millisecond", 1, 10, TBarTickPhase::RunNow},
      {"due just after this timeout", 2, 10, TBarTickPhase::WaitForClock},
      {"due just before the next timeout", 9, 10, TBarTickPhase::WaitForClock},
      {"due with the next timeout", 10, 10, TBarTickPhase::Keep},
      {"due after the next timeout", 11, 10, TBarTickPhase::Keep},
      {"a whole period left, a 10 ms clock", 20, 10, TBarTickPhase::Keep},
      // A clock slower than the tick: the tick waits for it rather than wake the program alone.
      {"a whole period left, a 30 ms clock", 20, 30, TBarTickPhase::WaitForClock},
      {"a 30 ms clock's next timeout", 29, 30, TBarTickPhase::WaitForClock},
      {"due within a millisecond, a 30 ms clock", 1, 30, TBarTickPhase::RunNow},
      {"a clock of a millisecond", 1, 1, TBarTickPhase::RunNow},
      {"a clock of a millisecond, later", 2, 1, TBarTickPhase::Keep},
  };
  for (const auto& c : cases) EXPECT_EQ(BarTickPhase(c.remainingMs, c.clockIntervalMs), c.phase) << c.name;
}

}  // namespace
