// Work that the reads call and that lands with the preset and system pages. Until then, each
// leaves the window as it is.
#include "console/Unit1.h"

void TForm1::FillPresetLists() {}
void TForm1::ShowSetup() {}
void TForm1::ShowPreset() {}
