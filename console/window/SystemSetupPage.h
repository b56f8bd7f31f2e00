#pragma once
// TSystemSetupPage: the editors of the device's system setup record, on the two tabs of the
// processor page that hold them: "AUDIO Input-Output" (pgProgAudioIO) and "System" (pgProcSys).
// The record is shown on and gathered from both tabs at once, so one page object owns both tabs
// and their controls; the processor page puts the two tabs into its page control. Which editor
// shows which bytes on which model is SetupEditors' table; ApplyModel shows, hides and relabels
// the controls for the device model.
#include <QObject>

#include <array>
#include <functional>

#include "console/core/processor/SetupEditors.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QSpinBox;
class QVBoxLayout;
class QWidget;

class TSystemSetupPage : public QObject {
  Q_OBJECT
 public:
  explicit TSystemSetupPage(QObject* parent = nullptr);

  // ---- the record ----
  // The record in the editors of the model (the setup display's part on this page). The preset
  // choices for the digital and network inputs take the items of the analog input's list first.
  void ShowSetup(const TSetupRecord& setup, const TSetupModel& model);
  // The editors into the record; an editor that could not show the value it was given, and has
  // not been changed since, leaves its bytes as they were.
  void SetupFromControls(TSetupRecord& setup, const TSetupModel& model) const;
  // The first of the device's network editors (address, mask, gateway) that would go into the
  // record but holds no IPv4 address, with its caption; a null editor when there is none.
  struct TWrongAddress {
    QLineEdit* Editor = nullptr;
    QString Caption;
  };
  TWrongAddress WrongAddress(const TSetupModel& model) const;
  // The input on air chosen from its label: the input list selects it.
  void ShowAudioInput(int input);
  // The preset choice of input `input` (0 analog, 1 digital, 2 network) at list position `position`.
  void ShowInputPreset(int input, int position);

  // ---- handlers ----
  // The backup controls enabled as their check box says, the alarm time-out also by the RDS page's
  // "Switch off RDS on audio mute".
  void cbAudioBackupEnabledClick(QObject* sender);
  // The three preset choices enabled exactly while "Source dependent presets" is ticked.
  void cbDepPresetsClick(QObject* sender);
  // The alarm time-out editor enabled while audio backup or the RDS mute box is ticked.
  void ApplyAlarmTimeoutRule();
  // Whether the RDS page's "Switch off RDS on audio mute" is ticked; the main window sets it.
  std::function<bool()> RdsMuteTicked;

  // ---- what the main window does to the page ----
  // The processor lists and the device's network editors emptied (the device was forgotten, or
  // presets are about to be read).
  void ClearProcLists();
  void ClearNetworkEditors();
  // The RDS-enabled bit of a flags answer.
  void ShowRdsEnabled(bool on);
  // The editors of the model shown, captioned and ranged, its lists' choices added. The
  // changeover layout cannot be undone: after it, no other model is applied in the run.
  void ApplyModel(const TSetupModel& model);
  // The processor page's meters of the MPX decoder beside the decoder's settings, and `received`
  // (the PI received on the monitored input) under the settings.
  void AddMpxDecoderMeters(QWidget* meters, QLayout* received);
  // The control of an editor of the record.
  QWidget* Editor(TSetupEditor editor) const { return editors_[static_cast<size_t>(editor)]; }

  // ---- "AUDIO Input-Output" ----
  QWidget* pgProgAudioIO = nullptr;
  QComboBox* cbAudioInput = nullptr;
  QDoubleSpinBox* seAnalogInputLevel = nullptr;
  QDoubleSpinBox* seDigitalInputLevel = nullptr;
  QDoubleSpinBox* seNetworkInputLevel = nullptr;
  QLabel* cxLabel21 = nullptr;
  QDoubleSpinBox* seBypassInputLevel = nullptr;
  QCheckBox* cbInputHPF = nullptr;
  QLabel* lbAudioDelay = nullptr;
  QSpinBox* seAudioDelay = nullptr;
  QDoubleSpinBox* seAudioOutputLevel = nullptr;
  QLabel* cxLabel24 = nullptr;
  QComboBox* cbAudioOutputMode = nullptr;
  QLabel* cxLabel23 = nullptr;
  QComboBox* cbAudioOutDeemph = nullptr;
  QDoubleSpinBox* seDigAudioOutputLevel = nullptr;
  QCheckBox* cbDepPresets = nullptr;
  QLabel* cxLabel13 = nullptr;
  QComboBox* cbAnalogProc = nullptr;
  QLabel* cxLabel14 = nullptr;
  QComboBox* cbDigitalProc = nullptr;
  QLabel* cxLabel17 = nullptr;
  QComboBox* cbNetworkProc = nullptr;
  QGroupBox* gbAudioBackup = nullptr;
  QCheckBox* cbAudioBackupEnabled = nullptr;
  QLabel* lbMainInput = nullptr;
  QComboBox* cbMainAudioInput = nullptr;
  QLabel* lbBackInput = nullptr;
  QComboBox* cbBackAudioInput = nullptr;
  QLabel* cxLabel49 = nullptr;
  QComboBox* cbThirdInput = nullptr;
  QLabel* lbFOurthInput = nullptr;
  QComboBox* cbFourthInput = nullptr;
  QSpinBox* seAlmTimeout = nullptr;
  QSpinBox* seBackTimeout = nullptr;
  QSpinBox* seAlmThreshold = nullptr;
  // The MPX decoder of MPX changeover models; the processor page puts the decoder's meters in it.
  QGroupBox* gbMpx = nullptr;
  QLineEdit* edPiToMatch = nullptr;
  QCheckBox* cbCheckPI = nullptr;
  QCheckBox* cbIgnoreRegional = nullptr;
  QLabel* lbMPXMode = nullptr;
  QLabel* lbMPXDeemph = nullptr;

  // ---- "System" ----
  QWidget* pgProcSys = nullptr;
  QCheckBox* cbRdsEnabled = nullptr;
  QLabel* cxLabel12 = nullptr;
  QDoubleSpinBox* seRdsLevel = nullptr;
  QLabel* cxLabel15 = nullptr;
  QDoubleSpinBox* seProcPilotLevel = nullptr;
  QLabel* cxLabel16 = nullptr;
  QDoubleSpinBox* seProcPilotPhase = nullptr;
  QLabel* cxLabel40 = nullptr;
  QComboBox* cbModulationType = nullptr;
  QLabel* cxLabel41 = nullptr;
  QComboBox* cbProcPreemphasis = nullptr;
  QLabel* cxLabel25 = nullptr;
  QDoubleSpinBox* seMpxOutputLevel = nullptr;
  QLabel* cxLabel26 = nullptr;
  QSpinBox* seMpxAudioLevel = nullptr;
  QLabel* lbOutClipLevel = nullptr;
  QDoubleSpinBox* seOutClipLevel = nullptr;
  QCheckBox* cbPreemphLimiter = nullptr;
  QCheckBox* cbMpxLimiter = nullptr;
  QLabel* lbMpxPower = nullptr;
  QDoubleSpinBox* seMpxPower = nullptr;
  QLineEdit* edProcessorIp = nullptr;
  QLineEdit* edNetMask = nullptr;
  QLineEdit* edProcessorGateway = nullptr;
  QSpinBox* seProcNetPort = nullptr;

 private:
  void BuildAudioPage();
  void BuildSystemPage();
  // The editors by TSetupEditor, and the operator's changes that release a held editor.
  void ListEditors();
  void Show(const TSetupRecord& setup, const TSetupEditorField& field);
  void Store(TSetupRecord& setup, const TSetupEditorField& field) const;
  // The firmware 3.2 rules: the input filter and the MPX power limiter shown with them (but for
  // changeover models, which leave them as they are), the input levels' ranges and steps.
  void SetConform32xx(bool value, bool changeover);
  // The stereo coder's editors shown or hidden; the output clip editors only on coder-only models.
  void ShowStereoCoderControls(bool value, bool coderOnly);
  // MPX changeover models: "MPX Input" among the inputs, the decoder's two modulation choices, and
  // the modulation and deemphasis lists moved into the MPX decoder group, beside "Mode" and
  // "Deemph".
  void ShowMpxDecoderChoices();
  void TakeMpxDecoderChoices();

  std::array<QWidget*, kSetupEditorCount> editors_{};
  // Editors that could not show the value of the record they were given and have not been
  // changed since.
  std::array<bool, kSetupEditorCount> held_{};
  // The MPX decoder's settings, left of its meters in gbMpx.
  QVBoxLayout* mpxSettings_ = nullptr;
};
