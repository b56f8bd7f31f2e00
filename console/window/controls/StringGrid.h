#pragma once
// A grid of texts addressed as the console's grids are: Cells(col, row) with row 0 the fixed
// heading row and column 0 the fixed label column (shown as the table's headers), rows and
// columns from 1 the editable cells. The cell editor limits the text length, may accept only a
// set of characters, and is a line editor, a number editor or a spin box as the owner asks; in a
// grid of multi-line cells the text editor takes several lines.
// Every value the operator enters (typed or pasted) passes the owner's cell check before it is
// stored; rows the operator changed can be marked as modified and are then shown in red.
// Ctrl+C copies the selected cells and Ctrl+V pastes a block of cells at the current cell, both
// as lines of tab-separated cells.
#include <QHash>
#include <QSet>
#include <QString>
#include <QTableWidget>

#include <functional>

class TStringGrid : public QTableWidget {
  Q_OBJECT
 public:
  struct SpinRange {
    double min = 0;
    double max = 0;
    int decimals = 0;
  };
  enum class TEditorType : int {
    edNormal = 0,    // a line editor
    edFloat = 1,     // a line editor for numbers: digits, sign, decimal separators, exponent
    edSpinEdit = 2,  // a spin box in the column's range
  };

  // `colCount` and `rowCount` count the fixed column and row too.
  TStringGrid(int colCount, int rowCount, QWidget* parent = nullptr);

  int ColCount() const { return columnCount() + 1; }
  int RowCount() const { return rowCount() + 1; }
  QString Cells(int col, int row) const;
  void SetCells(int col, int row, const QString& text);
  // The cell of the cursor, in the grid's numbering (1.. for the editable cells; 0 when none).
  int Col() const { return currentColumn() + 1; }
  int Row() const { return currentRow() + 1; }
  void SetCursor(int col, int row) { setCurrentCell(row - 1, col - 1); }
  bool EditMode() const { return state() == QAbstractItemView::EditingState; }

  // Editing limits of the text cells; 0 is no limit. OnCanEditCell may change it per cell.
  int MaxEditLength() const { return maxEditLength_; }
  void SetMaxEditLength(int n) { maxEditLength_ = n; }
  // Characters a text cell accepts; empty accepts all. Applied while FilterChars() is on.
  const QSet<QChar>& ValidChars() const { return validChars_; }
  void SetValidChars(const QSet<QChar>& chars) { validChars_ = chars; }
  bool FilterChars() const { return filterChars_; }
  void SetFilterChars(bool on) { filterChars_ = on; }
  // Text cells of several lines: their editor takes a line feed (Ctrl+Enter or Shift+Enter; Enter
  // ends the entry as in every cell), the character filter lets line feeds through, and a pasted
  // text without tabs goes whole into the text cell at the cursor instead of filling rows.
  bool MultiLineCells() const { return multiLineCells_; }
  void SetMultiLineCells(bool on) { multiLineCells_ = on; }
  // The range of the spin boxes of a column.
  void SetSpinColumn(int col, SpinRange range) { spins_.insert(col, range); }
  const SpinRange* SpinColumn(int col) const;

  // Rows the operator changed: marked rows are shown in red. With MarkEditedRows on, a row is
  // marked when an entry changes one of its cells.
  void SetMarkEditedRows(bool on) { markEditedRows_ = on; }
  bool RowModified(int row) const { return modifiedRows_.contains(row); }
  void SetRowModified(int row, bool modified);
  // The rows of the selected cells, ascending.
  QList<int> SelectedRows() const;

  // An entry of the operator for a cell (from the editor or a paste): the cell check, then the
  // cell and the row's mark. False when the check refused it (the cell keeps its text).
  bool EnterCell(int col, int row, const QString& text);
  // Pastes lines of tab-separated cells with their top left at the cursor; each cell passes
  // OnCanEditCell, OnClipboardBeforePasteCell, the editing limits and the cell check.
  void PasteText(const QString& text);
  // The selected cells as lines of tab-separated cells.
  QString CopyText() const;

  // The grid's events; the owner sets them.
  // May the cell be edited? It may also set MaxEditLength for the editor about to open.
  std::function<bool(int col, int row)> OnCanEditCell;
  // The editor of a cell; without it, columns with a spin range get a spin box.
  std::function<TEditorType(int col, int row)> OnGetEditorType;
  // Checks an entry; it may rewrite `value`. False refuses it.
  std::function<bool(int col, int row, QString& value)> OnCellValidate;
  // A pasted cell before the cell check; it may rewrite `value`. False refuses it.
  std::function<bool(int col, int row, QString& value)> OnClipboardBeforePasteCell;
  // A key pressed while the grid (not its editor) has the focus; a `key` set to 0 is handled.
  std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyDown;

  using QTableWidget::edit;
  // The editor type of a cell as OnGetEditorType and the spin columns decide.
  TEditorType EditorType(int col, int row) const;
  // Whether a text passes the grid's character filter.
  bool CharsAccepted(const QString& text) const;

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The header or table item behind Cells(col, row); null for the corner and outside the grid.
  QTableWidgetItem* CellItem(int col, int row) const;
  void PaintRow(int row);

  QString corner_;
  int maxEditLength_ = 0;
  QSet<QChar> validChars_;
  bool filterChars_ = false;
  bool multiLineCells_ = false;
  QHash<int, SpinRange> spins_;
  bool markEditedRows_ = false;
  QSet<int> modifiedRows_;
  bool entering_ = false;
};
