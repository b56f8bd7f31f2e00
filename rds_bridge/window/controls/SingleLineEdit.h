#pragma once
// TSingleLineEdit: a one-line edit for a text that goes into a line of a file. It never holds a
// line break, whichever way one comes (typed through an input method, pasted, dropped, set by the
// program or by assistive technology): each CR and LF is taken out as it arrives, the text closing
// up around it, as a typed line break inserts nothing either. Its textChanged reports the text
// without them; a handler connected later may first see the text with them, so handlers read
// text().
#include <QLineEdit>

class TSingleLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TSingleLineEdit(QWidget* parent = nullptr);

 private:
  void DropLineBreaks(const QString& text);
};
