#include "platform/TickSource.h"

#include <QElapsedTimer>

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

}  // namespace ticks
