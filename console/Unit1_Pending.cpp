// Handlers that start-up and the reads call and whose work belongs to the RDS editor, the RDS
// write sequence and the preset and system pages. Until those land, each leaves the window as it is.
#include "console/Unit1.h"

void TForm1::cbAudioBackupEnabledClick(QObject*) {}
void TForm1::RdsCleanup() {}
void TForm1::lbListsItemClick(int) {}
void TForm1::RdsWrite(int, int) {}
void TForm1::FillPresetLists() {}
void TForm1::ShowSetup() {}
