// The configuration window on the main window: filled from the settings and shown; what OK takes
// back and what any other close puts back.
#include "device_comm/IPSerComm.h"
#include "rds_bridge/core/BridgeLog.h"
#include "rds_bridge/core/BridgeSettings.h"
#include "rds_bridge/core/ConfigValues.h"
#include "rds_bridge/window/ConfigWindow.h"
#include "rds_bridge/window/Unit1.h"

using namespace AppSettings;

namespace {
// Seconds without an automatic reconnect after the window closes.
constexpr int kHoldOffAfterConfiguration = 5;
}  // namespace

bool TForm1::ConfigurationVisible() const {
  return frmConfig && frmConfig->isVisible();
}

void TForm1::Configuration1Click() {
  const TConfigValues filled = ConfigValuesFromSettings(SatRelay->IdleString(), *Vacomm1);
  frmConfig->Fill(list_wordfilter, filled);
  Vacomm1->OnChangeState = [this](QObject* sender, int oldState, int newState) {
    frmConfig->onSocketChange(sender, oldState, newState);
  };
  const bool ok = frmConfig->exec() == QDialog::Accepted;
  Vacomm1->OnChangeState = nullptr;

  if (ok) {
    if (!frmConfig->WordFilterSaved())
      AddLogLine(LogTimestamp() + "Unable to write to " + ProgramDir() + kWordFilterFile);
    list_wordfilter = frmConfig->WordFilterRows();
    const TConfigValues values = frmConfig->Values();
    const bool stopDynamicPs = SendRtToPSN && !values.SendRtToPSN;
    SatRelay->SetIdleString(values.RtextIdleString);
    ApplyConfigValues(values);
    if (stopDynamicPs) StopHandlePs();
    if (!SameConnection(values.Connection, ConnectionOf(*Vacomm1)))
      ApplyConnection(*Vacomm1, values.Connection);
    // A settings file that cannot be written is logged; the window goes on all the same.
    WriteConfig();
    UpdateControls();
  } else if (!SameConnection(filled.Connection, ConnectionOf(*Vacomm1))) {
    // The "Connect" button or the serial port number moved the port.
    ApplyConnection(*Vacomm1, filled.Connection);
  }
  IPresetTime = kHoldOffAfterConfiguration;
}
