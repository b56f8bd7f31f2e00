#pragma once
// ResetEditors: the editors inside a container put back to rest, as when no device is known:
// every spin box to 0 (or the nearest value of its range), every tick box unticked; other
// controls keep what they hold.
class QWidget;

void ResetEditors(QWidget* container);
