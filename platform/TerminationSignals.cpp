/*
 * Turns SIGTERM, SIGINT and any further named signals into a call on the event loop: the handler
 * only writes one byte to a non-blocking pipe, made once and shared by every call, and a notifier
 * on the pipe's read end drains it and runs the callback.
 */
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

}  // namespace

void CloseOnTerminationSignals(std::function<void()> onSignal, std::initializer_list<int> further) {
  if (g_pipe[0] < 0) {
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  }
  auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onSignal = std::move(onSignal)] {
    char buf[16];
    // Reads until the pipe is empty, so several signals that arrive before the loop wakes give one
    // call.
    while (::read(g_pipe[0], buf, sizeof buf) > 0) {
    }
    if (onSignal) onSignal();
  });
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  for (const int signal : further) sigaction(signal, &sa, nullptr);
}
