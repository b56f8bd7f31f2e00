/*
 * A textChanged handler strips CR and LF and sets the text again. That setText fires textChanged
 * once more, which returns at once because no break is left.
 */
#include "rds_bridge/window/controls/SingleLineEdit.h"

#include <algorithm>

namespace {

bool IsLineBreak(QChar c) {
  return c == u'\r' || c == u'\n';
}

}  // namespace

TSingleLineEdit::TSingleLineEdit(QWidget* parent) : QLineEdit(parent) {
  // Every change, whatever its source, passes textChanged; this handler is the first connected.
  connect(this, &QLineEdit::textChanged, this, &TSingleLineEdit::DropLineBreaks);
}

void TSingleLineEdit::DropLineBreaks(const QString& text) {
  if (!text.contains(u'\r') && !text.contains(u'\n')) return;
  const int cursor = cursorPosition();
  // Example: cursor 3 in a, b, LF, c, d has one break before it, so it moves to 2, between b and
  // c.
  const auto before = std::count_if(text.begin(), text.begin() + cursor, IsLineBreak);
  QString kept = text;
  kept.removeIf(IsLineBreak);
  setText(kept);
  setCursorPosition(cursor - static_cast<int>(before));
}
