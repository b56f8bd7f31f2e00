/*
 * Presents a QTableWidget as a grid addressed by (col, row) from 1, where row 0 is the header
 * above, column 0 the header at the left, and (0, 0) a corner text kept apart. Each edit goes
 * through GridDelegate, which builds the editor that the cell's EditorType asks for and hands the
 * committed text to EnterCell; pasting also calls EnterCell for each cell. EnterCell runs
 * OnCellValidate, stores the value and, when edited rows are marked, paints the row red. Copy and
 * paste use tab-separated columns and line-separated rows.
 */
#include "console/window/controls/StringGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QValidator>

#include <algorithm>

namespace {

// Accepts a text when every character is in the set (checked when the editor is made, so a
// change of the grid's option applies to the next edit).
class CharSetValidator : public QValidator {
 public:
  CharSetValidator(QSet<QChar> chars, QObject* parent) : QValidator(parent), chars_(std::move(chars)) {}
  // An empty text is Acceptable; a single character outside the set makes the whole input Invalid,
  // so the keystroke or paste is refused.
  State validate(QString& input, int&) const override {
    for (QChar c : input)
      if (!chars_.contains(c)) return Invalid;
    return Acceptable;
  }

 private:
  QSet<QChar> chars_;
};

// What a number editor lets the operator type; whether the text is a number is the cell check's.
QSet<QChar> NumberChars() {
  QSet<QChar> chars;
  // Signs, both decimal separators and exponent letters pass, so '1,5e-3' can be typed.
  for (const char c : QByteArrayLiteral("0123456789+-.,eE")) chars.insert(QLatin1Char(c));
  return chars;
}

// The text editor of a cell of several lines. Ctrl+Enter or Shift+Enter types a line feed (Enter
// is the grid's: it ends the entry). What is typed or pasted passes the cell's limits as in a line
// editor: a text with a character outside the set is refused, one beyond the length is cut.
class CellMemo : public QPlainTextEdit {
 public:
  CellMemo(const TStringGrid* grid, QWidget* parent)
      : QPlainTextEdit(parent), grid_(grid), maxLength_(grid->MaxEditLength()) {
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
      Insert(QStringLiteral("\n"));
      return;
    }
    const QString typed = event->text();
    // Printable text without Ctrl or Alt goes through Insert so the set and length rules apply;
    // other keys, such as arrows, Backspace or shortcuts, reach the editor unchanged.
    const bool typing = !typed.isEmpty() &&
                        std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint(); }) &&
                        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typing) {
      Insert(typed);
      return;
    }
    QPlainTextEdit::keyPressEvent(event);
  }
  void insertFromMimeData(const QMimeData* source) override {
    if (source->hasText()) Insert(source->text());
  }

 private:
  void Insert(QString text) {
    // Carriage returns are dropped first, so a CR LF line end pastes as one line feed and is
    // neither checked nor counted.
    text.remove(QLatin1Char('\r'));
    if (!grid_->CharsAccepted(text)) return;
    if (maxLength_ > 0) {
      // Room is the limit minus the characters that stay after the selection is replaced: with
      // limit 10 and 8 characters of which 3 are selected, 5 are kept, so at most 5 are inserted;
      // no room inserts nothing.
      const qsizetype kept = toPlainText().size() - textCursor().selectedText().size();
      text.truncate(std::max<qsizetype>(0, maxLength_ - kept));
    }
    insertPlainText(text);
  }

  const TStringGrid* grid_;
  int maxLength_;
};

bool IsEnterAlone(const QKeyEvent* key) {
  return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
         !(key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
}

class GridDelegate : public QStyledItemDelegate {
 public:
  explicit GridDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    // Model indexes count from 0 over the body; the grid counts from 1 because column 0 and row 0
    // are its headers.
    const int col = index.column() + 1;
    switch (grid_->EditorType(col, index.row() + 1)) {
      case TStringGrid::TEditorType::edSpinEdit: {
        auto* box = new QDoubleSpinBox(parent);
        const TStringGrid::SpinRange* spin = grid_->SpinColumn(col);
        const TStringGrid::SpinRange range = spin ? *spin : TStringGrid::SpinRange{0, 255, 0};
        box->setRange(range.min, range.max);
        box->setDecimals(range.decimals);
        box->setSingleStep(range.decimals > 0 ? 0.1 : 1);
        box->setFrame(false);
        return box;
      }
      case TStringGrid::TEditorType::edFloat: {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (grid_->MaxEditLength() > 0) edit->setMaxLength(grid_->MaxEditLength());
        edit->setValidator(new CharSetValidator(NumberChars(), edit));
        return edit;
      }
      case TStringGrid::TEditorType::edNormal:
        // A normal cell gets a memo only in a multi-line grid; otherwise it falls through to the
        // default editor below.
        if (grid_->MultiLineCells()) return new CellMemo(grid_, parent);
        break;
    }
    auto* edit = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
    if (!edit) return nullptr;
    if (grid_->MaxEditLength() > 0) edit->setMaxLength(grid_->MaxEditLength());
    if (grid_->FilterChars() && !grid_->ValidChars().isEmpty())
      edit->setValidator(new CharSetValidator(grid_->ValidChars(), edit));
    return edit;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QDoubleSpinBox*>(editor)) {
      // The cell's text is read as a number; a text that does not parse gives 0, which the box
      // then holds within its range.
      box->setValue(index.data().toString().toDouble());
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }

  // The model is bypassed: the text goes through EnterCell, so validation and row marking apply,
  // and a refused entry leaves the cell as it was.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    QString text;
    if (auto* box = qobject_cast<QDoubleSpinBox*>(editor))
      text = QString::number(box->value(), 'f', box->decimals());
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
      text = edit->text();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
      text = memo->toPlainText();
    else
      return;
    grid_->EnterCell(index.column() + 1, index.row() + 1, text);
  }

 protected:
  // Enter in a cell of several lines ends the entry, as in every other cell (the view leaves it
  // to a text editor of several lines).
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* memo = qobject_cast<QPlainTextEdit*>(object);
    if (memo && event->type() == QEvent::KeyPress && IsEnterAlone(static_cast<QKeyEvent*>(event))) {
      emit commitData(memo);
      emit closeEditor(memo, QAbstractItemDelegate::NoHint);
      return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  TStringGrid* grid_;
};

}  // namespace

// Both counts include the header column and row: a grid of 5 columns and 3 rows has 4 by 2 body
// cells, and each cell and header gets an item to hold its text.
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
  // Grid coordinates to items: (3, 0) is horizontal header item 2, (0, 2) is vertical header item
  // 1, (3, 2) is the body item at row 1, column 2; (0, 0) has no item.
  if (row == 0) return col == 0 ? nullptr : horizontalHeaderItem(col - 1);
  if (col == 0) return verticalHeaderItem(row - 1);
  return item(row - 1, col - 1);
}

QString TStringGrid::Cells(int col, int row) const {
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

TStringGrid::TEditorType TStringGrid::EditorType(int col, int row) const {
  // Without OnGetEditorType, edFloat never comes up: a column with a spin range gets a spin box
  // and every other cell gets the normal editor.
  if (OnGetEditorType) return OnGetEditorType(col, row);
  return SpinColumn(col) ? TEditorType::edSpinEdit : TEditorType::edNormal;
}

bool TStringGrid::CharsAccepted(const QString& text) const {
  if (!filterChars_ || validChars_.isEmpty()) return true;
  return std::all_of(text.begin(), text.end(), [this](QChar c) {
    return validChars_.contains(c) || (multiLineCells_ && c == QLatin1Char('\n'));
  });
}

void TStringGrid::SetRowModified(int row, bool modified) {
  // Only body rows count, and an unchanged state returns before any repaint.
  if (row < 1 || row >= RowCount() || RowModified(row) == modified) return;
  if (modified)
    modifiedRows_.insert(row);
  else
    modifiedRows_.remove(row);
  PaintRow(row);
}

void TStringGrid::PaintRow(int row) {
  const QBrush brush = RowModified(row) ? QBrush(Qt::red) : QBrush();
  for (int col = 0; col < ColCount(); ++col)
    if (QTableWidgetItem* it = CellItem(col, row)) it->setForeground(brush);
}

QList<int> TStringGrid::SelectedRows() const {
  QList<int> rows;
  for (const QModelIndex& index : selectedIndexes())
    if (!rows.contains(index.row() + 1)) rows.append(index.row() + 1);
  std::sort(rows.begin(), rows.end());
  return rows;
}

bool TStringGrid::EnterCell(int col, int row, const QString& text) {
  // A check that asks the operator may lose the editor's focus, which commits the entry again.
  if (entering_) return false;
  const QScopedValueRollback busy(entering_, true);
  QString value = text;
  // The check may change the value that gets stored, and its refusal leaves the cell unchanged.
  if (OnCellValidate && !OnCellValidate(col, row, value)) return false;
  const QString old = Cells(col, row);
  SetCells(col, row, value);
  if (markEditedRows_ && value != old) SetRowModified(row, true);
  return true;
}

void TStringGrid::PasteText(const QString& text) {
  // The current body cell is the top left of the pasted block; with none, nothing is pasted.
  if (Row() < 1 || Col() < 1) return;
  QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
  // A text ending in a line break adds no empty row: 'a\tb\n' is one line.
  if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
  // Lines without tabs for a text cell of several lines are that cell's lines, not rows.
  if (multiLineCells_ && !text.contains(QLatin1Char('\t')) &&
      EditorType(Col(), Row()) == TEditorType::edNormal)
    lines = QStringList{lines.join(QLatin1Char('\n'))};
  for (int l = 0; l < lines.size(); ++l) {
    const int row = Row() + l;
    // Rows and columns beyond the grid are dropped: from column 3 of a grid with ColCount 5, a
    // line of four cells fills columns 3 and 4 only.
    if (row >= RowCount()) break;
    const QStringList cells = lines[l].split(QLatin1Char('\t'));
    for (int c = 0; c < cells.size(); ++c) {
      const int col = Col() + c;
      if (col >= ColCount()) break;
      if (OnCanEditCell && !OnCanEditCell(col, row)) continue;
      QString value = cells[c];
      if (OnClipboardBeforePasteCell && !OnClipboardBeforePasteCell(col, row, value)) continue;
      const TEditorType type = EditorType(col, row);
      switch (type) {
        case TEditorType::edSpinEdit: {
          // What the spin box would hold: a number of its range, in its format.
          const SpinRange* spin = SpinColumn(col);
          const SpinRange range = spin ? *spin : SpinRange{0, 255, 0};
          bool ok = false;
          const double number = value.trimmed().toDouble(&ok);
          // For example, ' 7 ' in a 0 to 10 column with 1 decimal becomes '7.0'; 'x' or 12 is
          // skipped.
          if (!ok || number < range.min || number > range.max) continue;
          value = QString::number(number, 'f', range.decimals);
          break;
        }
        case TEditorType::edFloat:
        case TEditorType::edNormal:
          // Both kinds are cut to the length limit, but only normal cells check the character set.
          if (maxEditLength_ > 0) value.truncate(maxEditLength_);
          if (type == TEditorType::edNormal && !CharsAccepted(value)) continue;
          break;
      }
      EnterCell(col, row, value);
    }
  }
}

QString TStringGrid::CopyText() const {
  const QModelIndexList selected = selectedIndexes();
  if (selected.isEmpty()) return QString();
  // The copy is the bounding rectangle of the selection, including unselected cells inside it:
  // cells at body (0, 1) and (2, 3) give three lines of three cells, with no trailing line break.
  int top = rowCount(), bottom = -1, left = columnCount(), right = -1;
  for (const QModelIndex& i : selected) {
    top = std::min(top, i.row());
    bottom = std::max(bottom, i.row());
    left = std::min(left, i.column());
    right = std::max(right, i.column());
  }
  QStringList lines;
  for (int r = top; r <= bottom; ++r) {
    QStringList cells;
    for (int c = left; c <= right; ++c) cells << Cells(c + 1, r + 1);
    lines << cells.join(QLatin1Char('\t'));
  }
  return lines.join(QLatin1Char('\n'));
}

bool TStringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // OnCanEditCell can forbid any edit opened by a trigger; calls with NoEditTriggers pass
  // unchecked.
  if (index.isValid() && trigger != QAbstractItemView::NoEditTriggers && OnCanEditCell &&
      !OnCanEditCell(index.column() + 1, index.row() + 1))
    return false;
  return QTableWidget::edit(index, trigger, event);
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(CopyText());
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    PasteText(QApplication::clipboard()->text());
    event->accept();
    return;
  }
  if (OnKeyDown) {
    int key = event->key();
    OnKeyDown(key, event->modifiers());
    // OnKeyDown may change key; setting it to 0 swallows the key, while any other value leaves the
    // original event to the table.
    if (key == 0) {
      event->accept();
      return;
    }
  }
  QTableWidget::keyPressEvent(event);
}
