// The "RDS Generator" tab: its pages and command box, the lists and grids filled at start-up,
// the command box relabelled per page, and what the decoder read shown on the page.
#include "console/RdsEditorPage.h"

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

#include "console/AfCodes.h"
#include "console/AfLists.h"
#include "console/AnswerDecoder.h"
#include "console/ConsoleState.h"
#include "console/ControlTag.h"
#include "console/RdsRecords.h"
#include "console/RdsTypes.h"
#include "console/StringGrid.h"
#include "console/uCountryCodes.h"
#include "platform/Win1252.h"

namespace {

// 24 PS and RadioText entries, 25 frequency slots per AF list and 24 AF lists. Each grid has one
// extra row for its headings.
constexpr int kRdsEntries = 24;
constexpr int kAfSlots = 25;
constexpr int kAfLists = 24;

QCheckBox* Check(const QString& text, QWidget* parent, const char* name) {
  auto* c = new QCheckBox(text, parent);
  c->setObjectName(QLatin1String(name));
  return c;
}

// The tag set here is stored on the button.
QPushButton* Button(const QString& text, QWidget* parent, const char* name, int tag) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  SetTag(b, tag);
  return b;
}

// A page with no parent yet, holding a vertical layout. Its tag is what pcRdsPagesChange switches
// on: 1 AF, 2 PS, 3 RadioText, 4 flags.
QWidget* Page(const char* name, int tag) {
  auto* w = new QWidget;
  w->setObjectName(QLatin1String(name));
  SetTag(w, tag);
  auto* box = new QVBoxLayout(w);
  box->setContentsMargins(4, 4, 4, 4);
  return w;
}

// Row 0 holds the headings in columns 1 and up; column 0 gets none. A missing heading becomes
// empty text.
TStringGrid* Grid(int cols, int rows, const char* name, const QStringList& headings) {
  auto* g = new TStringGrid(cols, rows);
  g->setObjectName(QLatin1String(name));
  for (int c = 1; c < cols; ++c) g->SetCells(c, 0, headings.value(c - 1));
  return g;
}

// The characters the PS and RadioText cells accept: the space and "!" to "z".
QSet<QChar> RdsTextChars() {
  QSet<QChar> chars{QLatin1Char(' ')};
  // Codes 33..122 run from "!" to "z", so "{", "|", "}" and "~" are refused.
  for (char c = 33; c <= 122; ++c) chars.insert(QLatin1Char(c));
  return chars;
}

}  // namespace

TRdsEditorPage::TRdsEditorPage(TConsoleState& state, QWidget* parent) : QWidget(parent), state_(state) {
  setObjectName(QStringLiteral("pageRDSGen"));
  pcRdsPages = new QTabWidget(this);
  pcRdsPages->setObjectName(QStringLiteral("pcRdsPages"));
  // Connected before any tab is added. Adding the first tab makes it current and runs the handler,
  // so the command box must exist before the tabs are added.
  connect(pcRdsPages, &QTabWidget::currentChanged, this, [this] { pcRdsPagesChange(pcRdsPages); });

  BuildFlagsPage();

  // PS names.
  pagePS = Page("pagePS", 2);
  grPS = Grid(3, kRdsEntries + 1, "grPS", {QStringLiteral("PS"), QStringLiteral("Duration (secs)")});
  pagePS->layout()->addWidget(grPS);

  // RadioTexts.
  pageRadioText = Page("pageRadioText", 3);
  grRT = Grid(3, kRdsEntries + 1, "grRT", {QStringLiteral("RadioText"), QStringLiteral("Duration (mins)")});
  pageRadioText->layout()->addWidget(grRT);

  // AF lists: the list chooser beside the grid of the chosen list.
  pageAF = Page("pageAF", 1);
  grAFS = Grid(3, kAfSlots + 1, "grAFS", {QStringLiteral("Freq"), QStringLiteral("Info")});
  lbLists = new QListWidget;
  lbLists->setObjectName(QStringLiteral("lbLists"));
  lbLists->setFixedWidth(130);
  auto* af = new QHBoxLayout;
  af->addWidget(grAFS, 1);
  af->addWidget(lbLists);
  // The cast holds because Page always gives its widget a QVBoxLayout.
  static_cast<QVBoxLayout*>(pageAF->layout())->addLayout(af);

  BuildCommandBox();

  pcRdsPages->addTab(pageFlags, QStringLiteral("Flags"));
  pcRdsPages->addTab(pagePS, QStringLiteral("PS"));
  pcRdsPages->addTab(pageRadioText, QStringLiteral("RadioText"));
  pcRdsPages->addTab(pageAF, QStringLiteral("AFList"));
  auto* page = new QHBoxLayout(this);
  page->addWidget(pcRdsPages, 1);
  page->addWidget(menuBox);
}

void TRdsEditorPage::BuildFlagsPage() {
  // The flags page is built first, and its tab is added first, so it is the page shown at start.
  pageFlags = Page("pageFlags", 4);
  gbFlags = new QGroupBox(pageFlags);
  gbFlags->setObjectName(QStringLiteral("gbFlags"));
  lbStationID = new QLabel(QStringLiteral("Station ID"), gbFlags);
  lbStationID->setObjectName(QStringLiteral("lbStationID"));
  edStationID = new QLineEdit(gbFlags);
  edStationID->setObjectName(QStringLiteral("edStationID"));
  edStationID->setToolTip(QStringLiteral(
      "a label to identify your encoder. It will not be shown anywhere except on the encoder display"));
  cbPTY = new QComboBox(gbFlags);
  cbPTY->setObjectName(QStringLiteral("cbPTY"));
  cbCountryCode = new QComboBox(gbFlags);
  cbCountryCode->setObjectName(QStringLiteral("cbCountryCode"));
  cbCountryCode->setMaxVisibleItems(20);
  cbCoverage = new QComboBox(gbFlags);
  cbCoverage->setObjectName(QStringLiteral("cbCoverage"));
  // The number before each colon is the same as the item's index.
  cbCoverage->addItems({"0:Local (NO AFs)", "1:Worldwide", "2:National", "3:Supra-Regional", "4:Region 0",
                        "5:Region 1", "6:Region 2", "7:Region 3", "8:Region 4", "9:Region 5", "10:Region 6",
                        "11:Region 7", "12:Region 8", "13:Region 9", "14:Region 10", "15:Region 11"});
  edPI = new QLineEdit(gbFlags);
  edPI->setObjectName(QStringLiteral("edPI"));
  cbTA = Check(QStringLiteral("TA"), gbFlags, "cbTA");
  cbTP = Check(QStringLiteral("TP"), gbFlags, "cbTP");
  cbMusicspeech = Check(QStringLiteral("Music"), gbFlags, "cbMusicspeech");
  cbArtificialHead = Check(QStringLiteral("Artificial Head"), gbFlags, "cbArtificialHead");
  cbCompressed = Check(QStringLiteral("Compressed"), gbFlags, "cbCompressed");
  cbRtEnabled = Check(QStringLiteral("Enable Radiotext"), gbFlags, "cbRtEnabled");
  cbStereo = Check(QStringLiteral("Stereo"), gbFlags, "cbStereo");
  // Hidden, but ShowFlags still sets it and FlagsShown still reads it.
  cbStereo->hide();
  gbRdsAudioMute = new QGroupBox(gbFlags);
  gbRdsAudioMute->setObjectName(QStringLiteral("gbRdsAudioMute"));
  cbRdsMute = Check(QStringLiteral("Switch off RDS on audio mute"), gbRdsAudioMute, "cbRdsMute");
  cbRdsMute->setToolTip(QStringLiteral("Switch off RDS generation if audio input is muted"));
  btSetAlarmTimeout = Button(QStringLiteral("set alarm timeout >"), gbRdsAudioMute, "btSetAlarmTimeout", 0);
  auto* mute = new QHBoxLayout(gbRdsAudioMute);
  mute->addWidget(cbRdsMute);
  mute->addWidget(btSetAlarmTimeout);
  mute->addStretch(1);
  // The mute group starts hidden.
  gbRdsAudioMute->hide();

  auto* flags = new QGridLayout(gbFlags);
  // The captions made here are not kept; only their editors are members.
  const auto addRow = [flags, this](int row, const QString& caption, QWidget* editor) {
    flags->addWidget(new QLabel(caption, gbFlags), row, 0);
    flags->addWidget(editor, row, 1);
  };
  // The station ID label and editor are placed directly rather than through addRow, because
  // TakeBackStationId puts them back into row 0.
  flags->addWidget(lbStationID, 0, 0);
  flags->addWidget(edStationID, 0, 1);
  addRow(1, QStringLiteral("Program Type"), cbPTY);
  addRow(2, QStringLiteral("Country"), cbCountryCode);
  addRow(3, QStringLiteral("Coverage"), cbCoverage);
  addRow(4, QStringLiteral("PI Code"), edPI);
  auto* ticks = new QGridLayout;
  QCheckBox* boxes[] = {cbTA, cbTP, cbMusicspeech, cbArtificialHead, cbCompressed, cbRtEnabled};
  // Six boxes in three rows of two.
  for (int i = 0; i < 6; ++i) ticks->addWidget(boxes[i], i / 2, i % 2);
  // The check boxes span rows 0..3 of the third column.
  flags->addLayout(ticks, 0, 2, 4, 1);
  flags->addWidget(gbRdsAudioMute, 5, 0, 1, 3);
  flags->setColumnStretch(1, 1);
  flags->setColumnStretch(2, 1);
  flags->setColumnMinimumWidth(2, 200);
  // Row 6 takes the spare height and pushes the rows above it together.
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
  auto* current = new QVBoxLayout(gbRdsPageCmds);
  for (QPushButton* b : {btWrite, btWriteModified, btClearAll, btClearSelected, btRead})
    current->addWidget(b);
  auto* box = new QVBoxLayout(menuBox);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(gbRdsGeneralCmds);
  box->addWidget(gbRdsPageCmds);
  box->addStretch(1);
  // A fixed width keeps the command column from changing size as button texts change.
  menuBox->setFixedWidth(124);
}

void TRdsEditorPage::FillCountryList() {
  cbCountryCode->clear();
  struct Entry {
    QString name;
    int digit;
  };
  QList<Entry> entries;
  for (const TCountryCode& c : uCountryCodes) {
    const QString name = QString::fromLatin1(c.Name).trimmed();
    // The PI digit is one hex character stored as the item's data: "D" gives 13. A character that
    // is not hex gives 0.
    entries.append({name, QString(QLatin1Char(c.PiDigit)).toInt(nullptr, 16)});
  }
  // Sorted by name as the list sorts its texts: without regard to case, stable.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
  });
  for (const Entry& e : entries) cbCountryCode->addItem(e.name, e.digit);
  cbCountryCode->setCurrentIndex(0);
}

void TRdsEditorPage::FillRdsLists(bool usPty, bool asciiSafe) {
  cbPTY->clear();
  // Selects the RBDS names when usPty is set, the RDS names otherwise.
  const auto& names = usPty ? RbdsPtyNames : RdsPtyNames;
  // Two-digit numbers: index 5 shows as "05: " followed by its name.
  for (int i = 0; i < kPtyCount; ++i) cbPTY->addItem(QString::asprintf("%.2d: %s", i, names[i]));
  cbPTY->setCurrentIndex(0);

  lbLists->clear();
  lbLists->setSpacing(2);
  for (int i = 0; i < kAfLists; ++i) {
    // Empties every AF list in the state while it lists the entries; each item keeps its list
    // index as data.
    ClearAfList(state_.AfLists[static_cast<size_t>(i)]);
    auto* item = new QListWidgetItem(QStringLiteral("Af list ") + QString::number(i + 1), lbLists);
    item->setData(Qt::UserRole, i);
  }
  lbLists->setCurrentRow(0);

  for (int r = 1; r <= kAfSlots; ++r) grAFS->SetCells(0, r, QStringLiteral("AF ") + QString::number(r));

  grPS->SetSpinColumn(2, {0, 255, 0});
  // The type-writer hint makes the system choose a monospaced font when Courier is not there, so
  // PS texts line up.
  QFont courier(QStringLiteral("Courier"));
  courier.setStyleHint(QFont::TypeWriter);
  grPS->setFont(courier);
  // Eight characters, the same as the PS text the decoder takes from a record.
  grPS->SetMaxEditLength(8);
  grPS->SetValidChars(RdsTextChars());
  grPS->SetFilterChars(asciiSafe);
  for (int r = 1; r <= kRdsEntries; ++r) {
    grPS->SetCells(0, r, QStringLiteral("PS") + QString::number(r));
    grPS->SetCells(1, r, QString());
    grPS->SetCells(2, r, QStringLiteral("0"));
  }

  grRT->SetSpinColumn(2, {0, 255, 0});
  grRT->SetMaxEditLength(64);
  grRT->SetValidChars(RdsTextChars());
  grRT->SetFilterChars(asciiSafe);
  grRT->setWordWrap(true);
  for (int r = 1; r <= kRdsEntries; ++r) {
    grRT->SetCells(0, r, QStringLiteral("Rt") + QString::number(r));
    grRT->SetCells(1, r, QString());
    grRT->SetCells(2, r, QStringLiteral("0"));
    grRT->setRowHeight(r - 1, 40);
  }

  // The frequency spin column runs from the state's lowest AF frequency to kHighestAfFreq.
  grAFS->SetSpinColumn(1, {state_.LowestAfFreq, kHighestAfFreq, 1});
  for (int r = 1; r < kAfSlots; ++r) grAFS->SetCells(0, r, QStringLiteral("AF ") + QString::number(r));

  // PS and AF rows follow the PS grid's font height plus 6 pixels; RadioText rows keep their own
  // 40-pixel height.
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
  // Page tags as Page set them: 1 AF, 2 PS, 3 RadioText, 4 flags.
  switch (TagOf(pcRdsPages->currentWidget())) {
    case 1:
      btClearSelected->setText(QString());
      btClearAll->setText(QStringLiteral("Clear All"));
      btWriteModified->setText(QStringLiteral("Write Current"));
      // The AF page always shows a list, so that the grid is never left from another state.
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
      // The flags page has no clearing or partial write, so its three page buttons lose their
      // texts.
      btClearAll->setText(QString());
      btClearSelected->setText(QString());
      btWriteModified->setText(QString());
      break;
    default:
      break;
  }
  // Any button whose text is empty is hidden; that is how each page case above hides a button.
  for (QPushButton* b : {btClearAll, btClearSelected, btWriteModified}) b->setVisible(!b->text().isEmpty());
}

void TRdsEditorPage::lbListsItemClick(int index) {
  // An index outside the lists, such as -1 with nothing selected, leaves the grid as it is.
  if (!AfListIndexFits(index)) return;
  const TAfListRecord& list = state_.AfLists[static_cast<size_t>(index)];
  for (int k = 1; k <= kAfSlots; ++k) {
    const int code = list.AfCodes[static_cast<size_t>(k - 1)];
    const QString freq = AfCodeText(code);
    grAFS->SetCells(1, k, freq);
    // A slot with no frequency text shows no name either, so no name from an earlier list stays
    // behind.
    grAFS->SetCells(2, k,
                    freq.isEmpty() ? QString() : win1252::Decode(list.AfNames[static_cast<size_t>(k - 1)]));
  }
  // Moves the current cell back to the top-left cell.
  grAFS->setCurrentCell(0, 0);
}

// The clearing of the RDS data comes with the editor's commands; until then it leaves the page
// as it is.
void TRdsEditorPage::RdsCleanup() {}

void TRdsEditorPage::ShowPsName(int index, const QString& text, int duration) {
  // The decoder's 0-based index maps to grid row index + 1, below the heading row.
  grPS->SetCells(1, index + 1, text);
  grPS->SetCells(2, index + 1, QString::number(duration));
}

void TRdsEditorPage::ShowRadioText(int index, const QString& text, int duration) {
  grRT->SetCells(1, index + 1, text);
  grRT->SetCells(2, index + 1, QString::number(duration));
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
  cbRdsMute->setChecked(f.RdsMute);
}

TFlagsView TRdsEditorPage::FlagsShown() const {
  TFlagsView f;
  f.StationId = edStationID->text();
  // An empty list has index -1, which is sent as programme type 0.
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

void TRdsEditorPage::EmptyTextRows(TStringGrid* grid, int rows) {
  // Clears the modified marks of the rows first, then empties their text and duration. Row 0, with
  // the headings, is left alone.
  ClearRowModified(grid, rows);
  for (int r = 1; r <= rows; ++r) {
    grid->SetCells(1, r, QString());
    grid->SetCells(2, r, QString());
  }
}

void TRdsEditorPage::ClearRowModified(TStringGrid* grid, int count) {
  for (int r = 1; r <= count; ++r) grid->SetRowModified(r, false);
}

bool TRdsEditorPage::HoldsStationId() const {
  // The station ID counts as held when its label's parent is the flags group.
  return lbStationID->parentWidget() == gbFlags;
}

void TRdsEditorPage::TakeBackStationId() {
  if (HoldsStationId()) return;
  auto* flags = static_cast<QGridLayout*>(gbFlags->layout());
  // Adding them to the flags group's layout makes the group their parent again, at row 0.
  flags->addWidget(lbStationID, 0, 0);
  flags->addWidget(edStationID, 0, 1);
}
