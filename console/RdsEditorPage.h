#pragma once
// TRdsEditorPage: the "RDS Generator" tab (pageRDSGen). Its page control pcRdsPages holds the
// flags, PS, RadioText and AF list pages (each page's Tag is the item kind its Read and Write
// buttons act on); the command box menuBox beside them is relabelled for the active page. The
// page fills its lists and grids at start-up and shows what the decoder reads into them.
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class TStringGrid;
struct TConsoleState;
struct TFlagsView;

class TRdsEditorPage : public QWidget {
  Q_OBJECT
 public:
  explicit TRdsEditorPage(TConsoleState& state, QWidget* parent = nullptr);

  // ---- start-up ----
  // The country list, sorted by name, each entry carrying its PI country digit.
  void FillCountryList();
  // The PTY list (RBDS names with `usPty`), the AF list chooser and the three grids.
  void FillRdsLists(bool usPty, bool asciiSafe);

  // ---- handlers ----
  // Relabels the command box for the active page and shows the selected AF list there.
  void pcRdsPagesChange(QObject* sender);
  // Shows AF list `index` in the grid: each slot's frequency and name, both empty for an empty
  // slot; the cursor goes to the first slot. An index that names no list does nothing.
  void lbListsItemClick(int index);
  // Clears the RDS data of the page and of the AF lists.
  void RdsCleanup();

  // ---- what the decoder read ----
  void ShowPsName(int index, const QString& text, int duration);
  void ShowRadioText(int index, const QString& text, int duration);
  void ShowFlags(const TFlagsView& flags);
  // What the flags page holds, for the flags block (the RDS-enabled bit is the system page's).
  TFlagsView FlagsShown() const;
  // Rows 1..`rows` of a PS or RadioText grid emptied and unmarked before their read.
  static void EmptyTextRows(TStringGrid* grid, int rows);
  // The modified marks of rows 1..`count` removed.
  static void ClearRowModified(TStringGrid* grid, int count);

  // ---- the station identifier, which the model layout may lend to the Connection page ----
  bool HoldsStationId() const;
  // Puts the station identifier's label and editor back into the flags group.
  void TakeBackStationId();

  // Pages of pcRdsPages.
  QTabWidget* pcRdsPages = nullptr;
  QWidget* pageFlags = nullptr;
  QWidget* pagePS = nullptr;
  QWidget* pageRadioText = nullptr;
  QWidget* pageAF = nullptr;

  // Flags page.
  QGroupBox* gbFlags = nullptr;
  QLabel* lbStationID = nullptr;
  QLineEdit* edStationID = nullptr;
  QComboBox* cbPTY = nullptr;
  QComboBox* cbCountryCode = nullptr;
  QComboBox* cbCoverage = nullptr;
  QLineEdit* edPI = nullptr;
  QCheckBox* cbTA = nullptr;
  QCheckBox* cbTP = nullptr;
  QCheckBox* cbMusicspeech = nullptr;
  QCheckBox* cbArtificialHead = nullptr;
  QCheckBox* cbCompressed = nullptr;
  QCheckBox* cbRtEnabled = nullptr;
  QCheckBox* cbStereo = nullptr;
  QGroupBox* gbRdsAudioMute = nullptr;
  QCheckBox* cbRdsMute = nullptr;
  QPushButton* btSetAlarmTimeout = nullptr;

  // PS, RadioText and AF list pages.
  TStringGrid* grPS = nullptr;
  TStringGrid* grRT = nullptr;
  TStringGrid* grAFS = nullptr;
  QListWidget* lbLists = nullptr;

  // The command box.
  QWidget* menuBox = nullptr;
  QGroupBox* gbRdsGeneralCmds = nullptr;
  QPushButton* btReadCoder = nullptr;
  QPushButton* btProgramCoder = nullptr;
  QPushButton* btAbort = nullptr;
  QGroupBox* gbRdsPageCmds = nullptr;
  QPushButton* btWrite = nullptr;
  QPushButton* btWriteModified = nullptr;
  QPushButton* btClearAll = nullptr;
  QPushButton* btClearSelected = nullptr;
  QPushButton* btRead = nullptr;

  // The station identifier's place in the flags group as designed.
  int edstationid_prev_top = 0;
  int edstationid_prev_left = 0;
  int lbStationId_prev_top = 0;
  int lbStationId_prev_left = 0;

 private:
  void BuildFlagsPage();
  void BuildCommandBox();

  TConsoleState& state_;
};
