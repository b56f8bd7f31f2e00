// The information answer: the information lines, the version rules and their messages, and the
// window laid out for the model found. Controls that a model shows or hides are looked up by
// name, so the pages that add them later are laid out with the rest.
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "console/DeviceInfo.h"
#include "console/MessageDlg.h"
#include "console/Unit1.h"

namespace {

template <class T = QWidget>
T* Control(const QObject* form, const char* name) {
  return form->findChild<T*>(QLatin1String(name));
}

void SetShown(const QObject* form, std::initializer_list<const char*> names, bool shown) {
  for (const char* name : names)
    if (QWidget* w = Control(form, name)) w->setVisible(shown);
}

void SetCaption(const QObject* form, const char* name, const QString& caption) {
  if (auto* l = Control<QLabel>(form, name)) l->setText(caption);
}

// The lists' positions are the values the device stores: reading the same model again must not
// add a second entry of the same name.
void AddItem(const QObject* form, const char* name, const QString& item) {
  if (auto* c = Control<QComboBox>(form, name); c && c->findText(item) < 0) c->addItem(item);
}

void SetTabShown(QTabWidget* tabs, QWidget* page, bool shown) {
  if (tabs && page) tabs->setTabVisible(tabs->indexOf(page), shown);
}

}  // namespace

void TForm1::InfoReceived(const QByteArray& frameText) {
  InfoAction = 0;
  const TInfoVerdict verdict = ReadInfoAnswer(frameText, DeviceInfo, ThisProdName);
  using Kind = TInfoVerdict::Kind;
  if (verdict.kind == Kind::OlderLayout) {
    lbProcInfo->addItems(verdict.Lines);
    return;
  }
  if (verdict.kind == Kind::NotCompatible) {
    MessageDlg(this, QString::fromLatin1(kNotCompatibleText), TMsgDlgType::mtWarning, mbOK);
    ResetDeviceView();
    InfoAction = 1;
    return;
  }
  lbProcInfo->clear();
  lbProcInfo->addItems(verdict.Lines);
  if (verdict.RdsAudioMute) {
    gbRdsAudioMute->show();
    FileVersionMin = 1;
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
  // RDS page and menu.
  const bool rds = HasRdsCoder();
  pcRDS->setTabVisible(pcRDS->indexOf(pageRDSGen), rds);
  btRdsMnu->setVisible(rds);

  // The station identifier: in the flags group with the RDS page, else on the Connection page
  // in a row under the information list, its editor flush right, "Update" beside "Get Info".
  if (rds) {
    btUpdateSID->hide();
    if (lbStationID->parentWidget() != gbFlags) {
      auto* flags = static_cast<QGridLayout*>(gbFlags->layout());
      flags->addWidget(lbStationID, 0, 0);
      flags->addWidget(edStationID, 0, 1);
    }
  } else if (lbStationID->parentWidget() == gbFlags) {
    auto* info = static_cast<QVBoxLayout*>(lbProcInfo->parentWidget()->layout());
    auto* row = info->findChild<QHBoxLayout*>(QStringLiteral("StationIdRow"));
    if (!row) {
      row = new QHBoxLayout;
      row->setObjectName(QStringLiteral("StationIdRow"));
      info->insertLayout(info->indexOf(lbProcInfo) + 1, row);
      row->addStretch(1);
    }
    row->insertWidget(0, lbStationID);
    row->addWidget(edStationID);
  }
  if (!rds) btUpdateSID->show();
  lbStationID->show();
  edStationID->show();
  SetShown(this, {"cbRdsEnabled", "seRdsLevel", "cxLabel12"}, rds);

  // Presets.
  const bool presets = HasPresets();
  SetTabShown(pcProcessor, pgProcPresets, presets);
  SetShown(this,
           {"cbDepPresets", "cxLabel13", "cxLabel14", "cxLabel17", "cbAnalogProc", "cbDigitalProc",
            "cbNetworkProc", "cxLabel21", "cbAudioOutDeemph", "seBypassInputLevel"},
           presets);

  if (!IsChangeOver() && FChangeoverLayout) {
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
    lbMainInput->setText(QStringLiteral("Audio Source 1"));
    lbBackInput->setText(QStringLiteral("Audio Source 2"));
    cxLabel49->setText(QStringLiteral("Audio Source 3"));
    cxLabel49->show();
    cbThirdInput->show();
  }

  if (IsChangeOver()) {
    FChangeoverLayout = true;
    const bool delay = IsDelay();
    SetShown(this, {"lbAudioDelay", "seAudioDelay"}, delay);
    cxLabel49->show();
    cbThirdInput->show();
    ShowStereoCoderControls(false);
    AddItem(this, "cbAudioOutputMode", QStringLiteral("MPX"));
    AddItem(this, "cbAudioOutputMode", QStringLiteral("OUT"));
    const bool mpx = IsMpxChangeover();
    if (mpx) {
      SetShown(this, {"gbMpx"}, true);
      for (const char* list : {"cbMainAudioInput", "cbBackAudioInput", "cbThirdInput", "cbFourthInput"})
        AddItem(this, list, QStringLiteral("MPX Input"));
      SetShown(this,
               {"cxLabel21", "seBypassInputLevel", "cbModulationType", "lbFOurthInput", "cbFourthInput"},
               true);
      SetCaption(this, "cxLabel21", QStringLiteral("MPX AudioLevel dB"));
      if (auto* level = Control<QSpinBox>(this, "seBypassInputLevel")) level->setRange(-12, 12);
      ShowMpxDecoder();
    }
    lbMainInput->setText(QStringLiteral("Input 1:"));
    lbBackInput->setText(QStringLiteral("Input 2:"));
    SetShown(this, {"cxLabel24", "cbAudioOutputMode"}, false);
    const QWidget* mpxGroup = Control(this, "gbMpx");
    SetShown(this, {"cbAudioOutDeemph"}, mpx && mpxGroup && !mpxGroup->isHidden());
    SetShown(this, {"cxLabel23", "lbLimiters", "LimScale", "pbHfLim"}, false);
    for (const char* name : {"pbAgc", "scAgc"})
      if (QWidget* w = Control(this, name)) w->setFixedWidth(0);
    // The input bars side by side at the middle position, the input labels under their pairs.
    for (QProgressBar* bar : InLevelBars) bar->setValue(50);
    lbOutput->show();
    lbOutput->setStyleSheet(QStringLiteral("color: rgb(0, 255, 0);"));
    BarLabels[3]->setVisible(mpx);
  }

  const bool presetsShown = pcProcessor->isTabVisible(pcProcessor->indexOf(pgProcPresets));
  lbOnair->setText(presetsShown ? QStringLiteral("Onair :") : QString());
  btProcessorMnu->setVisible(presetsShown);
  pcRDS->setTabText(pcRDS->indexOf(pgAudioProcessor),
                    presetsShown ? QStringLiteral("Processor Params") : QStringLiteral("Audio/System"));

  btPassCodeMnu->setVisible(true);
  btSystemMnu->setVisible(true);
}

void TForm1::SetConform32xx(bool value) {
  Fconform32xx = value;
  if (!IsChangeOver()) SetShown(this, {"cbInputHPF", "cbMpxLimiter", "seMpxPower", "lbMpxPower"}, value);
  for (const char* name : {"seDigitalInputLevel", "seNetworkInputLevel"})
    if (auto* s = Control<QAbstractSpinBox>(this, name)) {
      if (auto* i = qobject_cast<QSpinBox*>(s)) i->setMaximum(value ? 12 : 6);
      if (auto* d = qobject_cast<QDoubleSpinBox*>(s)) d->setMaximum(value ? 12 : 6);
    }
  if (auto* analog = Control<QDoubleSpinBox>(this, "seAnalogInputLevel")) {
    analog->setRange(-12, 12);
    analog->setDecimals(value ? 1 : 0);
    analog->setSingleStep(value ? 0.1 : 1);
  }
}

void TForm1::ShowStereoCoderControls(bool value) {
  SetShown(this,
           {"cxLabel16", "cxLabel15", "seProcPilotLevel", "seProcPilotPhase", "cbModulationType",
            "cbProcPreemphasis", "seMpxOutputLevel", "seMpxAudioLevel", "cxLabel40", "cxLabel41", "cxLabel25",
            "cxLabel26"},
           value);
  SetShown(this, {"seOutClipLevel", "cbPreemphLimiter", "lbOutClipLevel"}, value && IsCoderOnly());
}

void TForm1::ShowMpxDecoder() {
  AddItem(this, "cbAudioInput", QStringLiteral("MPX Input"));
  InLevelBars[6]->show();
  InLevelBars[7]->show();
  for (QFrame* lamp : Shapes) lamp->show();
  if (auto* modulation = Control<QComboBox>(this, "cbModulationType")) {
    modulation->clear();
    modulation->addItems({QStringLiteral("STEREO"), QStringLiteral("MONO")});
  }
}
