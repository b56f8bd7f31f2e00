#pragma once
// TBarTicker: the one 20 ms tick of the level bars of a window, on the main thread; the window
// that shows the bars owns it and hands it to each bar. A bar joins while its tick runs and
// leaves at rest; the timer runs only while some bar is in. The bars step in the same timer
// event, so the repaints they ask for make one pass of the window, not one per bar.
// The tick rides on the wake-ups of the window's polling timer (ShareWakeUps, BarTickPhase):
// each wake-up costs the idle program more than the work of a tick.
#include <QObject>
#include <QTimer>

#include <vector>

class Vgl_ProgressBarBox;

class TBarTicker : public QObject {
 public:
  explicit TBarTicker(QObject* parent = nullptr);

  void Join(Vgl_ProgressBarBox* bar);
  void Leave(Vgl_ProgressBarBox* bar);
  bool Has(const Vgl_ProgressBarBox* bar) const;
  // From now on every timeout of `clock` (the window's 10 ms polling timer) may run the tick.
  void ShareWakeUps(const QTimer& clock);

 private:
  void ClockTimeout(int clockInterval);
  void TimerTimeout();
  void Tick();

  QTimer timer_;
  std::vector<Vgl_ProgressBarBox*> bars_;
};
