// The system setup on the window: the record shown on the setup page and gathered back, the
// on-air input changed from its label under the level bars, and the RDS page's ways into the
// setup page (the alarm time-out).
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "console/window/MessageDlg.h"
#include "console/window/ProcessorPage.h"
#include "console/window/RdsEditorPage.h"
#include "console/window/SystemSetupPage.h"
#include "console/window/Unit1.h"
#include "console/window/controls/InputLabel.h"

TSetupModel TForm1::SetupModel() const {
  TSetupModel m;
  m.HasPresets = State.HasPresets();
  m.IsChangeOver = State.IsChangeOver();
  m.IsDelay = State.IsDelay();
  m.IsMpxChangeover = State.IsMpxChangeover();
  m.Conform32xx = Conform32xx();
  m.HasRdsCoder = State.HasRdsCoder();
  m.StereoCoder = FStereoCoder;
  m.IsCoderOnly = State.IsCoderOnly();
  return m;
}

void TForm1::ShowSetup() {
  if (!pcRDS->isTabVisible(pcRDS->indexOf(pageRDSGen)))
    pageRDSGen->edStationID->setText(SetupStationId(State.SystemSetup));
  pgAudioProcessor->Setup->ShowSetup(State.SystemSetup, SetupModel());
  // On preset models the display ends with the preset on air, selected and in its editors.
  if (State.HasPresets()) ShowOnAirPreset();
}

void TForm1::SetupFromControls(TSetupRecord& setup) {
  const TRdsEditorPage& rds = *pageRDSGen;
  setup.FlagBits = WithBits(setup.FlagBits, TRdsFlagsRecord::RtEnabledMask, rds.cbRtEnabled->isChecked());
  setup.MuteBits = WithBits(setup.MuteBits, TRdsFlagsRecord::MuteBit, rds.cbRdsMute->isChecked());
  pgAudioProcessor->Setup->SetupFromControls(setup, SetupModel());
}

void TForm1::lbNetInputClick(QObject* sender) {
  const int input = TagOf(sender);
  TSetupRecord& setup = State.SystemSetup;
  if (input < 0 || input >= static_cast<int>(AudioInputNames.size()) || input == setup.CurrentAudioInput)
    return;
  if (TransferRunning()) return;
  if (setup.Backup_ModeFlags & kBackupEnabledBit) {
    MessageDlg(this, QStringLiteral("Cannot change audio source while audio backup is active."),
               TMsgDlgType::mtWarning, mbOK);
    return;
  }
  if (MessageDlg(this, InputChangeQuestion(input), TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  const int onAir = setup.CurrentAudioInput;
  setup.CurrentAudioInput = static_cast<quint8>(input);
  pgAudioProcessor->Setup->ShowAudioInput(input);
  if (WriteDeviceBlock(itSetup, setupfield::CurrentAudioInput.Offset, setup, 1)) return;
  // Refused: the record and the list go back to the input the device keeps on air, so that the
  // next whole-record Update cannot change it without the question.
  setup.CurrentAudioInput = static_cast<quint8>(onAir);
  pgAudioProcessor->Setup->ShowAudioInput(onAir);
}

void TForm1::btSetAlarmTimeoutClick(QObject*) {
  TSystemSetupPage& setup = *pgAudioProcessor->Setup;
  pcRDS->setCurrentWidget(pgAudioProcessor);
  // The editor lies on the "AUDIO Input-Output" tab, which comes to the front so that it can take
  // the focus.
  pgAudioProcessor->pcProcessor->setCurrentWidget(setup.pgProgAudioIO);
  setup.seAlmTimeout->setFocus();
}

void TForm1::BindSetupCommands() {
  TSystemSetupPage& setup = *pgAudioProcessor->Setup;
  TRdsEditorPage& rds = *pageRDSGen;
  connect(rds.btSetAlarmTimeout, &QPushButton::clicked, this,
          [this, &rds] { btSetAlarmTimeoutClick(rds.btSetAlarmTimeout); });
  connect(rds.cbRdsMute, &QCheckBox::toggled, &setup, &TSystemSetupPage::ApplyAlarmTimeoutRule);
  // The changeover layout binds the input labels to the input change.
  for (TInputLabel* label : pgAudioProcessor->BarLabels)
    connect(label, &TInputLabel::clicked, this, [this, label] {
      if (FChangeoverLayout) lbNetInputClick(label);
    });
}
