// The information answer: the information lines, the version rules and their messages, and the
// window laid out for the model found. The model rules reach the pages' controls by their typed
// members; an editor that its page does not hold yet is null and passed over.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "console/core/device/DeviceInfo.h"
#include "console/window/ConnectionPage.h"
#include "console/window/MessageDlg.h"
#include "console/window/PresetsPage.h"
#include "console/window/ProcessorPage.h"
#include "console/window/RdsEditorPage.h"
#include "console/window/SystemSetupPage.h"
#include "console/window/Unit1.h"
#include "console/window/controls/LampShape.h"
#include "console/window/controls/TBarPbox.h"

namespace {

void SetShown(std::initializer_list<QWidget*> controls, bool shown) {
  for (QWidget* w : controls)
    if (w) w->setVisible(shown);
}

// The lists' positions are the values the device stores: reading the same model again must not
// add a second entry of the same name.
void AddItem(QComboBox* list, const QString& item) {
  if (list && list->findText(item) < 0) list->addItem(item);
}

}  // namespace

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
  SetConform32xx(verdict.Conform32xx);
  ShowStereoCoderControls(verdict.StereoCoder);
  LayoutForModel();
}

void TForm1::LayoutForModel() {
  TRdsEditorPage& rds = *pageRDSGen;
  TProcessorPage& processor = *pgAudioProcessor;
  TSystemSetupPage& setup = *processor.Setup;

  // RDS page and menu.
  const bool hasRds = State.HasRdsCoder();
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
  SetShown({setup.cbRdsEnabled, setup.seRdsLevel, setup.cxLabel12}, hasRds);

  // Presets.
  const bool presets = State.HasPresets();
  QTabWidget* tabs = processor.pcProcessor;
  tabs->setTabVisible(tabs->indexOf(processor.pgProcPresets), presets);
  SetShown({setup.cbDepPresets, setup.cxLabel13, setup.cxLabel14, setup.cxLabel17, setup.cbAnalogProc,
            setup.cbDigitalProc, setup.cbNetworkProc, setup.cxLabel21, setup.cbAudioOutDeemph,
            setup.seBypassInputLevel},
           presets);

  if (!State.IsChangeOver() && FChangeoverLayout) {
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

  if (Conform32xx()) {
    setup.lbMainInput->setText(QStringLiteral("Audio Source 1"));
    setup.lbBackInput->setText(QStringLiteral("Audio Source 2"));
    setup.cxLabel49->setText(QStringLiteral("Audio Source 3"));
    setup.cxLabel49->show();
    setup.cbThirdInput->show();
  }

  if (State.IsChangeOver()) {
    FChangeoverLayout = true;
    SetShown({setup.lbAudioDelay, setup.seAudioDelay}, State.IsDelay());
    setup.cxLabel49->show();
    setup.cbThirdInput->show();
    ShowStereoCoderControls(false);
    AddItem(setup.cbAudioOutputMode, QStringLiteral("MPX"));
    AddItem(setup.cbAudioOutputMode, QStringLiteral("OUT"));
    const bool mpx = State.IsMpxChangeover();
    if (mpx) {
      SetShown({setup.gbMpx}, true);
      for (QComboBox* list :
           {setup.cbMainAudioInput, setup.cbBackAudioInput, setup.cbThirdInput, setup.cbFourthInput})
        AddItem(list, QStringLiteral("MPX Input"));
      SetShown({setup.cxLabel21, setup.seBypassInputLevel, setup.cbModulationType, setup.lbFOurthInput,
                setup.cbFourthInput},
               true);
      setup.cxLabel21->setText(QStringLiteral("MPX AudioLevel dB"));
      setup.seBypassInputLevel->setRange(-12, 12);
      processor.ShowMpxDecoder();
    }
    setup.lbMainInput->setText(QStringLiteral("Input 1:"));
    setup.lbBackInput->setText(QStringLiteral("Input 2:"));
    SetShown({setup.cxLabel24, setup.cbAudioOutputMode}, false);
    SetShown({setup.cbAudioOutDeemph}, mpx && !setup.gbMpx->isHidden());
    SetShown({setup.cxLabel23}, false);
    // No limiter scale, HF limiter or AGC; the input bars side by side at the middle position,
    // the input labels under their pairs.
    processor.LayOutLevelsForChangeover(mpx);
  }

  const bool presetsShown = tabs->isTabVisible(tabs->indexOf(processor.pgProcPresets));
  processor.pgProcPresets->lbOnair->setText(presetsShown ? QStringLiteral("Onair :") : QString());
  processor.ShowAgcScale(presetsShown);
  btProcessorMnu->setVisible(presetsShown);
  pcRDS->setTabText(pcRDS->indexOf(pgAudioProcessor),
                    presetsShown ? QStringLiteral("Processor Params") : QStringLiteral("Audio/System"));

  btPassCodeMnu->setVisible(true);
  btSystemMnu->setVisible(true);
}

void TForm1::SetConform32xx(bool value) {
  Fconform32xx = value;
  pgAudioProcessor->Setup->SetConform32xx(value, State.IsChangeOver());
}

void TForm1::ShowStereoCoderControls(bool value) {
  pgAudioProcessor->Setup->ShowStereoCoderControls(value, State.IsCoderOnly());
}
