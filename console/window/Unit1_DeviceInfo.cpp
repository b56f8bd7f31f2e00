// The information answer: the information lines, the version rules and their messages, and the
// window laid out for the model found: its tabs, menus and station identifier here, the pages'
// controls by the pages.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "console/core/device/DeviceInfo.h"
#include "console/window/ConnectionPage.h"
#include "console/window/MessageDlg.h"
#include "console/window/ProcessorPage.h"
#include "console/window/RdsEditorPage.h"
#include "console/window/Unit1.h"

void TForm1::InfoReceived(const QByteArray& frameText) {
  InfoAction = 0;
  QListWidget* info = pageGeneral->lbProcInfo;
  const TInfoVerdict verdict = ReadInfoAnswer(frameText, State.DeviceInfo, State.ThisProdName);
  using Kind = TInfoVerdict::Kind;
  if (verdict.kind == Kind::OlderLayout) {
    info->addItems(verdict.Lines);
    return;
  }
  if (verdict.kind == Kind::NotCompatible) {
    MessageDlg(this, QString::fromLatin1(kNotCompatibleText), TMsgDlgType::mtWarning, mbOK);
    ResetDeviceView();
    InfoAction = 1;
    return;
  }
  info->clear();
  info->addItems(verdict.Lines);
  if (verdict.RdsAudioMute) {
    pageRDSGen->gbRdsAudioMute->show();
    State.FileVersionMin = 1;
  }
  if (verdict.kind == Kind::FirmwareNotCompatible) {
    MessageDlg(this, QString::fromLatin1(kFirmwareNotCompatibleText), TMsgDlgType::mtWarning, mbOK);
    ResetDeviceView();
    InfoAction = 1;
    return;
  }
  Fconform32xx = verdict.Conform32xx;
  FStereoCoder = verdict.StereoCoder;
  LayoutForModel();
}

void TForm1::LayoutForModel() {
  const TSetupModel model = SetupModel();
  if (!model.IsChangeOver && FChangeoverLayout) {
    // The changeover layout cannot be undone in this run: the program has to start again for this
    // device. Tell the operator and close the normal way, which keeps init.ini.
    MessageDlg(this,
               QStringLiteral("The window is laid out for another device model.\r\n"
                              "The program will close; start it again to work with this device."),
               TMsgDlgType::mtWarning, mbOK);
    ResetDeviceView();
    InfoAction = 1;
    close();
    return;
  }
  TRdsEditorPage& rds = *pageRDSGen;

  // RDS page and menu.
  const bool hasRds = model.HasRdsCoder;
  pcRDS->setTabVisible(pcRDS->indexOf(pageRDSGen), hasRds);
  btRdsMnu->setVisible(hasRds);

  // The station identifier: in the flags group with the RDS page, else on the Connection page
  // in a row under the information list, its editor flush right, "Update" beside "Get Info".
  if (hasRds) {
    pageGeneral->btUpdateSID->hide();
    rds.TakeBackStationId();
  } else if (rds.HoldsStationId()) {
    pageGeneral->TakeStationId(rds.lbStationID, rds.edStationID);
  }
  if (!hasRds) pageGeneral->btUpdateSID->show();
  rds.lbStationID->show();
  rds.edStationID->show();

  pgAudioProcessor->ApplyModel(model);
  if (model.IsChangeOver) FChangeoverLayout = true;

  btProcessorMnu->setVisible(model.HasPresets);
  pcRDS->setTabText(pcRDS->indexOf(pgAudioProcessor),
                    model.HasPresets ? QStringLiteral("Processor Params") : QStringLiteral("Audio/System"));
  btPassCodeMnu->setVisible(true);
  btSystemMnu->setVisible(true);
}
