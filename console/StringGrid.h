#pragma once
// A grid of texts addressed as the console's grids are: Cells(col, row) with row 0 the fixed
// heading row and column 0 the fixed label column (shown as the table's headers), rows and
// columns from 1 the editable cells. The cell editor limits the text length, may accept only a
// set of characters, and is a spin box in the columns that have a range.
#include <QHash>
#include <QSet>
#include <QString>
#include <QTableWidget>

class TStringGrid : public QTableWidget {
  Q_OBJECT
 public:
  struct SpinRange {
    double min = 0;
    double max = 0;
    int decimals = 0;
  };

  // `colCount` and `rowCount` count the fixed column and row too.
  TStringGrid(int colCount, int rowCount, QWidget* parent = nullptr);

  int ColCount() const { return columnCount() + 1; }
  int RowCount() const { return rowCount() + 1; }
  QString Cells(int col, int row) const;
  void SetCells(int col, int row, const QString& text);

  // Editing limits of the text cells; 0 is no limit.
  int MaxEditLength() const { return maxEditLength_; }
  void SetMaxEditLength(int n) { maxEditLength_ = n; }
  // Characters a text cell accepts; empty accepts all. Applied while FilterChars() is on.
  const QSet<QChar>& ValidChars() const { return validChars_; }
  void SetValidChars(const QSet<QChar>& chars) { validChars_ = chars; }
  bool FilterChars() const { return filterChars_; }
  void SetFilterChars(bool on) { filterChars_ = on; }
  // Columns edited with a spin box.
  void SetSpinColumn(int col, SpinRange range) { spins_.insert(col, range); }
  const SpinRange* SpinColumn(int col) const;

  // Rows the operator changed since they were last read or written, shown in red.
  bool RowModified(int row) const { return modifiedRows_.contains(row); }
  void SetRowModified(int row, bool modified);

 private:
  // The header or table item behind Cells(col, row); null for the corner and outside the grid.
  QTableWidgetItem* CellItem(int col, int row) const;

  QString corner_;
  int maxEditLength_ = 0;
  QSet<QChar> validChars_;
  bool filterChars_ = false;
  QHash<int, SpinRange> spins_;
  QSet<int> modifiedRows_;
};
