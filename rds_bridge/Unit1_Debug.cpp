// The debug page: a now-playing pass from the two edits, TA on and off, a test PS job.
#include "Unit1.h"

void TForm1::Button1Click() {
  // The now-playing pass with no sender: artist from Edit1, title from Edit2.
}

void TForm1::Button2Click(QObject* sender) { SendTa(sender->property("Tag").toInt() == 1); }
