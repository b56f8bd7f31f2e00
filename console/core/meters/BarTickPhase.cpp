/*
 * Picks the phase from two thresholds; for example, 15 ms left on a 10 ms clock gives Keep.
 */
#include "console/core/meters/BarTickPhase.h"

TBarTickPhase BarTickPhase(int remainingMs, int clockIntervalMs) {
  if (remainingMs <= 1) return TBarTickPhase::RunNow;
  if (remainingMs < clockIntervalMs) return TBarTickPhase::WaitForClock;
  return TBarTickPhase::Keep;
}
