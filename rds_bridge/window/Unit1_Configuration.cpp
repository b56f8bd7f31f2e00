// The configuration window on the main window: filled with a copy of the settings and shown; what
// OK takes back and what any other close puts back.
#include "device_comm/IPSerComm.h"
#include "rds_bridge/core/BridgeLog.h"
#include "rds_bridge/core/ConfigValues.h"
#include "rds_bridge/window/ConfigWindow.h"
#include "rds_bridge/window/Unit1.h"

namespace {
// Seconds without an automatic reconnect after the window closes.
constexpr int kHoldOffAfterConfiguration = 5;
}  // namespace

bool TForm1::ConfigurationVisible() const {
  return frmConfig && frmConfig->isVisible();
}

void TForm1::Configuration1Click() {
  frmConfig->Fill(list_wordfilter, Settings);
  const bool ok = frmConfig->exec() == QDialog::Accepted;

  if (ok) {
    if (!frmConfig->WordFilterNotSaved().isEmpty())
      SayNotWritten(ProgramDir() + kWordFilterFile, frmConfig->WordFilterNotSaved());
    list_wordfilter = frmConfig->WordFilterRows();
    TBridgeSettings values = frmConfig->Values();
    // The window does not edit the watched file, which the schedule may have switched meanwhile.
    values.FilePath = Settings.FilePath;
    values.FileName = Settings.FileName;
    const bool stopDynamicPs = Settings.SendRtToPSN && !values.SendRtToPSN;
    Settings = values;
    if (stopDynamicPs) StopHandlePs();
    if (!SameConnection(ConnectionOf(Settings), ConnectionOf(*Vacomm1)))
      ApplyConnection(*Vacomm1, ConnectionOf(Settings));
    // A settings file that cannot be written is logged; the window goes on all the same.
    WriteConfig();
    UpdateControls();
  } else if (!SameConnection(ConnectionOf(Settings), ConnectionOf(*Vacomm1))) {
    // The "Connect" button or the serial port number moved the port.
    ApplyConnection(*Vacomm1, ConnectionOf(Settings));
  }
  IPresetTime = kHoldOffAfterConfiguration;
}
