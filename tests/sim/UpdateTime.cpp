/*
 * Tells when nothing is in flight between the program's connection and the simulated boot loader,
 * the test handed to ticks_ with kStepMs. Quiet asks, in order, whether the connection's devices
 * have nothing unsent, whether every chunk counted at readyRead has been scanned, and whether the
 * boot loader's wire is quiet.
 */
#include "tests/sim/UpdateTime.h"

#include <QAbstractSocket>
#include <QSerialPort>

#include <linux/sockios.h>
#include <sys/ioctl.h>

#include "device_comm/IPSerComm.h"

UpdateTime::UpdateTime(PeerThread<SimBootloader>& sim, const TMycomm& connection)
    : sim_(sim), connection_(connection), ticks_([this] { return Quiet(); }, kStepMs) {
  // Each chunk bumps arrivals_; with marks_ as context these connections end when marks_ is
  // destroyed.
  for (const QIODevice* device : connection.findChildren<QIODevice*>())
    QObject::connect(device, &QIODevice::readyRead, &marks_, [this] { ++arrivals_; });
}

bool UpdateTime::AllSent() const {
  for (const QIODevice* device : connection_.findChildren<QIODevice*>()) {
    if (!device->isOpen()) continue;
    if (device->bytesToWrite() > 0) return false;
    int unsent = 0;
    // The kernel reports bytes still queued: unsent socket data, or the tty output queue; unsent
    // stays 0 for other devices.
    if (const auto* socket = qobject_cast<const QAbstractSocket*>(device))
      ::ioctl(static_cast<int>(socket->socketDescriptor()), SIOCOUTQNSD, &unsent);
    else if (const auto* port = qobject_cast<const QSerialPort*>(device))
      ::ioctl(port->handle(), TIOCOUTQ, &unsent);
    if (unsent > 0) return false;
  }
  return true;
}

bool UpdateTime::ChunksScanned() {
  if (markRan_ == arrivals_) return true;
  // Only one mark waits at a time: if a fourth chunk comes after one posted at 3, markRan_ ends at
  // 3, and the next look posts 4.
  if (markPosted_ < 0) {
    markPosted_ = arrivals_;
    QMetaObject::invokeMethod(
        &marks_,
        [this] {
          markRan_ = markPosted_;
          markPosted_ = -1;
        },
        Qt::QueuedConnection);
  }
  return false;
}

bool UpdateTime::Quiet() {
  // The short-circuit asks the simulator's thread only once the local checks pass.
  return AllSent() && ChunksScanned() && sim_.Get<bool>([](SimBootloader* s) { return s->Wire().Quiet(); });
}
