#pragma once
// TSystemSetupPage: the editors of the device's system setup record, on the two tabs of the
// processor page that hold them: "AUDIO Input-Output" (pgProgAudioIO) and "System" (pgProcSys).
// The record is shown on and gathered from both tabs at once, so one page object owns both tabs
// and their controls; the processor page puts the two tabs into its page control.
//
// The editors that the setup page's layout does not hold yet stay null; the model layout and the
// device view pass over a null editor.
#include <QObject>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

class TSystemSetupPage : public QObject {
  Q_OBJECT
 public:
  explicit TSystemSetupPage(QObject* parent = nullptr);

  // The backup controls enabled as their check box says.
  void cbAudioBackupEnabledClick(QObject* sender);
  // The processor lists and the device's network editors emptied (the device was forgotten, or
  // presets are about to be read).
  void ClearProcLists();
  void ClearNetworkEditors();
  // The RDS-enabled bit of a flags answer.
  void ShowRdsEnabled(bool on);

  // ---- "AUDIO Input-Output" ----
  QWidget* pgProgAudioIO = nullptr;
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
  QComboBox* cbAudioInput = nullptr;
  QDoubleSpinBox* seAnalogInputLevel = nullptr;
  QSpinBox* seDigitalInputLevel = nullptr;
  QSpinBox* seNetworkInputLevel = nullptr;
  QLabel* cxLabel21 = nullptr;
  QSpinBox* seBypassInputLevel = nullptr;
  QLabel* cxLabel24 = nullptr;
  QComboBox* cbAudioOutputMode = nullptr;
  QLabel* cxLabel23 = nullptr;
  QComboBox* cbAudioOutDeemph = nullptr;
  QCheckBox* cbDepPresets = nullptr;
  QLabel* cxLabel13 = nullptr;
  QComboBox* cbAnalogProc = nullptr;
  QLabel* cxLabel14 = nullptr;
  QComboBox* cbDigitalProc = nullptr;
  QLabel* cxLabel17 = nullptr;
  QComboBox* cbNetworkProc = nullptr;
  QCheckBox* cbInputHPF = nullptr;
  QLabel* lbAudioDelay = nullptr;
  QSpinBox* seAudioDelay = nullptr;
  QGroupBox* gbMpx = nullptr;

  // ---- "System" ----
  QWidget* pgProcSys = nullptr;
  QCheckBox* cbRdsEnabled = nullptr;
  QLabel* cxLabel12 = nullptr;
  QDoubleSpinBox* seRdsLevel = nullptr;
  QLabel* cxLabel15 = nullptr;
  QDoubleSpinBox* seProcPilotLevel = nullptr;
  QLabel* cxLabel16 = nullptr;
  QSpinBox* seProcPilotPhase = nullptr;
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
};
