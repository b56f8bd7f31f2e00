#pragma once
// TBarTicker: the one 20 ms tick of all level bars, on the main thread. A bar joins while its
// tick runs and leaves at rest; the timer runs only while some bar is in. The bars step in the
// same timer event, so the repaints they ask for make one pass of the window, not one per bar.
// The tick may ride on the wake-ups of another timer of the window (ShareWakeUps): each wake-up
// costs the idle program more than the work of a tick.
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
  // Runs the tick now when it is due within a millisecond, and starts the 20 ms period afresh
  // from now; so a tick that falls together with the clock's wakes the program once.
  void TickIfDue();

 private:
  TBarTicker();
  void Tick();

  QTimer timer_;
  std::vector<Vgl_ProgressBarBox*> bars_;
};
