/*
 * Now returns the time from the function SetClockSource installed, or the system's local time
 * while none is set.
 */
#include "rds_bridge/core/BridgeClock.h"

namespace bridgeclock {
namespace {

std::function<QDateTime()>& Source() {
  static std::function<QDateTime()> source;
  return source;
}

}  // namespace

QDateTime Now() {
  return Source() ? Source()() : QDateTime::currentDateTime();
}

void SetClockSource(std::function<QDateTime()> source) {
  Source() = std::move(source);
}

}  // namespace bridgeclock
