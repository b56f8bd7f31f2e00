#pragma once
// TProcessorPage: the "Processor Params" tab (pgAudioProcessor, captioned "Audio/System" on
// models without presets). Its page control pcProcessor holds the presets tab (TPresetsPage) and
// the two tabs of the system setup (TSystemSetupPage); the level meters stand beside them and the
// processor commands below. The MPX decoder's meters (MPX, pilot and RDS levels, received PI)
// stand in the setup page's "MPX Decoder" group.
//
// The page shows what the meter answers say (worked out by MeterDisplay) and lays its
// meters out for the device model.
#include <QWidget>

#include <array>

#include "console/core/meters/MeterDisplay.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TBarTicker;
class TInputLabel;
class TLampShape;
class TPresetsPage;
class TSystemSetupPage;
class TVgl_Scale;
class Vgl_ProgressBarBox;
struct TConsoleState;
struct TSetupModel;

class TProcessorPage : public QWidget {
  Q_OBJECT
 public:
  // The level bars tick on `ticker`, which the window showing the page owns.
  TProcessorPage(TConsoleState& state, TBarTicker& ticker, QWidget* parent = nullptr);

  // "Save Onair" only on the presets tab, which then takes the focus.
  void pcProcessorChange(QObject* sender);

  // ---- meter display ----
  // The text colour of a status label: kind meters::kGreenKind, meters::kRedKind or any other.
  static void SetIndicatorColor(QLabel* label, qint32 kind, bool state);
  // One meter answer: hardware bypass, the limiter/clip-level mode when it changed, the bars, the
  // gate and clip lamps.
  void ShowMeters(const meters::TMeterView& view);
  // The clip-level mode is kept in pbMasterLim's Hidden state.
  bool ClipLevelMode() const;
  void SetClipLevelMode(bool clipLevel);
  // The input labels for the input on air (0..3); on MPX changeover models also the MPX label
  // and the output label, which takes the on-air input's caption.
  void ShowInputLabels(int input, bool mpxChangeover);
  void ShowMpxLevels(const meters::TMpxLevelsView& view);
  void ShowBackupStatus(const meters::TBackupView& view);

  // ---- layout for the model ----
  // The presets tab, the setup page's editors and the meters for the device model; a changeover
  // model's layout cannot be undone.
  void ApplyModel(const TSetupModel& model);
  // The changeover layout: the input bars 15 pixels wide side by side at the middle position,
  // thick input labels under their pairs, the output label shown in lime, the MPX label on MPX
  // changeover models, the input scale right of the last input bar shown, no HF limiter, AGC or
  // limiter scale. It cannot be undone.
  void LayOutLevelsForChangeover(bool mpx);
  // The AGC scale's colours: readable on preset models, black (unseen) on the others.
  void ShowAgcScale(bool shown);
  // MPX changeover models: the MPX input bars and the backup lamps shown.
  void ShowMpxDecoder();

  QTabWidget* pcProcessor = nullptr;
  TPresetsPage* pgProcPresets = nullptr;
  TSystemSetupPage* Setup = nullptr;

  // ---- level meters (gbLevels) ----
  QGroupBox* gbLevels = nullptr;
  // Input bars: pbAnaL, pbAnaR, pbDigL, pbDigR, pbNetL, pbNetR, pb_MpxL, pb_MpxR; output bars
  // pB_opL, pB_opR; the scales beside them.
  std::array<Vgl_ProgressBarBox*, 8> InLevelBars{};
  std::array<Vgl_ProgressBarBox*, 2> OutLevelBars{};
  TVgl_Scale* Vgl_Scale1 = nullptr;
  TVgl_Scale* Vgl_Scale3 = nullptr;
  // The input labels ANA, DIG, NET, MPX (their Tag the input number), one backup lamp per input
  // below them, the output label.
  std::array<TInputLabel*, 4> BarLabels{};
  std::array<TLampShape*, 4> Shapes{};
  TInputLabel* lbOutput = nullptr;
  QLabel* cxLabel42 = nullptr;   // "INPUTS"
  QLabel* cxLabel47 = nullptr;   // "OUTPUT"
  QLabel* lbClip = nullptr;      // "ANALOGUE CLIP"
  QLabel* lbHwBypass = nullptr;  // "HW BYPASS!"
  // The limiters and the AGC.
  QFrame* cxGroupBox2 = nullptr;
  QLabel* lbLimiters = nullptr;
  Vgl_ProgressBarBox* pbBassLim = nullptr;
  Vgl_ProgressBarBox* pbMasterLim = nullptr;
  Vgl_ProgressBarBox* pbHfLim = nullptr;
  TVgl_Scale* LimScale = nullptr;
  Vgl_ProgressBarBox* pbAgc = nullptr;
  TVgl_Scale* scAgc = nullptr;
  QLabel* lbb1 = nullptr;       // "B"
  QLabel* lbb2 = nullptr;       // "M"
  QLabel* lbb3 = nullptr;       // "HF"
  QLabel* cxLabel46 = nullptr;  // "AGC"
  QLabel* lbGated = nullptr;    // "GATE"

  // ---- MPX decoder meters (gbMpxLevels, in the setup page's "MPX Decoder" group) ----
  QFrame* gbMpxLevels = nullptr;
  QWidget* pnl_mpxlabels = nullptr;
  QWidget* pnl_mpxvalues = nullptr;
  Vgl_ProgressBarBox* pbMpxInputLevel = nullptr;
  Vgl_ProgressBarBox* pbPilotLevel = nullptr;
  Vgl_ProgressBarBox* pbRdsLevel = nullptr;
  TVgl_Scale* sc_MpxLevel = nullptr;
  TVgl_Scale* sc_PilotLevel = nullptr;
  TVgl_Scale* sc_RdsLevel = nullptr;
  QLabel* lbMpxHead = nullptr;
  QLabel* lbPilotHead = nullptr;
  QLabel* lbRdsHead = nullptr;
  QLabel* lbMpxLev = nullptr;
  QLabel* lbPilotLev = nullptr;
  QLabel* lbRdsLev = nullptr;
  QLabel* lbRdsPI = nullptr;

  // Commands of the processor tabs.
  QGroupBox* gbProcCmds = nullptr;
  QPushButton* btReadProcessor = nullptr;
  // "Update": the edited preset on the presets tab, else the whole setup record.
  QPushButton* cxButton9 = nullptr;
  QPushButton* btSaveProcOnair = nullptr;

 protected:
  // The meters are placed for their texts in the font: again when the font changes.
  void changeEvent(QEvent* event) override;

 private:
  void BuildLevels(TBarTicker& ticker);
  void BuildMpxLevels(TBarTicker& ticker);
  // Places the level meters, their rows and columns as far apart as the font's texts need: the
  // input bars in pairs over their labels, the input scale right of the last input bar shown,
  // the outputs, their scale and the limiter group after it; the captions at their texts' widths.
  void ArrangeLevels();
  // Places the MPX decoder's meters: a column per level, as wide as its head and values need.
  void ArrangeMpxLevels();

  bool changeoverLayout_ = false;
};
