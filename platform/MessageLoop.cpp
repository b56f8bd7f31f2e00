#include "platform/MessageLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "platform/TickSource.h"

namespace msgloop {

void ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitMessage() {
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void PumpFor(quint32 ms, const std::function<bool()>& done) {
  const quint32 start = ticks::GetTickCount();
  // Wakes a sleeping pass at the deadline, and at least every 50 ms so that the tick source stays
  // the only clock even when it is not the real one.
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  quint32 left = ms;
  for (bool first = true;; first = false) {
    const bool sleep = !first && !done();
    if (sleep) {
      wake.start(static_cast<int>(qMin<quint32>(left, 50)));
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    } else {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    const quint32 elapsed = ticks::GetTickCount() - start;
    if (elapsed >= ms || done()) return;
    left = ms - elapsed;
  }
}

}  // namespace msgloop
