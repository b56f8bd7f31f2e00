// The painted level bar and scale as the console shows them: properties, repaint requests,
// their pictures, the bar's tick and what assistive technology reads from a bar.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <ostream>
#include <utility>

#include "console/window/controls/BarTicker.h"
#include "console/window/controls/TBarPbox.h"
#include "console/window/controls/Tscale.h"
#include "platform/WinColor.h"
#include "tests/common/TestSupport.h"

// A painted region in a failure message: its rectangles.
void PrintTo(const QRegion& region, std::ostream* os) {
  for (const QRect& r : region)
    *os << "(" << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << ")";
}

namespace {

// Counts the paint events a widget receives and the part of it they paint.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* w) : widget_(w) { w->installEventFilter(this); }
  int Count() const { return count_; }
  // Delivers the pending repaint requests only (no timers run) and returns the paints since the
  // last call.
  int Flush() {
    QCoreApplication::sendPostedEvents();
    region_ = QRegion();
    return std::exchange(count_, 0);
  }
  // Delivers the pending repaint requests and returns what they painted.
  QRegion FlushRegion() {
    QCoreApplication::sendPostedEvents();
    count_ = 0;
    return std::exchange(region_, QRegion());
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == widget_ && e->type() == QEvent::Paint) {
      ++count_;
      region_ += static_cast<QPaintEvent*>(e)->region();
    }
    return false;
  }

 private:
  QWidget* widget_;
  int count_ = 0;
  QRegion region_;
};

// A property written, and whether the control asks for a repaint.
struct SetterCase {
  const char* name;
  std::function<void()> write;
  bool repaint;
};

// Shows a control on its own and waits for its first paint.
void ShowAndSettle(QWidget& w, PaintCounter& paints) {
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ASSERT_TRUE(testsupport::WaitUntil([&] { return paints.Count() > 0; }));
  paints.Flush();
}

QImage Picture(QWidget& w) {
  QImage image(w.size(), QImage::Format_RGB32);
  image.fill(Qt::magenta);
  w.render(&image);
  return image;
}

QColor At(const QImage& image, int x, int y) {
  return image.pixelColor(x, y);
}

// The main window's input bar: 11 x 236, end caps of 10, growing from the bottom.
void MakeInputBar(Vgl_ProgressBarBox& bar) {
  bar.setFixedSize(11, 236);
  bar.SetBackGround(ColorFromWin(0x353535));
  bar.SetYOffset(10);
  bar.SetInverted(true);
  bar.SetPosition(0);
}

// The bars' tick, as the window showing them owns it.
class LevelBar : public ::testing::Test {
 protected:
  TBarTicker ticker;
};

// The input bar in a window of its own, as the console shows it, after its first paint; with a
// peak hold given, its marker shown and held that long.
struct ShownBar {
  explicit ShownBar(TBarTicker& ticker, std::optional<int> peakHold = std::nullopt)
      : bar(*new Vgl_ProgressBarBox(ticker, &window)) {
    MakeInputBar(bar);
    if (peakHold) {
      bar.SetPeakHold(*peakHold);
      bar.SetPeak(true);
    }
    ShowAndSettle(window, paints);
  }

  QWidget window;
  Vgl_ProgressBarBox& bar;
  PaintCounter paints{&bar};
};

TEST(LevelScale, SettersGuardTheRangeAndOnlyATakenValueAsksForARepaint) {
  TVgl_Scale scale;
  EXPECT_EQ(scale.TickColor(), QColor(255, 255, 255));
  EXPECT_EQ(scale.ValueColor(), QColor(255, 255, 255));
  EXPECT_EQ(scale.Min(), 0.0f);
  EXPECT_EQ(scale.Max(), 100.0f);
  EXPECT_EQ(scale.StepValue(), 0.0f);
  EXPECT_EQ(scale.TickSize(), 5);
  EXPECT_EQ(scale.ValueSpace(), 0);
  EXPECT_FALSE(scale.Horizontal());
  EXPECT_TRUE(scale.testAttribute(Qt::WA_OpaquePaintEvent));

  scale.resize(26, 192);
  PaintCounter paints(&scale);
  ShowAndSettle(scale, paints);

  const SetterCase cases[] = {
      {"Max above Min", [&] { scale.SetMax(8.0f); }, true},
      {"Max equal to Min", [&] { scale.SetMax(0.0f); }, false},
      {"Max below Min", [&] { scale.SetMax(-1.0f); }, false},
      {"Min below Max", [&] { scale.SetMin(0.01f); }, true},
      {"Min equal to Max", [&] { scale.SetMin(8.0f); }, false},
      {"Min not a number", [&] { scale.SetMin(std::numeric_limits<float>::quiet_NaN()); }, false},
      {"StepValue, even unchanged", [&] { scale.SetStepValue(0.0f); }, true},
      {"TickSize negative", [&] { scale.SetTickSize(-1); }, false},
      {"TickSize unchanged", [&] { scale.SetTickSize(5); }, false},
      {"TickSize 0", [&] { scale.SetTickSize(0); }, true},
      {"ValueSpace 0", [&] { scale.SetValueSpace(0); }, false},
      {"ValueSpace 3", [&] { scale.SetValueSpace(3); }, true},
      {"BackGround", [&] { scale.SetBackGround(Qt::red); }, false},
      {"TickColor unchanged", [&] { scale.SetTickColor(Qt::white); }, false},
      {"TickColor", [&] { scale.SetTickColor(ColorFromWin(0x383838)); }, true},
      {"Inverted", [&] { scale.SetInverted(true); }, true},
      {"YOffset", [&] { scale.SetYOffset(10); }, true},
      {"Horizontal unchanged", [&] { scale.SetHorizontal(false); }, false},
  };
  for (const SetterCase& c : cases) {
    c.write();
    EXPECT_EQ(paints.Flush(), c.repaint ? 1 : 0) << c.name;
  }
  EXPECT_EQ(scale.Min(), 0.01f);
  EXPECT_EQ(scale.Max(), 8.0f);
  EXPECT_EQ(scale.BackGround(), QColor(0, 0, 0));

  // Several changes between two paints cost one paint.
  scale.SetTickSize(5);
  scale.SetStepValue(2.0f);
  scale.SetValueColor(ColorFromWin(0xC0C0C0));
  EXPECT_EQ(paints.Flush(), 1);

  // A whole range moved upwards: Max first, then Min.
  scale.SetMax(16.0f);
  scale.SetMin(10.0f);
  EXPECT_EQ(scale.Min(), 10.0f);
  EXPECT_EQ(scale.Max(), 16.0f);
}

TEST(LevelScale, TicksAndLabelsArePaintedAtTheirPixels) {
  // The RDS level scale: 26 x 192, 0.01 to 8 in steps of 2.
  TVgl_Scale scale;
  scale.resize(26, 192);
  scale.SetYOffset(10);
  scale.SetMin(0.01f);
  scale.SetMax(8.0f);
  scale.SetStepValue(2.0f);
  scale.SetValueSpace(3);
  const QColor tick(255, 0, 0);
  scale.SetTickColor(tick);
  const QImage image = Picture(scale);

  for (int y : {10, 53, 96, 139, 182}) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(At(image, x, y), tick) << x << "," << y;
    EXPECT_EQ(At(image, 5, y), QColor(Qt::black)) << y;  // a tick is TickSize pixels long
    EXPECT_EQ(At(image, 0, y + 1), QColor(Qt::black)) << y;
  }
  EXPECT_EQ(At(image, 0, 9), QColor(Qt::black));
  EXPECT_EQ(At(image, 0, 183), QColor(Qt::black));

  // Each label is centred on its tick, right of the gap; nothing lies between two labels.
  const auto inkBetween = [&](int top, int bottom) {
    for (int y = top; y <= bottom; ++y)
      for (int x = 8; x < image.width(); ++x)
        if (At(image, x, y) != QColor(Qt::black)) return true;
    return false;
  };
  for (int y : {53, 96, 139}) EXPECT_TRUE(inkBetween(y - 2, y + 2)) << y;
  EXPECT_FALSE(inkBetween(64, 85));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 5; x < 8; ++x) ASSERT_EQ(At(image, x, y), QColor(Qt::black)) << "gap " << x << "," << y;
}

TEST(LevelScale, SaveToFileWritesThePictureAsABitmap) {
  QTemporaryDir dir;
  TVgl_Scale scale;
  scale.resize(30, 100);
  const QString file = dir.filePath(QStringLiteral("scale.bmp"));
  ASSERT_TRUE(scale.SaveToFile(file));
  const QImage saved(file, "BMP");
  EXPECT_EQ(saved.size(), QSize(30, 100));
  EXPECT_EQ(saved.pixelColor(2, 50), QColor(Qt::black));
  EXPECT_FALSE(scale.SaveToFile(dir.filePath(QStringLiteral("missing/scale.bmp"))));
}

TEST_F(LevelBar, PropertiesStartAsTheControlDefinesThem) {
  Vgl_ProgressBarBox bar(ticker);
  EXPECT_EQ(bar.size(), QSize(128, 8));
  EXPECT_EQ(bar.Position(), 50);
  EXPECT_EQ(bar.Min(), 0);
  EXPECT_EQ(bar.Max(), 100);
  EXPECT_EQ(bar.Color(), ColorFromWin(0xF2BC00));
  EXPECT_EQ(bar.BackGround(), QColor(0, 0, 0));
  EXPECT_EQ(bar.HiddenColor(), QColor(0, 0, 0));
  EXPECT_EQ(bar.BorderWidth(), 1);
  EXPECT_EQ(bar.YOffset(), 0);
  EXPECT_FALSE(bar.Peak());
  EXPECT_FALSE(bar.Hidden());
  EXPECT_FALSE(bar.Inverted());
  EXPECT_FALSE(bar.AutoDecay());
  EXPECT_FALSE(bar.TimerRunning());

  // Written by name as the window's settings are.
  EXPECT_TRUE(bar.setProperty("PeakHold", 500));
  EXPECT_TRUE(bar.setProperty("Position", 150));
  EXPECT_EQ(bar.property("Position").toInt(), 100);
  EXPECT_EQ(bar.property("PeakHold").toInt(), 500);
}

TEST_F(LevelBar, SettersOnlyRequestRepaintsAndManyPositionsCostOnePaint) {
  Vgl_ProgressBarBox bar(ticker);
  MakeInputBar(bar);
  PaintCounter paints(&bar);
  ShowAndSettle(bar, paints);

  for (int v = 1; v <= 40; ++v) bar.SetPosition(v);
  EXPECT_EQ(paints.Count(), 0);  // nothing painted from a setter
  EXPECT_EQ(paints.Flush(), 1);
  EXPECT_EQ(bar.BarDelta(), 86);  // 40 % of 216

  const SetterCase cases[] = {
      {"Position unchanged", [&] { bar.SetPosition(40); }, false},
      {"Position", [&] { bar.SetPosition(20); }, true},
      {"Color", [&] { bar.SetColor(Qt::red); }, true},
      {"Color unchanged", [&] { bar.SetColor(Qt::red); }, false},
      {"Inverted, even unchanged", [&] { bar.SetInverted(true); }, true},
      {"Max", [&] { bar.SetMax(120); }, true},
      {"Min unchanged", [&] { bar.SetMin(0); }, false},
      {"Hidden", [&] { bar.SetHidden(true); }, true},
      {"HiddenColor", [&] { bar.SetHiddenColor(Qt::darkGray); }, true},
      {"Hidden off", [&] { bar.SetHidden(false); }, true},
      {"PeakHold", [&] { bar.SetPeakHold(500); }, false},
      {"AutoDecaySpeed", [&] { bar.SetAutoDecaySpeed(100); }, false},
      {"BorderWidth unchanged", [&] { bar.SetBorderWidth(1); }, false},
  };
  for (const SetterCase& c : cases) {
    c.write();
    EXPECT_EQ(paints.Flush(), c.repaint ? 1 : 0) << c.name;
  }
}

TEST_F(LevelBar, ANewPositionOrAFallingMarkerRepaintsOnlyTheStripItChanges) {
  ShownBar shown(ticker, 500);
  Vgl_ProgressBarBox& bar = shown.bar;
  PaintCounter& paints = shown.paints;

  // 0 to 50: the bar's end moves from y 226 to y 118, the marker's line comes with it.
  bar.SetPosition(50);
  EXPECT_EQ(paints.FlushRegion(), QRegion(0, 117, 11, 110));
  EXPECT_EQ(bar.PeakDelta(), 108);
  // A position in the same pixel asks for nothing.
  bar.SetMax(1000);
  bar.SetPosition(500);
  paints.Flush();
  ASSERT_EQ(bar.BarDelta(), 108);
  bar.SetPosition(501);
  EXPECT_EQ(paints.Flush(), 0);

  // Back to 0 the marker holds; then each tick moves it down one pixel, repainting its two rows
  // and the one it enters.
  bar.SetPosition(0);
  EXPECT_EQ(paints.FlushRegion(), QRegion(0, 117, 11, 110));
  for (int i = 0; i < 25; ++i) bar.TimerTick();
  EXPECT_EQ(paints.Flush(), 0);
  bar.TimerTick();
  EXPECT_EQ(paints.FlushRegion(), QRegion(0, 117, 11, 3));
  EXPECT_EQ(bar.PeakDelta(), 107);

  // Hidden, the bar is one rectangle: its position changes nothing on screen.
  bar.SetHidden(true);
  paints.Flush();
  bar.SetPosition(900);
  bar.TimerTick();
  EXPECT_EQ(paints.Flush(), 0);
}

TEST_F(LevelBar, AMarkerNotShownFallsWithoutRepaintsAndStillFollowsTheBar) {
  // The AGC bar: no marker shown, no hold.
  ShownBar shown(ticker);
  Vgl_ProgressBarBox& bar = shown.bar;
  PaintCounter& paints = shown.paints;
  bar.SetPosition(50);
  EXPECT_EQ(paints.Flush(), 1);
  ASSERT_TRUE(bar.TimerRunning());

  // Each tick the unseen marker falls a pixel and is found below the bar again, as a paint
  // would find it; nothing is painted and the tick runs on.
  int painted = 0;
  for (int i = 0; i < 30; ++i) {
    bar.TimerTick();
    painted += paints.Flush();
    ASSERT_EQ(bar.PeakDelta(), 108) << "tick " << i;
  }
  EXPECT_EQ(painted, 0);
  EXPECT_TRUE(bar.TimerRunning());

  // With the bar at 0 the marker falls back to the start, then the tick stops.
  bar.SetPosition(0);
  paints.Flush();
  for (int i = 0; i < 108; ++i) {
    bar.TimerTick();
    painted += paints.Flush();
  }
  EXPECT_EQ(painted, 0);
  EXPECT_EQ(bar.PeakDelta(), 0);
  EXPECT_TRUE(bar.TimerRunning());
  bar.TimerTick();
  EXPECT_FALSE(bar.TimerRunning());
}

TEST_F(LevelBar, AMarkerFallingOntoASteadyBarIsPutBackWithoutAPaint) {
  ShownBar shown(ticker, 500);
  Vgl_ProgressBarBox& bar = shown.bar;
  PaintCounter& paints = shown.paints;
  bar.SetPosition(50);
  paints.Flush();
  ASSERT_EQ(bar.PeakDelta(), 108);

  // The marker holds 25 ticks, falls a pixel into the bar, is found below it and goes back at
  // once, holding again: the picture never changes, so nothing is painted.
  int painted = 0;
  for (int i = 0; i < 3 * 26; ++i) {
    bar.TimerTick();
    painted += paints.Flush();
    ASSERT_EQ(bar.PeakDelta(), 108) << "tick " << i;
  }
  EXPECT_EQ(painted, 0);
  EXPECT_TRUE(bar.TimerRunning());
}

TEST_F(LevelBar, RepaintingOnlyChangedStripsLeavesTheWholePictureRight) {
  // The bar in a window of its own, as the console shows it: what the window holds after each
  // step must be what painting the whole bar anew gives.
  QWidget window;
  window.resize(40, 260);
  auto* bar = new Vgl_ProgressBarBox(ticker, &window);
  MakeInputBar(*bar);
  bar->setAttribute(Qt::WA_OpaquePaintEvent);
  bar->move(7, 12);
  bar->SetPeakHold(60);
  bar->SetPeak(true);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const auto shown = [&] {
    QCoreApplication::sendPostedEvents();
    const auto* store = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
    return store ? store->copy(bar->geometry()).convertToFormat(QImage::Format_RGB32) : QImage();
  };
  ASSERT_FALSE(shown().isNull());

  // Rises, falls, a position kept, the marker's hold and fall (-1: five ticks and no new
  // position), and each round a wider range.
  const int steps[] = {40, 41, 90, 10, 10, -1, -1, -1, -1, 35, -1, 100, 0, -1, -1, -1, -1, -1, 60};
  for (int round = 0; round < 3; ++round) {
    for (int step : steps) {
      if (step >= 0) bar->SetPosition(step);
      for (int t = 0; t < (step < 0 ? 5 : 1); ++t) bar->TimerTick();
      const QImage now = shown();
      ASSERT_EQ(now, bar->grab().toImage().convertToFormat(QImage::Format_RGB32))
          << "round " << round << " step " << step << " marker " << bar->PeakDelta();
    }
    bar->SetMax(bar->Max() + 70);
  }
}

TEST_F(LevelBar, PictureShowsTheBarWithinItsTrackBetweenTheEndCaps) {
  Vgl_ProgressBarBox bar(ticker);
  MakeInputBar(bar);
  const QColor colour(0, 188, 242);
  bar.SetColor(colour);
  bar.SetPosition(50);
  const QColor empty = ColorFromWin(0x353535);

  QImage image = Picture(bar);
  // 216-pixel track, the bar's 108 pixels from y 118 to 226, the frame one pixel each side.
  EXPECT_EQ(At(image, 5, 118), colour);
  EXPECT_EQ(At(image, 5, 225), colour);
  EXPECT_EQ(At(image, 1, 200), colour);
  EXPECT_EQ(At(image, 9, 200), colour);
  EXPECT_EQ(At(image, 0, 200), QColor(Qt::black));
  EXPECT_EQ(At(image, 10, 200), QColor(Qt::black));
  EXPECT_EQ(At(image, 5, 117), empty);
  EXPECT_EQ(At(image, 5, 10), empty);
  EXPECT_EQ(At(image, 5, 9), QColor(Qt::black));
  EXPECT_EQ(At(image, 5, 226), QColor(Qt::black));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ASSERT_NE(At(image, x, y), QColor(Qt::magenta)) << x << "," << y;

  // A narrowed range leaves the position above Max: the bar fills the track and no more, and
  // the peak marker starts from the track's end rather than far beyond it.
  bar.SetMax(20);
  image = Picture(bar);
  EXPECT_EQ(bar.BarDelta(), 216);
  EXPECT_EQ(bar.PeakDelta(), 216);
  EXPECT_EQ(At(image, 5, 10), colour);
  EXPECT_EQ(At(image, 5, 9), QColor(Qt::black));

  // An empty range counts as 1 and the same holds.
  bar.SetMin(20);
  Picture(bar);
  EXPECT_EQ(bar.BarDelta(), 216);

  // Caps longer than the control leave a track of one pixel.
  bar.SetMin(0);
  bar.SetMax(100);
  bar.SetYOffset(200);
  bar.SetPosition(100);
  Picture(bar);
  EXPECT_EQ(bar.BarDelta(), 1);
}

TEST_F(LevelBar, HiddenBarIsOneRectangleAndItsPeakDoesNotMove) {
  Vgl_ProgressBarBox bar(ticker);
  MakeInputBar(bar);
  bar.SetPeak(true);
  bar.SetHiddenColor(Qt::darkGreen);
  bar.SetHidden(true);
  bar.SetPosition(80);
  const QImage image = Picture(bar);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      ASSERT_EQ(At(image, x, y), QColor(Qt::darkGreen)) << x << "," << y;
  EXPECT_EQ(bar.PeakDelta(), 0);
  EXPECT_EQ(bar.BarDelta(), 0);
}

TEST_F(LevelBar, PeakMarkerHoldsFallsAndTheTickStopsAtRestByHand) {
  Vgl_ProgressBarBox bar(ticker);
  MakeInputBar(bar);
  bar.SetPeakHold(500);
  bar.SetPeak(true);
  EXPECT_TRUE(bar.TimerRunning());
  bar.TimerTick();  // at rest: the tick stops
  EXPECT_FALSE(bar.TimerRunning());

  const QColor colour(128, 255, 255);
  bar.SetColor(colour);
  bar.SetPosition(10);  // 22 pixels
  Picture(bar);         // the paint finds the new peak
  EXPECT_TRUE(bar.TimerRunning());
  EXPECT_EQ(bar.PeakDelta(), 22);
  bar.SetPosition(0);
  for (int i = 0; i < 25; ++i) bar.TimerTick();
  EXPECT_EQ(bar.PeakDelta(), 22);
  bar.TimerTick();
  EXPECT_EQ(bar.PeakDelta(), 21);
  // The marker is drawn in the bar's colour above an empty bar: 21 pixels up from the bottom.
  const QImage image = Picture(bar);
  EXPECT_EQ(At(image, 4, 226 - 21), colour);
  EXPECT_EQ(At(image, 4, 226 - 30), ColorFromWin(0x353535));
  for (int i = 0; i < 21; ++i) bar.TimerTick();
  EXPECT_EQ(bar.PeakDelta(), 0);
  EXPECT_TRUE(bar.TimerRunning());
  bar.TimerTick();
  EXPECT_FALSE(bar.TimerRunning());
}

TEST_F(LevelBar, ItsOwnTimerStopsTheTickAtRest) {
  Vgl_ProgressBarBox bar(ticker);
  MakeInputBar(bar);
  bar.SetPosition(3);
  Picture(bar);
  ASSERT_TRUE(bar.TimerRunning());
  bar.SetPosition(0);
  EXPECT_TRUE(testsupport::WaitUntil([&] { return !bar.TimerRunning(); }));
  EXPECT_EQ(bar.PeakDelta(), 0);
}

TEST_F(LevelBar, BarsShareOneTickAndABarDestroyedWhileTickingLeavesIt) {
  Vgl_ProgressBarBox steady(ticker);
  MakeInputBar(steady);
  steady.SetPosition(40);
  Picture(steady);
  auto falling = std::make_unique<Vgl_ProgressBarBox>(ticker);
  MakeInputBar(*falling);
  falling->SetPosition(60);
  Picture(*falling);
  ASSERT_TRUE(steady.TimerRunning() && falling->TimerRunning());
  falling.reset();
  // The other bar goes on falling back to rest on the shared tick.
  steady.SetPosition(0);
  EXPECT_TRUE(testsupport::WaitUntil([&] { return !steady.TimerRunning(); }));
  EXPECT_EQ(steady.PeakDelta(), 0);
}

TEST_F(LevelBar, AssistiveTechnologyReadsValueAndRange) {
  Vgl_ProgressBarBox bar(ticker);
  MakeInputBar(bar);
  bar.SetMax(120);
  bar.SetPosition(75);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&bar);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::ProgressBar);
  QAccessibleValueInterface* value = iface->valueInterface();
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->currentValue().toInt(), 75);
  EXPECT_EQ(value->minimumValue().toInt(), 0);
  EXPECT_EQ(value->maximumValue().toInt(), 120);
  EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("75"));
  value->setCurrentValue(10);  // read-only
  EXPECT_EQ(bar.Position(), 75);
  bar.SetPosition(30);
  EXPECT_EQ(value->currentValue().toInt(), 30);
}

}  // namespace
