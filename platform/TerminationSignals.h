#pragma once
// SIGTERM and SIGINT turned into a call on the main thread's event loop, so a program can close
// itself as if its window were closed (the handler only writes a byte to a pipe).
#include <functional>

// Installs the handlers; `onSignal` runs on the event loop once per signal received.
void CloseOnTerminationSignals(std::function<void()> onSignal);
