#pragma once
// TMeterPoller: the counting of the console's 10 ms polling timer, without the timer. Each tick
// says what goes out: the meter poll every 21 ticks while the processor page is shown, on
// changeover models the MPX, backup and PI polls with every third meter poll, and the passcode
// keep-alive every 3001 ticks of uninterrupted connection with a known device.
//
// Nothing goes out while a transfer runs or the connection is in block-write mode (`Held`): a
// poll due then is skipped, a keep-alive due then waits for the first tick after it. After a
// keep-alive the poller expects its answer for a while, so that a passcode change does not take
// that answer for its own.
#include <QtGlobal>

// What the window knows at a tick.
struct TPollGate {
  bool ProcessorPageShown = false;
  bool GotInfo = false;
  bool Active = false;
  int WriteBufFree = 0;
  bool ChangeOver = false;
  // A passcode has been accepted (the keep-alive only goes out then).
  bool PassCodeAccepted = false;
  bool Held = false;
};

// What one tick sends, in this order.
struct TPollSends {
  bool MeterPoll = false;
  bool ChangeoverPolls = false;  // MPX levels, backup status, received PI
  bool KeepAlive = false;
};

class TMeterPoller {
 public:
  static constexpr qint32 kMeterReload = 20;
  static constexpr qint32 kPollReload = 2;
  static constexpr qint32 kKeepAliveReload = 3000;
  // A poll goes out only while the connection's write buffer has more room than this.
  static constexpr int kMinWriteBufFree = 100;
  // Ticks during which a passcode answer is taken for the keep-alive's.
  static constexpr qint32 kKeepAliveAnswerTicks = 200;

  TPollSends Tick(const TPollGate& gate);

  // A passcode answer arrived: true when it is the answer to the keep-alive (which it then no
  // longer awaits).
  bool TakeKeepAliveAnswer();
  bool AwaitsKeepAliveAnswer() const { return KeepAliveAnswerTicks > 0; }

  qint32 MeterCountdown = 0;
  qint32 PollCountdown = 0;
  qint32 KeepAliveCountdown = kKeepAliveReload;
  qint32 KeepAliveAnswerTicks = 0;
};
