#pragma once
// TBarTicker: the one 20 ms tick of all level bars, on the main thread. A bar joins while its
// tick runs and leaves at rest; the timer runs only while some bar is in. The bars step in the
// same timer event, so the repaints they ask for make one pass of the window, not one per bar.
// The tick rides on the wake-ups of the window's polling timer (ShareWakeUps): each wake-up costs
// the idle program more than the work of a tick.
#include <QObject>
#include <QTimer>

#include <vector>

class Vgl_ProgressBarBox;

class TBarTicker : public QObject {
 public:
  static TBarTicker& Instance();

  void Join(Vgl_ProgressBarBox* bar);
  void Leave(Vgl_ProgressBarBox* bar);
  bool Has(const Vgl_ProgressBarBox* bar) const;
  // From now on every timeout of `clock` (the window's 10 ms polling timer) runs TickIfDue.
  void ShareWakeUps(const QTimer& clock);
  // At a timeout of a clock of `clockInterval` ms: a tick due within a millisecond runs now and
  // its 20 ms period starts afresh, so the two wake the program once; a tick due before the
  // clock's next timeout waits for it (once, less than a clock period late) and so comes into
  // step with the clock.
  void TickIfDue(int clockInterval);

 private:
  TBarTicker();
  void TimerTimeout();
  void Tick();

  QTimer timer_;
  std::vector<Vgl_ProgressBarBox*> bars_;
};
