/*
 * Implements the text grid. Each grid position maps onto the underlying table: the fixed row and
 * column become the headers, and the corner is kept as plain text. A delegate builds each cell's
 * editor from the grid's current options. Columns with a spin range get a number box, and the rest
 * get a line edit limited in length and, when enabled, in characters. Rows marked as modified are
 * painted red.
 */
#include "console/StringGrid.h"

#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QValidator>

namespace {

// Accepts a text when every character is in the grid's set (checked when the editor is made, so
// a change of the option applies to the next edit).
class CharSetValidator : public QValidator {
 public:
  CharSetValidator(QSet<QChar> chars, QObject* parent) : QValidator(parent), chars_(std::move(chars)) {}
  // An empty text is accepted. Because no partial state is returned, a typed or pasted text with
  // even one character outside the set is rejected whole.
  State validate(QString& input, int&) const override {
    for (QChar c : input)
      if (!chars_.contains(c)) return Invalid;
    return Acceptable;
  }

 private:
  QSet<QChar> chars_;
};

class GridDelegate : public QStyledItemDelegate {
 public:
  explicit GridDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    // Table columns start at 0 but grid columns count the label column, so table column 0 is
    // looked up as grid column 1.
    if (const auto* spin = grid_->SpinColumn(index.column() + 1)) {
      auto* box = new QDoubleSpinBox(parent);
      box->setRange(spin->min, spin->max);
      box->setDecimals(spin->decimals);
      box->setSingleStep(spin->decimals > 0 ? 0.1 : 1);
      box->setFrame(false);
      return box;
    }
    // Only a line edit is configured; if the default editor is of any other kind, no editor is
    // returned and the cell stays read-only.
    auto* edit = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
    if (!edit) return nullptr;
    if (grid_->MaxEditLength() > 0) edit->setMaxLength(grid_->MaxEditLength());
    // The validator is parented to the editor, so it is freed with it.
    if (grid_->FilterChars() && !grid_->ValidChars().isEmpty())
      edit->setValidator(new CharSetValidator(grid_->ValidChars(), edit));
    return edit;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QDoubleSpinBox*>(editor)) {
      // Text that is not a number reads as 0, which the box then clamps into its range; for
      // example, with a range of 87.5..108 an empty cell opens at 87.5.
      box->setValue(index.data().toString().toDouble());
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QDoubleSpinBox*>(editor)) {
      // The value is written back as text with the column's decimals, so 98.5 at one decimal is
      // stored as "98.5".
      model->setData(index, QString::number(box->value(), 'f', box->decimals()));
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }

 private:
  TStringGrid* grid_;
};

}  // namespace

// The table is one smaller each way than the counts, so TStringGrid(3, 9) makes 8 rows by 2
// columns. Every header and cell gets an item, so SetCells never has to create one.
TStringGrid::TStringGrid(int colCount, int rowCount, QWidget* parent)
    : QTableWidget(rowCount - 1, colCount - 1, parent) {
  for (int c = 0; c < columnCount(); ++c) setHorizontalHeaderItem(c, new QTableWidgetItem);
  for (int r = 0; r < this->rowCount(); ++r) setVerticalHeaderItem(r, new QTableWidgetItem);
  for (int r = 0; r < this->rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) setItem(r, c, new QTableWidgetItem);
  setItemDelegate(new GridDelegate(this));
  verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
}

QTableWidgetItem* TStringGrid::CellItem(int col, int row) const {
  if (row == 0) return col == 0 ? nullptr : horizontalHeaderItem(col - 1);
  if (col == 0) return verticalHeaderItem(row - 1);
  return item(row - 1, col - 1);
}

QString TStringGrid::Cells(int col, int row) const {
  // The corner has no Qt item and is never shown; its text lives only in corner_.
  if (col == 0 && row == 0) return corner_;
  const QTableWidgetItem* it = CellItem(col, row);
  return it ? it->text() : QString();
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
  if (col == 0 && row == 0) {
    corner_ = text;
    return;
  }
  if (QTableWidgetItem* it = CellItem(col, row)) it->setText(text);
}

const TStringGrid::SpinRange* TStringGrid::SpinColumn(int col) const {
  const auto it = spins_.constFind(col);
  return it == spins_.constEnd() ? nullptr : &*it;
}

// Row 0 and rows past the end are ignored. Only the editable cells are recoloured, and clearing
// the mark restores the default brush.
void TStringGrid::SetRowModified(int row, bool modified) {
  if (row < 1 || row >= RowCount()) return;
  if (modified)
    modifiedRows_.insert(row);
  else
    modifiedRows_.remove(row);
  const QBrush ink = modified ? QBrush(Qt::red) : QBrush();
  for (int c = 1; c < ColCount(); ++c)
    if (QTableWidgetItem* it = CellItem(c, row)) it->setForeground(ink);
}
