/*
 * Helpers for the test programs. Waits run the event loop in short slices until a condition holds
 * or time runs out. HandTicks and SkippingTicks each install a tick source while they live and
 * empty it again on destruction, so only one of them should be alive at a time. The size-limit
 * helpers set RLIMIT_FSIZE, either in a QProcess child before exec or in a forked child whose text
 * comes back through a pipe. WrittenBytes counts QIODevice writes, and WarningCapture routes
 * qWarning text into a list through a process-wide message handler.
 */
#include "tests/common/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QIODevice>
#include <QProcess>
#include <QThread>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

#include "platform/TickSource.h"

namespace testsupport {

bool WaitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  // The condition is checked before the clock, so a condition already true returns true even when
  // ms is 0.
  while (!done()) {
    if (t.elapsed() >= ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The short sleep keeps the loop from spinning at full load while nothing is pending.
    QThread::usleep(500);
  }
  return true;
}

void Spin(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::usleep(500);
  }
}

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  // A missing or unreadable file gives the same empty result as an empty file.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // A short write counts as a failure, so a file cut off by a size limit gives false.
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

HandTicks::HandTicks(quint32 start, quint32 step) : now_(start), step_(step) {
  // The lambda captures this, so the object must outlive every look at the count. Each look
  // returns the count before it moves: with start 0 and step 25, the looks give 0, 25, 50.
  ticks::SetTickSource([this] {
    const quint32 now = now_;
    if (!held_) now_ += step_;
    return now;
  });
}

HandTicks::~HandTicks() {
  // An empty function in place of the lambda stops later looks from reaching this destroyed
  // object.
  ticks::SetTickSource({});
}

void BindPermissions(QProcess& process) {
  // Out of the bounding set, they are not given back when the program is executed (as they would
  // be to root from the effective set); tests run as another user have none to drop.
  process.setChildProcessModifier([] {
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
  });
}

namespace {
// Async-signal-safe, for a child between fork and exec.
void ApplyFileSizeLimit(qint64 bytes) {
  ::signal(SIGXFSZ, SIG_IGN);
  // The soft and hard limits are both set to bytes, so the child cannot raise the limit again
  // itself.
  const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}
}  // namespace

void LimitFileSize(QProcess& process, qint64 bytes) {
  // Both survive the exec.
  process.setChildProcessModifier([bytes] { ApplyFileSizeLimit(bytes); });
}

QString WithFileSizeLimit(qint64 bytes, const std::function<QString()>& write) {
  int fds[2];
  if (::pipe(fds) != 0) return QStringLiteral("(no pipe to a child)");
  const pid_t pid = ::fork();
  if (pid < 0) return QStringLiteral("(no child)");
  if (pid == 0) {
    ::close(fds[0]);
    // The limit is set only in the child, so the test process keeps its own files unbounded.
    ApplyFileSizeLimit(bytes);
    const QByteArray said = write().toUtf8();
    // Partial writes are resumed from done. A failed write ends the child with status 1, which the
    // parent reports as text instead of a cut-off answer.
    for (qsizetype done = 0; done < said.size();) {
      const ssize_t n = ::write(fds[1], said.constData() + done, static_cast<size_t>(said.size() - done));
      // _exit skips the atexit handlers and static destructors the child copied from the test
      // process.
      if (n <= 0) ::_exit(1);
      done += n;
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  QByteArray said;
  char buffer[4096];
  for (;;) {
    // n == 0 is end of file. A read cut short by a signal (EINTR) is tried again, and any other
    // error ends the loop.
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n > 0)
      said.append(buffer, n);
    else if (n == 0 || errno != EINTR)
      break;
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // The raw status is shown: on Linux a child that exits with 1 reports 256.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return QStringLiteral("(the writing child ended with status %1)").arg(status);
  return QString::fromUtf8(said);
}

// With no quiet function, the count runs only as the real elapsed time plus manual Skip calls.
SkippingTicks::SkippingTicks() : SkippingTicks({}, 0) {}

SkippingTicks::SkippingTicks(std::function<bool()> quiet, quint32 stepMs)
    : quiet_(std::move(quiet)), stepMs_(stepMs) {
  real_.start();
  ticks::SetTickSource([this] {
    // Every look while quiet() holds adds stepMs before the count is read. With stepMs 100 and 10
    // ms of real time, three quiet looks give 110, 210 and 310 or a little more.
    if (quiet_ && quiet_()) skipped_ += stepMs_;
    return static_cast<quint32>(real_.elapsed()) + skipped_;
  });
}

SkippingTicks::~SkippingTicks() {
  ticks::SetTickSource({});
}

WrittenBytes::WrittenBytes(const QObject& connection) {
  for (QIODevice* device : connection.findChildren<QIODevice*>())
    QObject::connect(device, &QIODevice::bytesWritten, device, [count = count_](qint64 n) { *count += n; });
}

namespace {
// These are file-scope pointers because the handler is a captureless lambda turned into a plain
// function pointer, which cannot hold state of its own.
QStringList* capturedWarnings = nullptr;
QtMessageHandler otherMessages = nullptr;
}  // namespace

WarningCapture::WarningCapture() {
  // The list is set before the handler is installed, so the first warning is already collected.
  capturedWarnings = &lines_;
  previous_ =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg && capturedWarnings)
          capturedWarnings->append(text);
        else if (otherMessages)
          otherMessages(type, context, text);
      });
  // Messages other than warnings go on to whichever handler was installed before, when there was
  // one.
  otherMessages = previous_;
}

WarningCapture::~WarningCapture() {
  // The earlier handler is put back before the pointers are cleared.
  qInstallMessageHandler(previous_);
  capturedWarnings = nullptr;
  otherMessages = nullptr;
}

}  // namespace testsupport
