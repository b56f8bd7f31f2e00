#pragma once
// Whether the program runs where nobody can see or answer a window (the offscreen or minimal
// platform): there, messages that would wait for a click go to the standard error instead.
#include <QString>

bool RunsHeadless();

// Called before the application object is made. Where the windowing platform needs a display
// (X11 or Wayland, the default) and none is set, the one line the program prints before it ends,
// in place of Qt's advice on platform plugins; empty when a display is set or none is needed.
QString NoDisplayLine(const QString& program);
