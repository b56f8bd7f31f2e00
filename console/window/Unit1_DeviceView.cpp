// Forgetting the device: the window without device data, as after start-up, a disconnect, a
// refused passcode or an incompatible device.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "console/window/ConnectionPage.h"
#include "console/window/DestPresetDialog.h"
#include "console/window/PresetsPage.h"
#include "console/window/ProcessorPage.h"
#include "console/window/RdsEditorPage.h"
#include "console/window/ResetEditors.h"
#include "console/window/SystemSetupPage.h"
#include "console/window/Unit1.h"

// Returns the window to its state without device data. It hides the station identifier, the RDS
// tab and the device menus, and clears the information list, the preset lists and the setup
// editors. It then empties the device records held in State and resets the processor page's
// editors. LayoutForModel later shows again what the model found has.
void TForm1::ResetDeviceView() {
  TRdsEditorPage& rds = *pageRDSGen;
  TPresetsPage& presets = *pgAudioProcessor->pgProcPresets;
  TSystemSetupPage& setup = *pgAudioProcessor->Setup;
  pageGeneral->btUpdateSID->hide();
  rds.edStationID->hide();
  rds.lbStationID->hide();
  rds.RdsCleanup();
  FcurrInput = 0xFFFF;
  SetGotInfo(false);
  pageGeneral->lbProcInfo->clear();
  SetTag(presets.lvPresetName, -1);
  if (frmDestPreset) frmDestPreset->lvPresetName->clear();
  pcRDS->setTabVisible(pcRDS->indexOf(pageRDSGen), false);
  btRdsMnu->setVisible(false);
  btSystemMnu->setVisible(false);
  btProcessorMnu->setVisible(false);
  btPassCodeMnu->setVisible(false);
  presets.lvPresetName->clear();
  presets.edProcName->clear();
  setup.ClearProcLists();
  setup.ClearNetworkEditors();
  State.DeviceInfo.Clear();
  State.Presets.fill(TPresetSlot{});
  State.SystemSetup = TSetupRecord{};
  State.Meters = TMeterRecord{};
  ResetEditors(pgAudioProcessor->pcProcessor);
}

// FGotInfo and the enabled state of the pass-code, processor and system menus and of the processor
// page change together here. A false value therefore leaves all four disabled until the
// information answer is read again.
void TForm1::SetGotInfo(bool value) {
  FGotInfo = value;
  btPassCodeMnu->setEnabled(value);
  pgAudioProcessor->setEnabled(value);
  btProcessorMnu->setEnabled(value);
  btSystemMnu->setEnabled(value);
}
