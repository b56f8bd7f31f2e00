#pragma once
// SIGTERM and SIGINT (and further signals a program names) turned into a call on the main thread's
// event loop, so a program can close itself as if its window were closed (the handler only writes a
// byte to a pipe).
#include <functional>
#include <initializer_list>

// Installs the handlers for SIGTERM and SIGINT and for the `further` signals given (SIGHUP, for a
// program that is to end cleanly with the terminal it runs in); `onSignal` runs on the event loop
// once per signal received.
void CloseOnTerminationSignals(std::function<void()> onSignal, std::initializer_list<int> further = {});
