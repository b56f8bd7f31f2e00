#pragma once
// Typing into a console grid as the operator does: the cell's editor opened, its text replaced by
// the keys of `text` (a line feed typed as Ctrl+Enter, as in a cell of several lines), Enter, and
// the view's commit let through. False when the cell may not be edited.
#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "console/window/controls/StringGrid.h"

inline bool Type(TStringGrid* grid, int col, int row, const QString& text) {
  grid->SetCursor(col, row);
  QTableWidgetItem* item = grid->item(row - 1, col - 1);
  grid->editItem(item);
  QWidget* editor = grid->indexWidget(grid->indexFromItem(item));
  if (!editor) return false;
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor))
    spin->selectAll();
  else if (auto* edit = qobject_cast<QLineEdit*>(editor))
    edit->selectAll();
  else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
    memo->selectAll();
  QTest::keyClick(editor, Qt::Key_Backspace);
  for (const QChar c : text) {
    if (c == QLatin1Char('\n'))
      QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    else if (c.unicode() < 0x80)
      QTest::keyClick(editor, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  QTest::keyClick(editor, Qt::Key_Return);
  // The view commits and closes the editor once the key is handled.
  QCoreApplication::processEvents();
  return true;
}
