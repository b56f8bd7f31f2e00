#pragma once
// What the simulators started by hand share beside their wire.

// Stopped by hand (Ctrl-C), by a test (SIGTERM) or with the terminal it runs in (SIGHUP), a
// simulator ends as it would by itself, which removes its pseudo-terminal's link. Installed before
// the link is made, once the application object exists.
void QuitOnTerminationSignals();
