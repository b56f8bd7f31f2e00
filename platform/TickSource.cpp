#include "platform/TickSource.h"

#include <QElapsedTimer>
#include <QThread>

namespace ticks {
namespace {

std::function<quint32()>& Source() {
  static std::function<quint32()> source;
  return source;
}

quint32 RealTicks() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return static_cast<quint32>(clock.elapsed());
}

}  // namespace

quint32 GetTickCount() {
  return Source() ? Source()() : RealTicks();
}

void SetTickSource(std::function<quint32()> source) {
  Source() = std::move(source);
}

void Sleep(quint32 ms) {
  // In short slices, so that a count moved on by hand ends the pause as soon as it has passed.
  constexpr quint32 kSliceMs = 10;
  const quint32 start = GetTickCount();
  for (quint32 elapsed = 0; elapsed < ms; elapsed = GetTickCount() - start)
    QThread::msleep(qMin(ms - elapsed, kSliceMs));
}

}  // namespace ticks
