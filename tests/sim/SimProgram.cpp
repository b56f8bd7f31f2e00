/*
 * Ends the Qt event loop through QCoreApplication::quit on termination signals, SIGHUP among them.
 */
#include "tests/sim/SimProgram.h"

#include <QCoreApplication>

#include <signal.h>

#include "platform/TerminationSignals.h"

void QuitOnTerminationSignals() {
  CloseOnTerminationSignals([] { QCoreApplication::quit(); }, {SIGHUP});
}
