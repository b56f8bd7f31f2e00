#include "tests/common/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QIODevice>
#include <QProcess>
#include <QThread>

#include <linux/capability.h>
#include <sys/prctl.h>

#include "platform/TickSource.h"

namespace testsupport {

bool WaitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() >= ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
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
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

HandTicks::HandTicks(quint32 start, quint32 step) : now_(start), step_(step) {
  ticks::SetTickSource([this] {
    const quint32 now = now_;
    if (!held_) now_ += step_;
    return now;
  });
}

HandTicks::~HandTicks() {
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

SkippingTicks::SkippingTicks() {
  real_.start();
  ticks::SetTickSource([this] { return static_cast<quint32>(real_.elapsed()) + skipped_; });
}

SkippingTicks::~SkippingTicks() {
  ticks::SetTickSource({});
}

WrittenBytes::WrittenBytes(const QObject& connection) {
  for (QIODevice* device : connection.findChildren<QIODevice*>())
    QObject::connect(device, &QIODevice::bytesWritten, device, [count = count_](qint64 n) { *count += n; });
}

namespace {
QStringList* capturedWarnings = nullptr;
QtMessageHandler otherMessages = nullptr;
}  // namespace

WarningCapture::WarningCapture() {
  capturedWarnings = &lines_;
  previous_ =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg && capturedWarnings)
          capturedWarnings->append(text);
        else if (otherMessages)
          otherMessages(type, context, text);
      });
  otherMessages = previous_;
}

WarningCapture::~WarningCapture() {
  qInstallMessageHandler(previous_);
  capturedWarnings = nullptr;
  otherMessages = nullptr;
}

}  // namespace testsupport
