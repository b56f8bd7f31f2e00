/*
 * Advances the poller's countdowns by one tick and returns what to send. The window calls Tick on
 * each timeout of its 10 ms timer, and TakeKeepAliveAnswer when a passcode answer arrives.
 */
#include "console/core/meters/MeterPolling.h"

TPollSends TMeterPoller::Tick(const TPollGate& gate) {
  TPollSends sends;
  if (KeepAliveAnswerTicks > 0) --KeepAliveAnswerTicks;

  if (MeterCountdown > 0) {
    --MeterCountdown;
  } else {
    // The reload happens even when the gate blocks the poll, so a skipped poll waits a full 21
    // ticks.
    MeterCountdown = kMeterReload;
    if (gate.ProcessorPageShown && gate.GotInfo && gate.Active && gate.WriteBufFree > kMinWriteBufFree &&
        !gate.Held) {
      sends.MeterPoll = true;
      if (gate.ChangeOver) {
        if (PollCountdown > 0) {
          --PollCountdown;
        } else {
          sends.ChangeoverPolls = true;
          PollCountdown = kPollReload;
        }
      }
    }
  }

  if (gate.Active && gate.GotInfo) {
    if (KeepAliveCountdown > 0) {
      --KeepAliveCountdown;
    } else if (!gate.Held) {
      KeepAliveCountdown = kKeepAliveReload;
      if (gate.PassCodeAccepted) {
        sends.KeepAlive = true;
        KeepAliveAnswerTicks = kKeepAliveAnswerTicks;
      }
    }
  } else {
    // Losing the connection or the device info restarts the keep-alive count from its full reload.
    KeepAliveCountdown = kKeepAliveReload;
  }
  return sends;
}

bool TMeterPoller::TakeKeepAliveAnswer() {
  if (KeepAliveAnswerTicks <= 0) return false;
  KeepAliveAnswerTicks = 0;
  return true;
}
