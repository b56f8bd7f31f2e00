#pragma once
// When the level bars' 20 ms tick runs beside the window's polling timer (the clock). Each
// wake-up costs an idle console more than the work of a tick, so at each timeout of the clock
// the tick rides on it where it can. Decided from the milliseconds left until the tick is due
// and the clock's interval; the ticker applies the answer.

enum class TBarTickPhase : int {
  // Due within a millisecond: the tick runs now, with the clock, and its period starts afresh.
  RunNow,
  // Due before the clock's next timeout: the tick waits for that timeout (less than a clock
  // period late) and so comes into step with the clock.
  WaitForClock,
  // Due after the clock's next timeout, which decides again: nothing changes.
  Keep,
};

TBarTickPhase BarTickPhase(int remainingMs, int clockIntervalMs);
