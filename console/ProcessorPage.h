#pragma once
// TProcessorPage: the "Processor Params" tab (pgAudioProcessor, captioned "Audio/System" on
// models without presets). Its page control pcProcessor holds the presets tab (TPresetsPage) and
// the two tabs of the system setup (TSystemSetupPage); the level bars stand beside them and the
// processor commands below.
#include <QWidget>

#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class TPresetsPage;
class TSystemSetupPage;

class TProcessorPage : public QWidget {
  Q_OBJECT
 public:
  explicit TProcessorPage(QWidget* parent = nullptr);

  // "Save Onair" only on the presets tab, which then takes the focus.
  void pcProcessorChange(QObject* sender);

  QTabWidget* pcProcessor = nullptr;
  TPresetsPage* pgProcPresets = nullptr;
  TSystemSetupPage* Setup = nullptr;

  // Level bars: four stereo inputs (pbAnaL, pbAnaR, pbDigL, pbDigR, pbNetL, pbNetR, pb_MpxL,
  // pb_MpxR) and the output (pB_opL, pB_opR); the input labels ANA, DIG, NET, MPX (their Tag the
  // input number) and one backup lamp per input below them.
  QGroupBox* gbLevels = nullptr;
  std::array<QProgressBar*, 8> InLevelBars{};
  std::array<QProgressBar*, 2> OutLevelBars{};
  std::array<QLabel*, 4> BarLabels{};
  std::array<QFrame*, 4> Shapes{};
  QLabel* lbOutput = nullptr;
  // The limiter and AGC meters; they come with the meters' own controls (null until then).
  QLabel* lbLimiters = nullptr;
  QWidget* LimScale = nullptr;
  QWidget* pbHfLim = nullptr;
  QWidget* pbAgc = nullptr;
  QWidget* scAgc = nullptr;

  // Commands of the processor tabs.
  QGroupBox* gbProcCmds = nullptr;
  QPushButton* btReadProcessor = nullptr;
  QPushButton* btSaveProcOnair = nullptr;
};
