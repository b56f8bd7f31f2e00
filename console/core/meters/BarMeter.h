#pragma once
// The numbers behind a level bar, without a window: range and position, the peak marker with
// its hold, the automatic decay, and whether the bar's 20 ms tick runs. The control showing the
// bar applies what each change returns (a repaint request, a start or stop of its tick) and
// calls Painted() from its paint and Tick() on every tick, so both can be stepped by hand.
//
// Time properties are kept in milliseconds as written and counted in ticks: 500 ms holds for
// 25 ticks, anything under 20 ms for none.

// What a change asks of the tick: keep it as it is, (re)start its period, or stop it.
enum class TBarTick : int { Keep = 0, Start = 1, Stop = 2 };

struct TBarStep {
  bool Repaint = false;
  TBarTick Tick = TBarTick::Keep;
};

class TBarMeter {
 public:
  static constexpr int FTimerIntervalmS = 20;

  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int Position() const { return FPosition; }
  bool Peak() const { return FShowPeak; }
  int PeakHold() const { return FPeakHold; }
  bool AutoDecay() const { return FAutoDecay; }
  int AutoDecaySpeed() const { return FAutoDecaySpeed; }
  int AutoDecayHoldTime() const { return FAutoDecHoldTime; }
  // The peak marker's distance in pixels from the start of the track.
  int PeakDelta() const { return FOldDelta; }
  // The bar's length in pixels at the last paint.
  int BarDelta() const { return FCurrDelta; }
  bool TickRunning() const { return running_; }

  // True when the value was taken (the bar wants a repaint). The range is not checked against
  // the position: painting keeps the bar within its track.
  bool SetMin(int value);
  bool SetMax(int value);
  // Nothing when the value equals the position (even one outside the range); otherwise clamped
  // to Min..Max. With auto decay only a rise is taken, and it restarts the decay hold.
  bool SetPosition(int value);
  TBarStep SetPeak(bool on);
  void SetPeakHold(int ms);
  void SetAutoDecay(bool on) { FAutoDecay = on; }
  void SetAutoDecaySpeed(int ms);
  void SetAutoDecayHoldTime(int ms);

  // The paint drew the bar `delta` pixels long: a bar past the marker is a new peak, which sets
  // the marker there, restarts its hold and starts the tick (whether or not the marker shows).
  TBarStep Painted(int delta);
  // One tick: the decay step, then the marker's hold or fall; at rest (hold over, marker at the
  // track's start) the tick stops unless auto decay is on.
  TBarStep Tick();

 private:
  TBarStep SetTimerRunning(bool run);

  bool FAutoDecay = false;
  int FAutoDecaySpeed = 0;
  int FAutoDecaySpeedTmr = 0;
  int FAutoDecaySpeedReload = 0;
  int FAutoDecHoldReload = 0;
  int FAutoDecHoldTmr = 0;
  int FAutoDecHoldTime = 0;
  int FHoldTmr = 0;
  int FHoldTime = 0;
  int FPeakHold = 0;
  int FOldDelta = 0;
  int FCurrDelta = 0;
  bool FShowPeak = false;
  int FMax = 100;
  int FMin = 0;
  int FPosition = 50;
  bool running_ = false;
};
