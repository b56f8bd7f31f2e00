#pragma once
// Letting the window's message loop run while the program waits for a device. Every wait of both
// programs is built from these, so socket data, serial events, timer ticks and the operator's
// buttons are handled during it.
#include <QtGlobal>
#include <functional>

namespace msgloop {

// Handles the events that are pending and returns.
void ProcessMessages();
// Sleeps until at least one event has been handled. Only for loops whose every way out is an
// event (a running timer's tick, received data).
void WaitMessage();

// Handles events until `done()` is true after a pass or `ms` milliseconds have passed on the tick
// count (measured as a 32-bit difference, so a wrap of the count does not matter). Runs at least
// one pass. Between passes it sleeps in the event loop until the next event or the deadline,
// instead of spinning: every way a wait can end is an event or the deadline.
void PumpFor(quint32 ms, const std::function<bool()>& done);

}  // namespace msgloop
