/*
 * Keeps a level bar's state between calls. Setters report whether a repaint is due, Painted
 * records the drawn length and raises the peak marker, and Tick counts the hold and decay timers
 * down in 20 ms steps. Each start or stop request is also recorded in running_, so TickRunning
 * reflects the last one.
 */
#include "console/core/meters/BarMeter.h"

bool TBarMeter::SetMin(int value) {
  if (value == FMin) return false;
  FMin = value;
  return true;
}

bool TBarMeter::SetMax(int value) {
  if (value == FMax) return false;
  FMax = value;
  return true;
}

bool TBarMeter::SetPosition(int value) {
  if (value == FPosition) return false;
  // Clamping follows the equality test, so a value beyond Max while the position already sits at
  // Max still reports a change without auto decay.
  if (value > FMax) value = FMax;
  if (value < FMin) value = FMin;
  if (FAutoDecay) {
    if (value <= FPosition) return false;
    FAutoDecHoldTmr = FAutoDecHoldReload;
  }
  FPosition = value;
  return true;
}

TBarStep TBarMeter::SetPeak(bool on) {
  if (on == FShowPeak) return {};
  TBarStep step = SetTimerRunning(on);
  FShowPeak = on;
  step.Repaint = true;
  return step;
}

void TBarMeter::SetPeakHold(int ms) {
  FPeakHold = ms;
  // Integer division drops the remainder; for example, 510 ms becomes 25 ticks.
  FHoldTime = ms / FTimerIntervalmS;
}

void TBarMeter::SetAutoDecaySpeed(int ms) {
  FAutoDecaySpeed = ms;
  FAutoDecaySpeedReload = ms / FTimerIntervalmS;
}

void TBarMeter::SetAutoDecayHoldTime(int ms) {
  FAutoDecHoldTime = ms;
  FAutoDecHoldReload = ms / FTimerIntervalmS;
}

TBarStep TBarMeter::Painted(int delta) {
  FCurrDelta = delta;
  if (FOldDelta >= FCurrDelta) return {};
  const TBarStep step = SetTimerRunning(true);
  FHoldTmr = FHoldTime;
  FOldDelta = FCurrDelta;
  return step;
}

TBarStep TBarMeter::Tick() {
  TBarStep step;
  // After a rise the position holds, then falls by 1 every reload + 1 ticks; a rise does not
  // reset the decay countdown.
  if (FAutoDecHoldTmr > 0) {
    --FAutoDecHoldTmr;
  } else if (FAutoDecaySpeedTmr > 0) {
    --FAutoDecaySpeedTmr;
  } else {
    FAutoDecaySpeedTmr = FAutoDecaySpeedReload;
    if (FAutoDecay && FPosition > FMin) {
      --FPosition;
      step.Repaint = true;
    }
  }

  if (FHoldTmr > 0) {
    --FHoldTmr;
  } else if (FOldDelta > 0) {
    --FOldDelta;
    step.Repaint = true;
  } else {
    step.Tick = SetTimerRunning(FAutoDecay).Tick;
  }
  return step;
}

TBarStep TBarMeter::SetTimerRunning(bool run) {
  running_ = run;
  return {false, run ? TBarTick::Start : TBarTick::Stop};
}
