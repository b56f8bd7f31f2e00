// Work that the reads and the presets call and that lands with the system setup page and the
// preset files. Until then, each leaves the window as it is, but for the setup display's part on
// preset models.
#include "console/Unit1.h"

void TForm1::ShowSetup() {
  if (State.HasPresets()) ShowOnAirPreset();
}

void TForm1::SetupFromControls(TSetupRecord&) {}

void TForm1::ProcSave1Click(QObject*) {}
