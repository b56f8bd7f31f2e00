#pragma once
// TRdsEditorPage: the "RDS Generator" tab (pageRDSGen). Its page control pcRdsPages holds the
// flags, PS, RadioText and AF list pages (each page's Tag is the item kind its Read and Write
// buttons act on); the command box menuBox beside them is relabelled for the active page. The
// page edits the RDS data set: the flags page's controls, the PS and RadioText grids (rows the
// operator changed marked in red), and the AF lists (the list chosen in lbLists shown in grAFS,
// every change stored into the lists at once). It fills its lists and grids at start-up, shows
// what the decoder reads, and gives and takes the data set of ".rds" files.
#include <QWidget>

#include <array>

#include "console/core/rds/AfGridEdits.h"
#include "console/core/rds/RdsWriteSequencer.h"
#include "console/window/controls/StringGrid.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
struct TConsoleState;
struct TFlagsView;
struct TRdsDataSet;

class TRdsEditorPage : public QWidget {
  Q_OBJECT
 public:
  explicit TRdsEditorPage(TConsoleState& state, QWidget* parent = nullptr);

  // ---- start-up ----
  // The country list, sorted by name, each entry carrying its PI country digit.
  void FillCountryList();
  // The PTY list (RBDS names with `usPty`), the AF list chooser and the three grids.
  void FillRdsLists(bool usPty, bool asciiSafe);

  // ---- the command box ----
  // Relabels the command box for the active page and shows the selected AF list there.
  void pcRdsPagesChange(QObject* sender);
  // "Clear All" (Tag 0) and "Clear Selected" (Tag 1), after the question "Clear items ?": every
  // AF list, or the PS or RadioText rows (all, or the selected ones).
  void btClearAllClick(QObject* sender);

  // ---- the flags page ----
  // The country's digit, or the coverage area, into the PI code.
  void cbCountryCodeChange(QObject* sender);
  void cbCoverageChange(QObject* sender);
  // The alarm time-out button follows the RDS mute box.
  void cbRdsMuteClick(QObject* sender);

  // ---- the grids ----
  // The editor of a cell by the grid's Tag: AF frequencies a number editor, durations a spin box.
  static TStringGrid::TEditorType grPSGetEditorType(const TStringGrid* grid, int col, int row);
  // The modified marks of rows 1..count removed.
  static void ClearRowModified(TStringGrid* grid, int count);
  // Rows 1..`rows` of a PS or RadioText grid emptied, their marks removed (before a read).
  static void EmptyTextRows(TStringGrid* grid, int rows);

  // ---- the AF page ----
  // The list of lbLists item `index` shown in the grid; -1 does nothing.
  void lbListsItemClick(int index);
  // The first list chosen and shown, as after a read or a file load.
  void ShowFirstAfList();
  // The grid stored into list `index`.
  void GridToAfList(int index);
  // Rows row..24 take the next row's contents, row 25 is emptied; the list is stored.
  void RemoveAf(int row);
  // Empties one list and the grid.
  void ClearAfList(int index);
  bool grAFCanEditCell(int col, int row);
  bool grAFSCellValidate(int col, int row, QString& value);
  bool grAFSClipboardBeforePasteCell(int col, int row, QString& value);
  void grAFSKeyDown(int& key, Qt::KeyboardModifiers shift);
  // The grid's popup menu.
  void cl_listClick(QObject* sender);
  void Sort_freqsClick(QObject* sender);
  void pmBuildBListClick(QObject* sender);
  void Insert1Click(QObject* sender);
  void Remove1Click(QObject* sender);
  // The index of the list shown, -1 when none is selected.
  int SelectedAfList() const;

  // ---- the whole data set ----
  // Empties the RDS data set: flag boxes, PTY, PI, station ID, both grids, the AF codes.
  void RdsCleanup();
  // The data set as a file keeps it (empty duration cells become "0"); false, with `error`, when
  // a duration cell holds no number.
  bool GatherDataSet(TRdsDataSet& data, QString& error);
  // A data set read from a file; with `muteOffered` the RDS mute group is shown and set.
  void ShowDataSet(const TRdsDataSet& data, bool muteOffered);

  // ---- what the decoder read ----
  void ShowPsName(int index, const QString& text, int duration);
  void ShowRadioText(int index, const QString& text, int duration);
  void ShowFlags(const TFlagsView& flags);
  // What the flags page holds, for the flags block (the RDS-enabled bit is the system page's).
  TFlagsView FlagsShown() const;

  // ---- what the RDS write takes and marks ----
  // The AF list chosen in lbLists and its frequency texts as the grid shows them.
  TAfGridTexts ShownAfGrid() const;
  // What the RDS write sends of the page: the AF grid shown, every PS and RadioText row and the
  // flags page (its RDS-enabled bit, the system page's, is left off).
  TRdsWriteData WriteData() const;
  // The PS (kind 2) or RadioText (kind 3) rows, as WriteData gathered them, went to the device:
  // the modified marks go from the rows that still show what was sent; a row edited meanwhile
  // keeps its mark.
  void RowsWritten(int kind, const QList<TRdsTextRow>& rows);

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
  // The AF grid's popup menu.
  QMenu* pmAfGrid = nullptr;
  QAction* cl_list = nullptr;
  QAction* Sort_freqs = nullptr;
  QAction* pmBuildBList = nullptr;
  QAction* Insert1 = nullptr;
  QAction* Remove1 = nullptr;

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
  void BuildAfPage();
  void BuildCommandBox();
  // The AF grid as rows, and rows shown in it.
  TAfGridRows AfRows() const;
  void ShowAfRows(const TAfGridRows& rows);
  // Each lbLists item's note: its list's name.
  void ShowListNotes();

  TConsoleState& state_;
};
