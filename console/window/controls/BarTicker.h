#pragma once
// TBarTicker: the one 20 ms tick of all level bars, on the main thread. A bar joins while its
// tick runs and leaves at rest; the timer runs only while some bar is in. The bars step in the
// same timer event, so the repaints they ask for make one pass of the window, not one per bar.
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

 private:
  TBarTicker();
  void Tick();

  QTimer timer_;
  std::vector<Vgl_ProgressBarBox*> bars_;
};
