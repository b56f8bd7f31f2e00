#pragma once
// The time a firmware update takes against the simulated boot loader in its thread: the real tick
// count, moved on by a step at each look while nothing is on its way between the program's
// connection and the boot loader: everything the program wrote has reached the boot loader, which
// has handled it, the boot loader has nothing waiting to leave, and the connection has taken in
// everything that came. The loader's pauses, and its waits for answers that will not come, then
// pass in a few looks; an answer on its way is waited for as long as the program's wait, however
// busy the machine is. The real count returns with its destruction.
#include <QObject>

#include "tests/common/TestSupport.h"
#include "tests/sim/PeerThread.h"
#include "tests/sim/SimBootloader.h"

class TMycomm;

class UpdateTime {
 public:
  // `connection` as it is when the update begins (its sockets and serial port made).
  UpdateTime(PeerThread<SimBootloader>& sim, const TMycomm& connection);

 private:
  static constexpr quint32 kStepMs = 250;

  bool Quiet();
  // Nothing the program wrote waits in the connection's sockets and serial port, nor in the
  // system behind them.
  bool AllSent() const;
  // Every chunk the connection took from them has been through its scan since the last one came.
  bool ChunksScanned();

  PeerThread<SimBootloader>& sim_;
  const TMycomm& connection_;
  // The connection queues each chunk it takes and scans it in a call it posts; a call posted here
  // afterwards runs after that scan.
  QObject marks_;
  int arrivals_ = 0;     // chunks the sockets and the serial port have delivered
  int markPosted_ = -1;  // arrivals when the call still to run was posted; -1: none waits
  int markRan_ = -1;     // arrivals when the last call ran
  testsupport::SkippingTicks ticks_;
};
