// The AF page of the "RDS Generator" tab: the list chooser lbLists beside the grid grAFS of the
// chosen list, the grid's editing rules (no gaps, frequencies checked against the accepted
// range, pasted decimal separators made the process's own), its popup menu and the Delete key.
// Every change the grid takes is stored into the list at once.
#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

#include "console/core/ConsoleState.h"
#include "console/core/rds/AfCodes.h"
#include "console/window/MessageDlg.h"
#include "console/window/RdsEditorPage.h"
#include "console/window/controls/ControlTag.h"
#include "platform/Win1252.h"

namespace {

// These are the edit lengths grAFCanEditCell sets before a cell opens: frequencies in column 1,
// names in column 2.
constexpr int kFreqEditLength = 5;
constexpr int kNameEditLength = 20;

QAction* MenuItem(QMenu* menu, const char* name, const QString& caption) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(QLatin1String(name));
  return a;
}

}  // namespace

void TRdsEditorPage::BuildAfPage() {
  pageAF = new QWidget;
  pageAF->setObjectName(QStringLiteral("pageAF"));
  // pcRdsPagesChange and btClearAllClick recognise Tag 1 as the AF page, and grPSGetEditorType
  // recognises it as the AF grid.
  SetTag(pageAF, 1);
  // A heading row plus one row per AF slot; FillRdsLists writes the slot labels in column 0.
  grAFS = new TStringGrid(3, kAfSlotCount + 1, pageAF);
  grAFS->setObjectName(QStringLiteral("grAFS"));
  SetTag(grAFS, 1);
  grAFS->SetCells(1, 0, QStringLiteral("Freq"));
  grAFS->SetCells(2, 0, QStringLiteral("Info"));
  grAFS->OnGetEditorType = [this](int col, int row) { return grPSGetEditorType(grAFS, col, row); };
  grAFS->OnCanEditCell = [this](int col, int row) { return grAFCanEditCell(col, row); };
  grAFS->OnCellValidate = [this](int col, int row, QString& value) {
    return grAFSCellValidate(col, row, value);
  };
  grAFS->OnClipboardBeforePasteCell = [this](int col, int row, QString& value) {
    return grAFSClipboardBeforePasteCell(col, row, value);
  };
  grAFS->OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { grAFSKeyDown(key, shift); };

  pmAfGrid = new QMenu(this);
  pmAfGrid->setObjectName(QStringLiteral("pmAfGrid"));
  cl_list = MenuItem(pmAfGrid, "cl_list", QStringLiteral("Clear list"));
  Sort_freqs = MenuItem(pmAfGrid, "Sort_freqs", QStringLiteral("Sort Frequencies"));
  pmBuildBList = MenuItem(pmAfGrid, "pmBuildBList", QStringLiteral("Build B List"));
  Insert1 = MenuItem(pmAfGrid, "Insert1", QStringLiteral("Insert"));
  Remove1 = MenuItem(pmAfGrid, "Remove1", QStringLiteral("Remove"));
  connect(cl_list, &QAction::triggered, this, [this] { cl_listClick(cl_list); });
  connect(Sort_freqs, &QAction::triggered, this, [this] { Sort_freqsClick(Sort_freqs); });
  connect(pmBuildBList, &QAction::triggered, this, [this] { pmBuildBListClick(pmBuildBList); });
  connect(Insert1, &QAction::triggered, this, [this] { Insert1Click(Insert1); });
  connect(Remove1, &QAction::triggered, this, [this] { Remove1Click(Remove1); });
  grAFS->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grAFS, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmAfGrid->popup(grAFS->viewport()->mapToGlobal(at)); });

  lbLists = new QListWidget(pageAF);
  lbLists->setObjectName(QStringLiteral("lbLists"));
  lbLists->setFixedWidth(130);
  lbLists->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(lbLists, &QListWidget::currentRowChanged, this, [this](int row) {
    // One list is always chosen.
    if (row < 0 && lbLists->count() > 0) return lbLists->setCurrentRow(0);
    lbListsItemClick(row);
  });

  auto* page = new QHBoxLayout(pageAF);
  page->setContentsMargins(4, 4, 4, 4);
  page->addWidget(grAFS, 1);
  page->addWidget(lbLists);
}

int TRdsEditorPage::SelectedAfList() const {
  const int row = lbLists->currentRow();
  // A row past kAfListCount counts as no list, so callers indexing state_.AfLists stay within it.
  return row >= 0 && row < kAfListCount ? row : -1;
}

TAfGridRows TRdsEditorPage::AfRows() const {
  TAfGridRows rows;
  // Slot k is grid row k + 1, with the frequency text in column 1 and the name in column 2.
  for (int k = 0; k < kAfSlotCount; ++k) rows[k] = {grAFS->Cells(1, k + 1), grAFS->Cells(2, k + 1)};
  return rows;
}

void TRdsEditorPage::ShowAfRows(const TAfGridRows& rows) {
  for (int k = 0; k < kAfSlotCount; ++k) {
    grAFS->SetCells(1, k + 1, rows[k].Freq);
    grAFS->SetCells(2, k + 1, rows[k].Name);
  }
}

void TRdsEditorPage::ShowListNotes() {
  for (int i = 0; i < lbLists->count() && i < kAfListCount; ++i)
    lbLists->item(i)->setToolTip(win1252::Decode(state_.AfLists[i].ListName));
}

void TRdsEditorPage::lbListsItemClick(int index) {
  if (index < 0 || index >= kAfListCount) return;
  ShowAfRows(AfListRows(state_.AfLists[index]));
  // The cursor moves to the first frequency cell.
  grAFS->SetCursor(1, 1);
}

void TRdsEditorPage::ShowFirstAfList() {
  lbLists->setCurrentRow(0);
  lbListsItemClick(0);
}

void TRdsEditorPage::GridToAfList(int index) {
  if (index < 0 || index >= kAfListCount) return;
  // ::GridToAfList takes the rows by reference; showing them again afterwards makes the grid match
  // what was stored.
  TAfGridRows rows = AfRows();
  ::GridToAfList(rows, state_.AfLists[index]);
  ShowAfRows(rows);
}

void TRdsEditorPage::RemoveAf(int row) {
  const int list = SelectedAfList();
  // Row 0 is the heading and cannot be removed; without a chosen list nothing happens.
  if (list < 0 || row < 1) return;
  TAfGridRows rows = AfRows();
  RemoveAfRow(rows, row);
  ShowAfRows(rows);
  // GridToAfList reads the grid again, so the rows must be shown before they are stored.
  GridToAfList(list);
}

void TRdsEditorPage::ClearAfList(int index) {
  ::ClearAfList(state_.AfLists[index]);
  ShowAfRows(TAfGridRows{});
  ShowListNotes();
}

bool TRdsEditorPage::grAFCanEditCell(int col, int row) {
  // The editor's length is set as a side effect before the cell opens; AfRowEditable then decides
  // from the grid's current rows whether the row may be edited.
  grAFS->SetMaxEditLength(col == 1 ? kFreqEditLength : kNameEditLength);
  return AfRowEditable(AfRows(), row);
}

bool TRdsEditorPage::grAFSCellValidate(int col, int row, QString& value) {
  const int list = SelectedAfList();
  if (list < 0 || row < 1 || row > kAfSlotCount) return false;
  const int slot = row - 1;
  if (col == 2) {
    // A name is stored at once and always accepted.
    state_.AfLists[list].AfNames[slot] = AfNameBytes(value);
    return true;
  }
  // Any column other than 2 is checked as a frequency against the console state's lowest AF
  // frequency.
  const TAfEntryCheck check = CheckAfFreqText(value, state_.LowestAfFreq);
  switch (check.kind) {
    case TAfEntryCheck::Kind::Empty:
      // An empty frequency is refused without a message, and nothing is stored.
      return false;
    case TAfEntryCheck::Kind::NotANumber:
    case TAfEntryCheck::Kind::OutOfRange:
      // A text that is no number is refused as a number out of range is: nothing is stored.
      MessageDlg(this, AfRangeWarning(state_.LowestAfFreq), TMsgDlgType::mtWarning, mbOK);
      return false;
    case TAfEntryCheck::Kind::Accepted:
      break;
  }
  // The cell takes CheckAfFreqText's text for the value, and the code goes into the slot as one
  // byte.
  value = check.CellText;
  state_.AfLists[list].AfCodes[slot] = static_cast<quint8>(check.Code);
  return true;
}

bool TRdsEditorPage::grAFSClipboardBeforePasteCell(int col, int, QString& value) {
  // Names in column 2 are pasted unchanged.
  if (col != 1) return true;
  const QChar separator = ProcessDecimalSeparator();
  // With "." as the process separator a pasted "87,6" becomes "87.6", and with "," a pasted "87.6"
  // becomes "87,6"; any other separator leaves the text as it is.
  if (separator == QLatin1Char('.'))
    value.replace(QLatin1Char(','), QLatin1Char('.'));
  else if (separator == QLatin1Char(','))
    value.replace(QLatin1Char('.'), QLatin1Char(','));
  return true;
}

void TRdsEditorPage::grAFSKeyDown(int& key, Qt::KeyboardModifiers) {
  // Delete acts only outside cell editing and with a list chosen; it removes the cursor's row.
  if (key != Qt::Key_Delete || grAFS->EditMode() || SelectedAfList() < 0) return;
  RemoveAf(grAFS->Row());
  // Zeroing the key keeps the grid from handling Delete itself.
  key = 0;
}

void TRdsEditorPage::cl_listClick(QObject*) {
  if (MessageDlg(this, QStringLiteral("Clear current AF list ?"), TMsgDlgType::mtConfirmation,
                 mbYes | mbNo) != mrYes)
    return;
  // Only "Yes" clears, and only the list shown.
  const int list = SelectedAfList();
  if (list >= 0) ClearAfList(list);
}

void TRdsEditorPage::Sort_freqsClick(QObject*) {
  const int list = SelectedAfList();
  if (list < 0) return;
  TAfGridRows rows = AfRows();
  SortAfRows(rows);
  ShowAfRows(rows);
  // Sorted rows are shown and then stored, since GridToAfList reads from the grid.
  GridToAfList(list);
}

void TRdsEditorPage::pmBuildBListClick(QObject*) {
  const int list = SelectedAfList();
  if (list < 0) return;
  TAfGridRows rows = AfRows();
  const TBListResult result = BuildBList(rows, state_.AfLists[list]);
  switch (result.kind) {
    case TBListResult::Kind::Built:
      // Only a built list changes the grid; every other result leaves it as it was and tells the
      // operator why.
      ShowAfRows(rows);
      break;
    case TBListResult::Kind::NoMainFrequency:
      MessageDlg(this, QLatin1String(kBListNoMainMessage), TMsgDlgType::mtError, mbOK);
      break;
    case TBListResult::Kind::NotANumber:
      MessageDlg(this, NotAFloatMessage(result.BadText), TMsgDlgType::mtError, mbOK);
      break;
    case TBListResult::Kind::TooMany:
      MessageDlg(this, QLatin1String(kBListTooManyMessage), TMsgDlgType::mtInformation, mbOK);
      break;
    case TBListResult::Kind::NoAlternatives:
      MessageDlg(this, QLatin1String(kBListNoAlternativesMessage), TMsgDlgType::mtInformation, mbOK);
      break;
  }
}

void TRdsEditorPage::Insert1Click(QObject*) {
  const int list = SelectedAfList();
  if (list < 0) return;
  TAfGridRows rows = AfRows();
  // The row is inserted at the cursor row. A full list shows a message, and a refused insert does
  // nothing.
  switch (InsertAfRow(rows, grAFS->Row())) {
    case TAfInsert::Inserted:
      ShowAfRows(rows);
      GridToAfList(list);
      break;
    case TAfInsert::ListFull:
      MessageDlg(this, QStringLiteral("List full"), TMsgDlgType::mtInformation, mbOK);
      break;
    case TAfInsert::NotAllowed:
      break;
  }
}

void TRdsEditorPage::Remove1Click(QObject*) {
  // This takes the same path as the Delete key: the cursor's row is removed and the list is
  // stored.
  RemoveAf(grAFS->Row());
}
