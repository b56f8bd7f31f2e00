// The main timer (every 100 ms; the connection's one-second duties) and the now-playing watch
// timer.
#include <QScopedValueRollback>

#include "IPSerComm.h"
#include "Unit1.h"

void TForm1::ThdtimerTimer() {
  // Waits inside a tick run the event loop; the timer must not start another tick meanwhile.
  if (inMainTick_) return;
  QScopedValueRollback<bool> inTick(inMainTick_, true);
  if (SecondTickCounter > 0) {
    --SecondTickCounter;
    return;
  }
  SecondTickCounter = 10;
  if (IPresetTime > 0) --IPresetTime;
  if (Vacomm1->Active()) {
    SetTrayImage(TrayImage() == 0 ? 1 : 0);
    return;
  }
  if (!ConfigurationVisible() && Vacomm1->CommOnIp() && IPresetTime == 0) {
    Vacomm1->Close();
    Vacomm1->Open();
    IPresetTime = 30;
  }
  SetTrayImage(2);
}

void TForm1::fchangetimerTimer() {
  // The now-playing watch runs here, every 100 ms from the first activation to the close.
}
