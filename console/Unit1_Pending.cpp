// Handlers that start-up binds and whose work belongs to the answer decoder, the read sequence
// and the system page. Until those land, each leaves the window as it is.
#include "Unit1.h"

void TForm1::VaComm1RxFlag(QObject*) {}
void TForm1::ItemGetStart(int, int) {}
void TForm1::ItemGetEnd(int, bool) {}
void TForm1::AskAbort(QObject*, bool& canAbort) { canAbort = false; }
void TForm1::CommError(QObject*) {}
void TForm1::CommRetry(QObject*) {}
void TForm1::btReadCoderClick(QObject*) {}
void TForm1::pcRdsPagesChange(QObject*) {}
void TForm1::cbAudioBackupEnabledClick(QObject*) {}
