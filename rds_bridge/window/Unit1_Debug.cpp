// The debug page: a now-playing pass from the two edits, TA on and off, a test PS job.
#include "rds_bridge/window/Unit1.h"

void TForm1::Button1Click() {
  OnFChanged(nullptr, Settings.FileName);
}

void TForm1::Button2Click(QObject* sender) {
  SendTa(sender->property("Tag").toInt() == 1);
}
