#pragma once
// The bridge's wall clock: log stamps, day-log names and everything timed by the date and time of
// day read it here, so tests can set the time.
#include <QDateTime>
#include <functional>

namespace bridgeclock {

// The current local date and time.
QDateTime Now();
// An empty function restores the system clock.
void SetClockSource(std::function<QDateTime()> source);

}  // namespace bridgeclock
