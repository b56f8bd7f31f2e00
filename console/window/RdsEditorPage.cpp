// The "RDS Generator" tab: its pages and command box, the lists and grids filled at start-up,
// the command box relabelled per page, the flags page's PI digits, clearing, the whole data set
// emptied, gathered for a file and shown from one, and what the decoder read shown on the page.
// The AF page's handlers are in RdsEditorPage_AfLists.cpp.
#include "console/window/RdsEditorPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "console/core/ConsoleState.h"
#include "console/core/rds/PiCodeDigits.h"
#include "console/core/rds/RdsFile.h"
#include "console/core/rds/RdsRecords.h"
#include "console/core/rds/RdsTypes.h"
#include "console/core/rds/uCountryCodes.h"
#include "console/window/MessageDlg.h"
#include "console/window/controls/ControlTag.h"
#include "console/window/controls/PiCodeEdit.h"
#include "device_comm/u_comm.h"
#include "widgets/Named.h"

namespace {

// Every button is made here so it carries an object name and a Tag; the clear handler tells "Clear
// All" (0) from "Clear Selected" (1) by that Tag alone.
QPushButton* Button(const QString& text, QWidget* parent, const char* name, int tag) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  SetTag(b, tag);
  return b;
}

// A page gets the Tag that pcRdsPagesChange and btClearAllClick switch on (1 AF, 2 PS, 3
// RadioText, 4 flags), and a vertical layout that the caller fills through layout().
QWidget* Page(const char* name, int tag) {
  auto* w = new QWidget;
  w->setObjectName(QLatin1String(name));
  SetTag(w, tag);
  auto* box = new QVBoxLayout(w);
  box->setContentsMargins(4, 4, 4, 4);
  return w;
}

// Row 0 and column 0 are headings: headings[0] goes to column 1 and headings[1] to column 2,
// column 0's heading cell stays empty, and a missing heading gives an empty text. The grid's Tag
// must match its page's, because grPSGetEditorType picks the editor by it.
TStringGrid* Grid(int cols, int rows, const char* name, int tag, const QStringList& headings) {
  auto* g = new TStringGrid(cols, rows);
  g->setObjectName(QLatin1String(name));
  SetTag(g, tag);
  for (int c = 1; c < cols; ++c) g->SetCells(c, 0, headings.value(c - 1));
  g->OnGetEditorType = [g](int col, int row) { return TRdsEditorPage::grPSGetEditorType(g, col, row); };
  return g;
}

// The characters the PS and RadioText cells accept: the space and "!" to "z".
QSet<QChar> RdsTextChars() {
  QSet<QChar> chars{QLatin1Char(' ')};
  // Codes 33 to 122 cover "!" to "z", so "{", "|", "}", "~" and every non-ASCII character stay
  // out.
  for (char c = 33; c <= 122; ++c) chars.insert(QLatin1Char(c));
  return chars;
}

// A PS or RadioText row as the decoder, a clearing or a file leaves it.
void SetTextRow(TStringGrid* grid, int row, const QString& text, int duration) {
  // The duration is written as decimal text, so a cleared row shows "0", where EmptyTextRows
  // leaves the duration cell empty.
  grid->SetCells(1, row, text);
  grid->SetCells(2, row, QString::number(duration));
}

// The rows of a PS or RadioText grid into a file's entries: an empty duration cell becomes "0".
template <size_t N>
bool GatherTextRows(TStringGrid* grid, const char* name, std::array<TRdsTextEntry, N>& entries,
                    QString& error) {
  // Entry i is grid row i + 1, row 0 being the heading; N must not exceed the grid's data rows.
  for (int i = 0; i < static_cast<int>(N); ++i) {
    const int row = i + 1;
    // The "0" is written into the grid itself, so gathering changes what the page shows as well as
    // what the file gets.
    if (grid->Cells(2, row).isEmpty()) grid->SetCells(2, row, QStringLiteral("0"));
    bool ok = false;
    // Surrounding spaces are ignored, so "12" and " 12 " pass. "1.5" or "abc" stop the gather at
    // that row, leaving the entries before it filled and those after it unchanged.
    const int duration = grid->Cells(2, row).trimmed().toInt(&ok);
    if (!ok) {
      // The row is named by its heading text: name "Rt" and row 4 give "The duration of Rt4 is no
      // number".
      error = QStringLiteral("The duration of %1%2 is no number").arg(QLatin1String(name)).arg(row);
      return false;
    }
    // The text is taken as the cell holds it, untrimmed.
    entries[i] = {grid->Cells(1, row), duration};
  }
  return true;
}

}  // namespace

TRdsEditorPage::TRdsEditorPage(TConsoleState& state, QWidget* parent) : QWidget(parent), state_(state) {
  setObjectName(QStringLiteral("pageRDSGen"));
  pcRdsPages = new QTabWidget(this);
  pcRdsPages->setObjectName(QStringLiteral("pcRdsPages"));
  // Connected before any page exists; it first runs when the first addTab makes the flags page
  // current.
  connect(pcRdsPages, &QTabWidget::currentChanged, this, [this] { pcRdsPagesChange(pcRdsPages); });

  BuildFlagsPage();

  // PS names.
  pagePS = Page("pagePS", 2);
  // One heading row plus kPsCount data rows; row r holds PS name r - 1, as ShowPsName and
  // GatherTextRows index it.
  grPS = Grid(3, kPsCount + 1, "grPS", 2, {QStringLiteral("PS"), QStringLiteral("Duration (secs)")});
  // The per-row mark is what WriteData passes on as modified and RowsWritten removes.
  grPS->SetMarkEditedRows(true);
  pagePS->layout()->addWidget(grPS);

  // RadioTexts.
  pageRadioText = Page("pageRadioText", 3);
  grRT = Grid(3, kRtCount + 1, "grRT", 3, {QStringLiteral("RadioText"), QStringLiteral("Duration (mins)")});
  grRT->SetMarkEditedRows(true);
  pageRadioText->layout()->addWidget(grRT);

  // BuildAfPage and BuildCommandBox must run before the tabs are added, because the first addTab
  // makes a page current and pcRdsPagesChange then reads lbLists and the command box buttons.
  BuildAfPage();
  BuildCommandBox();

  // The flags page (Tag 4) becomes current first, so the command box starts with "Clear All",
  // "Clear Selected" and "Write Modified" hidden.
  pcRdsPages->addTab(pageFlags, QStringLiteral("Flags"));
  pcRdsPages->addTab(pagePS, QStringLiteral("PS"));
  pcRdsPages->addTab(pageRadioText, QStringLiteral("RadioText"));
  pcRdsPages->addTab(pageAF, QStringLiteral("AFList"));
  auto* page = new QHBoxLayout(this);
  page->addWidget(pcRdsPages, 1);
  page->addWidget(menuBox);
}

void TRdsEditorPage::BuildFlagsPage() {
  pageFlags = Page("pageFlags", 4);
  gbFlags = new QGroupBox(pageFlags);
  gbFlags->setObjectName(QStringLiteral("gbFlags"));
  lbStationID = new QLabel(QStringLiteral("Station ID"), gbFlags);
  lbStationID->setObjectName(QStringLiteral("lbStationID"));
  edStationID = new QLineEdit(gbFlags);
  edStationID->setObjectName(QStringLiteral("edStationID"));
  // ShowDataSet cuts a file's station ID to this same length.
  edStationID->setMaxLength(kStationIdRoom);
  edStationID->setToolTip(QStringLiteral(
      "a label to identify your encoder. It will not be shown anywhere except on the encoder display"));
  cbPTY = new QComboBox(gbFlags);
  cbPTY->setObjectName(QStringLiteral("cbPTY"));
  cbCountryCode = new QComboBox(gbFlags);
  cbCountryCode->setObjectName(QStringLiteral("cbCountryCode"));
  cbCountryCode->setMaxVisibleItems(20);
  // Bound to activated, so only an operator's choice changes the PI code; setCurrentIndex from
  // code does not.
  connect(cbCountryCode, &QComboBox::activated, this, [this] { cbCountryCodeChange(cbCountryCode); });
  cbCoverage = new QComboBox(gbFlags);
  cbCoverage->setObjectName(QStringLiteral("cbCoverage"));
  // Each item's index equals the coverage number before its colon, because cbCoverageChange passes
  // currentIndex on as the coverage.
  cbCoverage->addItems({"0:Local (NO AFs)", "1:Worldwide", "2:National", "3:Supra-Regional", "4:Region 0",
                        "5:Region 1", "6:Region 2", "7:Region 3", "8:Region 4", "9:Region 5", "10:Region 6",
                        "11:Region 7", "12:Region 8", "13:Region 9", "14:Region 10", "15:Region 11"});
  connect(cbCoverage, &QComboBox::activated, this, [this] { cbCoverageChange(cbCoverage); });
  edPI = new QLineEdit(gbFlags);
  edPI->setObjectName(QStringLiteral("edPI"));
  LimitToPiCode(edPI);
  cbTA = NamedCheck(QStringLiteral("TA"), gbFlags, "cbTA");
  cbTP = NamedCheck(QStringLiteral("TP"), gbFlags, "cbTP");
  cbMusicspeech = NamedCheck(QStringLiteral("Music"), gbFlags, "cbMusicspeech");
  cbArtificialHead = NamedCheck(QStringLiteral("Artificial Head"), gbFlags, "cbArtificialHead");
  cbCompressed = NamedCheck(QStringLiteral("Compressed"), gbFlags, "cbCompressed");
  cbRtEnabled = NamedCheck(QStringLiteral("Enable Radiotext"), gbFlags, "cbRtEnabled");
  cbStereo = NamedCheck(QStringLiteral("Stereo"), gbFlags, "cbStereo");
  // The stereo box is hidden and kept out of the layout. RdsCleanup, ShowDataSet, ShowFlags and
  // FlagsShown still clear, set and read it, so its value passes between decoder, files and
  // writes.
  cbStereo->hide();
  gbRdsAudioMute = new QGroupBox(gbFlags);
  gbRdsAudioMute->setObjectName(QStringLiteral("gbRdsAudioMute"));
  cbRdsMute = NamedCheck(QStringLiteral("Switch off RDS on audio mute"), gbRdsAudioMute, "cbRdsMute");
  cbRdsMute->setToolTip(QStringLiteral("Switch off RDS generation if audio input is muted"));
  btSetAlarmTimeout = Button(QStringLiteral("set alarm timeout >"), gbRdsAudioMute, "btSetAlarmTimeout", 0);
  // The box is set by reads and files as well as clicks; the button follows each change.
  connect(cbRdsMute, &QCheckBox::toggled, this, [this] { cbRdsMuteClick(cbRdsMute); });
  // toggled is not emitted for the initial unchecked state, so the button is disabled here by
  // hand.
  cbRdsMuteClick(nullptr);
  auto* mute = new QHBoxLayout(gbRdsAudioMute);
  mute->addWidget(cbRdsMute);
  mute->addWidget(btSetAlarmTimeout);
  mute->addStretch(1);
  // The group stays hidden until ShowDataSet is called with muteOffered.
  gbRdsAudioMute->hide();

  auto* flags = new QGridLayout(gbFlags);
  const auto addRow = [flags, this](int row, const QString& caption, QWidget* editor) {
    flags->addWidget(new QLabel(caption, gbFlags), row, 0);
    flags->addWidget(editor, row, 1);
  };
  // The station ID row is placed directly, not through addRow, because its label is a member;
  // TakeBackStationId puts both widgets back into these cells after they were lent out.
  flags->addWidget(lbStationID, 0, 0);
  flags->addWidget(edStationID, 0, 1);
  addRow(1, QStringLiteral("Program Type"), cbPTY);
  addRow(2, QStringLiteral("Country"), cbCountryCode);
  addRow(3, QStringLiteral("Coverage"), cbCoverage);
  addRow(4, QStringLiteral("PI Code"), edPI);
  auto* ticks = new QGridLayout;
  QCheckBox* boxes[] = {cbTA, cbTP, cbMusicspeech, cbArtificialHead, cbCompressed, cbRtEnabled};
  // The boxes form two columns: i / 2 gives the row and i % 2 the column, so TA and TP share row 0
  // and the RadioText box ends at row 2, column 1.
  for (int i = 0; i < 6; ++i) ticks->addWidget(boxes[i], i / 2, i % 2);
  // The boxes sit in column 2, beside the first four rows.
  flags->addLayout(ticks, 0, 2, 4, 1);
  flags->addWidget(gbRdsAudioMute, 5, 0, 1, 3);
  flags->setColumnStretch(1, 1);
  flags->setColumnStretch(2, 1);
  flags->setColumnMinimumWidth(2, 200);
  // The empty row 6 takes the spare height, keeping the rows at the top.
  flags->setRowStretch(6, 1);
  pageFlags->layout()->addWidget(gbFlags);
}

void TRdsEditorPage::BuildCommandBox() {
  menuBox = new QWidget(this);
  menuBox->setObjectName(QStringLiteral("menuBox"));
  gbRdsGeneralCmds = new QGroupBox(QStringLiteral("All RDS parameters"), menuBox);
  gbRdsGeneralCmds->setObjectName(QStringLiteral("gbRdsGeneralCmds"));
  btReadCoder = Button(QStringLiteral("Read Coder"), gbRdsGeneralCmds, "btReadCoder", 4);
  btProgramCoder = Button(QStringLiteral("Program Coder"), gbRdsGeneralCmds, "btProgramCoder", 0);
  btAbort = Button(QStringLiteral("Abort"), gbRdsGeneralCmds, "btAbort", 0);
  auto* general = new QVBoxLayout(gbRdsGeneralCmds);
  general->addWidget(btReadCoder);
  general->addWidget(btProgramCoder);
  general->addWidget(btAbort);
  gbRdsPageCmds = new QGroupBox(QStringLiteral("Current Page "), menuBox);
  gbRdsPageCmds->setObjectName(QStringLiteral("gbRdsPageCmds"));
  btWrite = Button(QStringLiteral("Write"), gbRdsPageCmds, "btWrite", 1);
  btWriteModified = Button(QStringLiteral("Write Modified"), gbRdsPageCmds, "btWriteModified", 128);
  btClearAll = Button(QStringLiteral("Clear All"), gbRdsPageCmds, "btClearAll", 0);
  btClearSelected = Button(QStringLiteral("Clear Selected"), gbRdsPageCmds, "btClearSelected", 1);
  btRead = Button(QStringLiteral("Read"), gbRdsPageCmds, "btRead", 0);
  // Both clear buttons go to one handler, which tells them apart by the Tag of the button passed
  // in.
  for (QPushButton* b : {btClearAll, btClearSelected})
    connect(b, &QPushButton::clicked, this, [this, b] { btClearAllClick(b); });
  auto* current = new QVBoxLayout(gbRdsPageCmds);
  for (QPushButton* b : {btWrite, btWriteModified, btClearAll, btClearSelected, btRead})
    current->addWidget(b);
  auto* box = new QVBoxLayout(menuBox);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(gbRdsGeneralCmds);
  box->addWidget(gbRdsPageCmds);
  box->addStretch(1);
  // As narrow as its buttons' captions let it be, 124 pixels at least.
  menuBox->setMinimumWidth(124);
  menuBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void TRdsEditorPage::FillCountryList() {
  cbCountryCode->clear();
  struct Entry {
    QString name;
    int digit;
  };
  QList<Entry> entries;
  for (const TCountryCode& c : uCountryCodes) {
    // Names are trimmed so that padding in the table does not affect sorting or display.
    const QString name = QString::fromLatin1(c.Name).trimmed();
    // PiDigit is one hex character read in base 16: 'D' becomes 13; a character that is no hex
    // digit gives 0. The digit is kept as item data for both change handlers.
    entries.append({name, QString(QLatin1Char(c.PiDigit)).toInt(nullptr, 16)});
  }
  // Sorted by name as the list sorts its texts: without regard to case, stable.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
  });
  for (const Entry& e : entries) cbCountryCode->addItem(e.name, e.digit);
  // Index 0, the first name in sorted order, is what both change handlers treat as no country
  // chosen.
  cbCountryCode->setCurrentIndex(0);
}

void TRdsEditorPage::FillRdsLists(bool usPty, bool asciiSafe) {
  cbPTY->clear();
  const auto& names = usPty ? RbdsPtyNames : RdsPtyNames;
  // Numbers get two digits, so 5 gives "05: " followed by the name; names must hold at least
  // kPtyCount entries.
  for (int i = 0; i < kPtyCount; ++i) cbPTY->addItem(QString::asprintf("%.2d: %s", i, names[i]));
  cbPTY->setCurrentIndex(0);

  lbLists->clear();
  lbLists->setSpacing(2);
  for (int i = 0; i < kAfListCount; ++i) {
    ::ClearAfList(state_.AfLists[i]);
    auto* item = new QListWidgetItem(QStringLiteral("Af list ") + QString::number(i + 1), lbLists);
    item->setData(Qt::UserRole, i);
  }
  lbLists->setCurrentRow(0);
  // Column 0 labels the slots "AF 1" to "AF n", one per slot up to kAfSlotCount.
  for (int r = 1; r <= kAfSlotCount; ++r) grAFS->SetCells(0, r, QStringLiteral("AF ") + QString::number(r));

  // Column 2 of both text grids uses a spin editor, which grPSGetEditorType returns for column 2
  // of Tags 2 and 3.
  grPS->SetSpinColumn(2, {0, 255, 0});
  QFont courier(QStringLiteral("Courier"));
  courier.setStyleHint(QFont::TypeWriter);
  grPS->setFont(courier);
  // ShowDataSet cuts file texts to this same room.
  grPS->SetMaxEditLength(kPsRoom);
  grPS->SetValidChars(RdsTextChars());
  grPS->SetFilterChars(asciiSafe);
  for (int r = 1; r <= kPsCount; ++r) {
    grPS->SetCells(0, r, QStringLiteral("PS") + QString::number(r));
    SetTextRow(grPS, r, QString(), 0);
  }

  grRT->SetSpinColumn(2, {0, 255, 0});
  grRT->SetMaxEditLength(kRtRoom);
  grRT->SetValidChars(RdsTextChars());
  grRT->SetFilterChars(asciiSafe);
  grRT->SetMultiLineCells(true);
  grRT->setWordWrap(true);
  for (int r = 1; r <= kRtCount; ++r) {
    grRT->SetCells(0, r, QStringLiteral("Rt") + QString::number(r));
    SetTextRow(grRT, r, QString(), 0);
    grRT->setRowHeight(r - 1, 40);
  }

  // The height is the PS grid's Courier font height plus 6 pixels, shared by the AF grid; the
  // RadioText rows keep the 40 pixels set above.
  const int rowHeight = grPS->fontMetrics().height() + 6;
  for (TStringGrid* g : {grPS, grAFS}) g->verticalHeader()->setDefaultSectionSize(rowHeight);
  for (TStringGrid* g : {grPS, grRT}) {
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  }
  grAFS->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  grAFS->setColumnWidth(0, 90);
  grAFS->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

void TRdsEditorPage::pcRdsPagesChange(QObject*) {
  // Cases follow the page Tags: 1 AF, 2 PS, 3 RadioText, 4 flags. Any other Tag leaves the
  // captions as they are.
  switch (TagOf(pcRdsPages->currentWidget())) {
    case 1:
      btClearSelected->setText(QString());
      btClearAll->setText(QStringLiteral("Clear All"));
      btWriteModified->setText(QStringLiteral("Write Current"));
      // On the AF page a list is always chosen and shown again, so the grid matches the stored
      // list whenever the page is entered.
      if (lbLists->currentRow() < 0) lbLists->setCurrentRow(0);
      lbListsItemClick(lbLists->currentRow());
      break;
    case 2:
    case 3:
      btClearAll->setText(QStringLiteral("Clear All"));
      btClearSelected->setText(QStringLiteral("Clear Selected"));
      btWriteModified->setText(QStringLiteral("Write Modified"));
      break;
    case 4:
      btClearAll->setText(QString());
      btClearSelected->setText(QString());
      btWriteModified->setText(QString());
      break;
    default:
      break;
  }
  // A button whose caption was emptied is hidden; on the flags page all three disappear, leaving
  // only Write and Read in the page box.
  for (QPushButton* b : {btClearAll, btClearSelected, btWriteModified}) b->setVisible(!b->text().isEmpty());
}

void TRdsEditorPage::btClearAllClick(QObject* sender) {
  // Only a "No" answer stops the clear.
  if (MessageDlg(this, QStringLiteral("Clear items ?"), TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrNo)
    return;
  TStringGrid* grid = nullptr;
  switch (TagOf(pcRdsPages->currentWidget())) {
    case 1:
      // On the AF page the handler clears every list, not only the one shown, each through
      // ClearAfList, which also empties the grid.
      for (int i = 0; i < kAfListCount; ++i) ClearAfList(i);
      return;
    case 2:
      grid = grPS;
      break;
    case 3:
      grid = grRT;
      break;
    default:
      return;
  }
  QList<int> rows;
  // Tag 0 is "Clear All" and takes every data row from 1 to RowCount() - 1; otherwise only the
  // selected rows are cleared.
  if (TagOf(sender) == 0)
    for (int r = 1; r < grid->RowCount(); ++r) rows << r;
  else
    rows = grid->SelectedRows();
  for (const int r : rows) {
    // A row that held text is marked modified before it is emptied, so its emptying counts as a
    // change to write. A row that was already empty keeps whatever mark it had.
    if (!grid->Cells(1, r).isEmpty()) grid->SetRowModified(r, true);
    SetTextRow(grid, r, QString(), 0);
  }
}

void TRdsEditorPage::cbCountryCodeChange(QObject*) {
  const int item = cbCountryCode->currentIndex();
  // Index 0, or no selection, leaves the PI code alone; otherwise PiWithCountryDigit rebuilds
  // edPI's text from its current text and the entry's digit.
  if (item <= 0) return;
  edPI->setText(PiWithCountryDigit(edPI->text(), cbCountryCode->itemData(item).toInt()));
}

void TRdsEditorPage::cbCoverageChange(QObject*) {
  const int coverage = cbCoverage->currentIndex();
  if (coverage < 0) return;
  const int item = cbCountryCode->currentIndex();
  // With no country chosen the digit 0 is passed; the coverage number is the item index.
  const int countryDigit = item > 0 ? cbCountryCode->itemData(item).toInt() : 0;
  edPI->setText(PiWithCoverage(edPI->text(), countryDigit, coverage));
}

void TRdsEditorPage::cbRdsMuteClick(QObject*) {
  btSetAlarmTimeout->setEnabled(cbRdsMute->isChecked());
}

TStringGrid::TEditorType TRdsEditorPage::grPSGetEditorType(const TStringGrid* grid, int col, int) {
  using T = TStringGrid::TEditorType;
  // The method is static and works from the grid's Tag alone; the row is never read.
  switch (TagOf(grid)) {
    case 1:
      // Tag 1, the AF grid, edits the frequencies in column 1 with the float editor.
      return col == 1 ? T::edFloat : T::edNormal;
    case 2:
    case 3:
      return col == 2 ? T::edSpinEdit : T::edNormal;
    default:
      return T::edNormal;
  }
}

void TRdsEditorPage::ClearRowModified(TStringGrid* grid, int count) {
  for (int r = 1; r <= count; ++r) grid->SetRowModified(r, false);
}

// Both cells are left empty, duration included; GatherTextRows would later write "0" into such a
// duration.
void TRdsEditorPage::EmptyTextRows(TStringGrid* grid, int rows) {
  ClearRowModified(grid, rows);
  for (int r = 1; r <= rows; ++r) {
    grid->SetCells(1, r, QString());
    grid->SetCells(2, r, QString());
  }
}

void TRdsEditorPage::RdsCleanup() {
  // cbRdsMute and the country and coverage boxes are not touched and keep their state.
  for (QCheckBox* box : {cbTA, cbTP, cbMusicspeech, cbStereo, cbArtificialHead, cbCompressed, cbRtEnabled})
    box->setChecked(false);
  cbPTY->setCurrentIndex(0);
  edPI->clear();
  edStationID->clear();
  for (TStringGrid* grid : {grRT, grPS}) {
    // RowCount() - 1 covers every data row below the heading.
    ClearRowModified(grid, grid->RowCount() - 1);
    for (int r = 1; r < grid->RowCount(); ++r) SetTextRow(grid, r, QString(), 0);
  }
  // Every list's codes go through ClearAfCodes, and the AF grid is emptied directly without
  // choosing a list.
  for (TAfListRecord& list : state_.AfLists) ClearAfCodes(list);
  ShowAfRows(TAfGridRows{});
}

bool TRdsEditorPage::GatherDataSet(TRdsDataSet& d, QString& error) {
  // PS rows are gathered first. A bad PS duration returns before the RadioText rows are read, and
  // the error names the first bad row met.
  if (!GatherTextRows(grPS, "PS", d.Ps, error) || !GatherTextRows(grRT, "Rt", d.Rt, error)) return false;
  // The AF lists come from the console state, not the grid, because every grid change has already
  // been stored there.
  d.AfLists = state_.AfLists;
  // The country and coverage boxes are not part of the data set; their effect reaches it only
  // through the PI text.
  const TFlagsView f = FlagsShown();
  d.StationId = f.StationId;
  d.Pty = f.Pty;
  d.PiText = f.PiText;
  d.Tp = f.Tp;
  d.Ta = f.Ta;
  d.Music = f.MusicSpeech;
  d.Stereo = f.Stereo;
  d.ArtificialHead = f.ArtificialHead;
  d.Compressed = f.Compressed;
  d.RadioTextEnabled = f.RtEnabled;
  d.RdsAudioMute = f.RdsMute;
  return true;
}

void TRdsEditorPage::ShowDataSet(const TRdsDataSet& d, bool muteOffered) {
  // Selecting from code does not emit activated, so the PI code is left as it is.
  cbCountryCode->setCurrentIndex(0);
  edStationID->setText(d.StationId.left(kStationIdRoom));
  // Each text is cut with left() to the room its editor allows. Rows' modified marks are left as
  // they were.
  for (int i = 0; i < kPsCount; ++i) SetTextRow(grPS, i + 1, d.Ps[i].Text.left(kPsRoom), d.Ps[i].Duration);
  // The lists replace those in the console state before ShowListNotes reads their names into the
  // tooltips.
  state_.AfLists = d.AfLists;
  ShowListNotes();
  for (int i = 0; i < kRtCount; ++i) SetTextRow(grRT, i + 1, d.Rt[i].Text.left(kRtRoom), d.Rt[i].Duration);
  cbRtEnabled->setChecked(d.RadioTextEnabled);
  // Without muteOffered the group keeps its visibility and cbRdsMute keeps its value.
  if (muteOffered) {
    gbRdsAudioMute->show();
    // If the value changes, toggled is emitted and enables or disables the alarm button.
    cbRdsMute->setChecked(d.RdsAudioMute);
  }
  cbTP->setChecked(d.Tp);
  cbTA->setChecked(d.Ta);
  cbMusicspeech->setChecked(d.Music);
  cbStereo->setChecked(d.Stereo);
  cbArtificialHead->setChecked(d.ArtificialHead);
  cbCompressed->setChecked(d.Compressed);
  cbPTY->setCurrentIndex(d.Pty);
  edPI->setText(d.PiText);
  // This runs last, so the grid shows the first of the new lists.
  ShowFirstAfList();
}

void TRdsEditorPage::ShowPsName(int index, const QString& text, int duration) {
  SetTextRow(grPS, index + 1, text, duration);
}

void TRdsEditorPage::ShowRadioText(int index, const QString& text, int duration) {
  SetTextRow(grRT, index + 1, text, duration);
}

void TRdsEditorPage::ShowFlags(const TFlagsView& f) {
  edStationID->setText(f.StationId);
  // A programme type beyond the list leaves the list as it is.
  if (f.Pty >= 0) cbPTY->setCurrentIndex(f.Pty);
  edPI->setText(f.PiText);
  cbTA->setChecked(f.Ta);
  cbTP->setChecked(f.Tp);
  cbMusicspeech->setChecked(f.MusicSpeech);
  cbStereo->setChecked(f.Stereo);
  cbArtificialHead->setChecked(f.ArtificialHead);
  cbCompressed->setChecked(f.Compressed);
  cbRtEnabled->setChecked(f.RtEnabled);
  // Unlike ShowDataSet, this sets the mute box whether or not its group is shown.
  cbRdsMute->setChecked(f.RdsMute);
}

TFlagsView TRdsEditorPage::FlagsShown() const {
  TFlagsView f;
  f.StationId = edStationID->text();
  // An empty PTY list (index -1) is reported as type 0.
  f.Pty = qMax(0, cbPTY->currentIndex());
  f.PiText = edPI->text();
  f.Ta = cbTA->isChecked();
  f.Tp = cbTP->isChecked();
  f.MusicSpeech = cbMusicspeech->isChecked();
  f.Stereo = cbStereo->isChecked();
  f.ArtificialHead = cbArtificialHead->isChecked();
  f.Compressed = cbCompressed->isChecked();
  f.RtEnabled = cbRtEnabled->isChecked();
  f.RdsMute = cbRdsMute->isChecked();
  return f;
}

TAfGridTexts TRdsEditorPage::ShownAfGrid() const {
  TAfGridTexts shown;
  shown.List = SelectedAfList();
  // Slot k - 1 takes grid row k. List is -1 when no list is chosen, but the texts are taken
  // anyway.
  for (int k = 1; k <= kAfSlotCount; ++k) shown.FreqTexts[static_cast<size_t>(k - 1)] = grAFS->Cells(1, k);
  return shown;
}

TRdsWriteData TRdsEditorPage::WriteData() const {
  TRdsWriteData data;
  data.ShownAf = ShownAfGrid();
  const std::pair<const TStringGrid*, QList<TRdsTextRow>*> texts[] = {{grPS, &data.PsRows},
                                                                      {grRT, &data.RtRows}};
  // Every data row goes out with its text, its duration as unparsed cell text, and its modified
  // mark; entry i is grid row i + 1.
  for (const auto& [grid, rows] : texts)
    for (int r = 1; r < grid->RowCount(); ++r)
      rows->append(TRdsTextRow{grid->Cells(1, r), grid->Cells(2, r), grid->RowModified(r)});
  data.Flags = FlagsShown();
  return data;
}

void TRdsEditorPage::RowsWritten(int kind, const QList<TRdsTextRow>& rows) {
  // Any kind other than itPsName is taken as RadioText.
  TStringGrid* grid = kind == itPsName ? grPS : grRT;
  for (int r = 1; r <= rows.size(); ++r) {
    const TRdsTextRow& sent = rows[r - 1];
    // Both cells are compared as text with what was sent, so a duration changed from "5" to "05"
    // meanwhile keeps the mark. rows[r - 1] must be grid row r, the order WriteData builds.
    if (grid->Cells(1, r) == sent.Text && grid->Cells(2, r) == sent.Duration) grid->SetRowModified(r, false);
  }
}

bool TRdsEditorPage::HoldsStationId() const {
  // The label's parent tells where both widgets are, because lending them reparents them away from
  // gbFlags.
  return lbStationID->parentWidget() == gbFlags;
}

void TRdsEditorPage::TakeBackStationId() {
  if (HoldsStationId()) return;
  // gbFlags got a QGridLayout in BuildFlagsPage; addWidget reparents the label and editor back
  // into row 0.
  auto* flags = static_cast<QGridLayout*>(gbFlags->layout());
  flags->addWidget(lbStationID, 0, 0);
  flags->addWidget(edStationID, 0, 1);
}
