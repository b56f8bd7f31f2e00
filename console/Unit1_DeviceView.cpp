// Forgetting the device: the window without device data, as after start-up, a disconnect, a
// refused passcode or an incompatible device.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "console/Unit1.h"

void TForm1::ResetDeviceView() {
  btUpdateSID->hide();
  edStationID->hide();
  lbStationID->hide();
  RdsCleanup();
  FcurrInput = 0xFFFF;
  SetGotInfo(false);
  lbProcInfo->clear();
  SetTag(lvPresetName, -1);
  pcRDS->setTabVisible(pcRDS->indexOf(pageRDSGen), false);
  btRdsMnu->setVisible(false);
  btSystemMnu->setVisible(false);
  btProcessorMnu->setVisible(false);
  btPassCodeMnu->setVisible(false);
  lvPresetName->clear();
  edProcName->clear();
  // The lists and editors of the processor pages, once those pages have them.
  for (const char* name : {"cbAnalogProc", "cbDigitalProc", "cbNetworkProc"})
    if (auto* list = findChild<QComboBox*>(QLatin1String(name))) list->clear();
  for (const char* name : {"edProcessorIp", "edProcessorGateway", "edNetMask"})
    if (auto* editor = findChild<QLineEdit*>(QLatin1String(name))) editor->clear();
  DeviceInfo.Clear();
  Presets.fill(TPresetSlot{});
  SystemSetup = TSetupRecord{};
  Meters = TMeterRecord{};
}

void TForm1::SetGotInfo(bool value) {
  FGotInfo = value;
  btPassCodeMnu->setEnabled(value);
  pgAudioProcessor->setEnabled(value);
  btProcessorMnu->setEnabled(value);
  btSystemMnu->setEnabled(value);
}
