#include "console/window/controls/BarTicker.h"

#include <algorithm>

#include "console/core/meters/BarMeter.h"
#include "console/core/meters/BarTickPhase.h"
#include "console/window/controls/TBarPbox.h"

namespace {
constexpr int kPeriod = TBarMeter::FTimerIntervalmS;
}  // namespace

TBarTicker::TBarTicker(QObject* parent) : QObject(parent) {
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &TBarTicker::TimerTimeout);
}

void TBarTicker::Join(Vgl_ProgressBarBox* bar) {
  if (Has(bar)) return;
  bars_.push_back(bar);
  if (!timer_.isActive()) timer_.start(kPeriod);
}

void TBarTicker::Leave(Vgl_ProgressBarBox* bar) {
  bars_.erase(std::remove(bars_.begin(), bars_.end(), bar), bars_.end());
  if (bars_.empty()) timer_.stop();
}

bool TBarTicker::Has(const Vgl_ProgressBarBox* bar) const {
  return std::find(bars_.begin(), bars_.end(), bar) != bars_.end();
}

void TBarTicker::ShareWakeUps(const QTimer& clock) {
  // The connection ends with the clock or the ticker.
  connect(&clock, &QTimer::timeout, this, [this, &clock] { ClockTimeout(clock.interval()); });
}

void TBarTicker::ClockTimeout(int clockInterval) {
  if (!timer_.isActive()) return;
  switch (BarTickPhase(timer_.remainingTime(), clockInterval)) {
    case TBarTickPhase::RunNow:
      timer_.start(kPeriod);
      Tick();
      break;
    case TBarTickPhase::WaitForClock:
      timer_.start(clockInterval);
      break;
    case TBarTickPhase::Keep:
      break;
  }
}

void TBarTicker::TimerTimeout() {
  // A tick that waited for a clock that did not come (the clock stopped) keeps 20 ms again.
  if (timer_.interval() != kPeriod) timer_.start(kPeriod);
  Tick();
}

void TBarTicker::Tick() {
  // A bar at rest leaves during its tick: step a copy, and only bars still in.
  const std::vector<Vgl_ProgressBarBox*> bars = bars_;
  for (Vgl_ProgressBarBox* bar : bars)
    if (Has(bar)) bar->TimerTick();
}
