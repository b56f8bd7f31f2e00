// The 10 ms polling timer: the passcode keep-alive every 3001 ticks while a device is known and a
// passcode has been accepted.
#include "console/Unit1.h"
#include "device_comm/IPSerComm.h"

void TForm1::procTimerTimer() {
  // A tick that waits must not run again from inside its own wait.
  if (FInTimerTick) return;
  FInTimerTick = true;
  if (Vacomm1->Active() && GotInfo()) {
    if (KeepAliveCountdown > 0) {
      --KeepAliveCountdown;
    } else {
      KeepAliveCountdown = 3000;
      if (State.AcceptedPassCode != -1) SendKeepAlive();
    }
  } else {
    KeepAliveCountdown = 3000;
  }
  FInTimerTick = false;
}
