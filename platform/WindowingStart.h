#pragma once
// The start of a program's windowing platform. The programs run on X11, on a Wayland desktop
// through XWayland: the console puts its window back where it was and the bridge brings its running
// copy forward, which Wayland leaves to the compositor. Qt's own options (-platform, -display) and
// QT_QPA_PLATFORM still choose. Where no window can be opened (no X display set, one that does not
// answer, a platform Qt has no plugin for, one that starts without a screen), the program says so
// in one line on the standard error and ends with exit code 1, in place of Qt's advice on plugins
// and an abort.
#include <QString>
#include <functional>

// Runs `makeApplication`, which constructs the program's application object from argc and argv.
// Qt's messages while it starts are held back, and given on as usual once it has started.
void StartWindowing(const QString& program, int argc, char** argv,
                    const std::function<void()>& makeApplication);
