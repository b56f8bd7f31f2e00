/*
 * Gives one set of open, close, read and write calls over either a serial port or a TCP or UDP
 * socket; FcommOnIP selects which. Bytes from either path are read in chunks into a queue guarded
 * by critsect. A queued call then scans that queue one byte at a time: it moves each byte into
 * astream, where callers read from ReadPos, and fires the OnRxChar and OnRxFlag handlers that the
 * event mask allows. Unread bytes are capped at kMaxUnread by dropping the oldest. A run of losses
 * is reported once when it starts and once when the buffer is read empty. Each connection gets a
 * number, so a transfer bound to one connection writes nothing once that connection has ended.
 */
#include "device_comm/IPSerComm.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QScopedValueRollback>
#include <QSerialPort>
#include <QTcpSocket>
#include <QUdpSocket>

#include "platform/ComPorts.h"
#include "platform/TickSource.h"

namespace {

// Qt's socket states in the numbering callers see. Closing has no number of its own: the socket
// keeps its state until it is closed.
int TranslateState(QAbstractSocket::SocketState s, int current) {
  switch (s) {
    case QAbstractSocket::UnconnectedState:
      return commstate::kClosed;
    case QAbstractSocket::HostLookupState:
      return commstate::kOpened;
    case QAbstractSocket::ConnectingState:
      return commstate::kConnecting;
    case QAbstractSocket::ConnectedState:
      return commstate::kConnected;
    case QAbstractSocket::BoundState:
      return commstate::kBound;
    case QAbstractSocket::ListeningState:
      return commstate::kListening;
    // Closing keeps the current number, so callers see no change until the socket reaches
    // Unconnected.
    case QAbstractSocket::ClosingState:
      return current;
  }
  // A value outside the enum also keeps the current number.
  return current;
}

}  // namespace

TMycomm::TMycomm(QObject* owner) : QObject(owner), serial_(new QSerialPort(this)) {
  connect(serial_, &QSerialPort::readyRead, this, &TMycomm::ReceiveAvailable);
  connect(serial_, &QSerialPort::errorOccurred, this,
          [this](QSerialPort::SerialPortError e) { OnSerialError(static_cast<int>(e)); });
  // The socket is created at once for the current protocol, so wsocket exists from construction
  // on.
  CreateSocket();
}

TMycomm::~TMycomm() {
  // The callbacks are cleared first, so nothing run during teardown calls into the owner.
  OnChangeState = nullptr;
  OnTcpError = nullptr;
  OnRxChar = nullptr;
  OnRxFlag = nullptr;
  if (wsocket) {
    // It is disconnected before the abort, so the abort's state change does not come back into
    // this object.
    wsocket->disconnect(this);
    wsocket->abort();
    delete wsocket;
  }
  serial_->disconnect(this);
  if (serial_->isOpen()) serial_->close();
}

// ---- socket -----------------------------------------------------------------------------------

void TMycomm::CreateSocket() {
  if (wsocket) {
    // The old socket is cut off and aborted before deleteLater, so none of its last signals reach
    // this object. socketState_ is not reset here; SetSocketProto closes the socket before calling
    // this.
    wsocket->disconnect(this);
    wsocket->abort();
    wsocket->deleteLater();
  }
  if (FcurrentProto == Tproto::protoUDP)
    wsocket = new QUdpSocket(this);
  else
    wsocket = new QTcpSocket(this);
  connect(wsocket, &QAbstractSocket::readyRead, this, &TMycomm::ReceiveAvailable);
  connect(wsocket, &QAbstractSocket::stateChanged, this,
          [this](QAbstractSocket::SocketState s) { OnSocketStateChanged(s); });
  connect(wsocket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
    if (OnTcpError) OnTcpError(wsocket);
  });
}

void TMycomm::SetSocketState(int state) {
  // Only real changes are reported. Entering Connected gives the link a new connection number and
  // every other state ends it; for example, Connected to Closed sets connection_ to 0, and a bound
  // transfer then counts as lost.
  if (state == socketState_) return;
  const int old = socketState_;
  socketState_ = state;
  if (state == commstate::kConnected)
    BeginConnection();
  else
    EndConnection();
  ReportState(wsocket, old, state);
}

void TMycomm::ReportState(QObject* sender, int oldState, int newState) {
  // The owner's callback runs before the signal.
  if (OnChangeState) OnChangeState(sender, oldState, newState);
  emit stateChanged(oldState, newState);
}

void TMycomm::OnSocketStateChanged(int qtState) {
  SetSocketState(TranslateState(static_cast<QAbstractSocket::SocketState>(qtState), socketState_));
}

void TMycomm::CloseSocket() {
  if (!wsocket || socketState_ == commstate::kClosed) return;
  wsocket->flush();
  wsocket->abort();
  // This is called even if the abort has already reported Closed. The second call then does
  // nothing, because an equal state is ignored.
  SetSocketState(commstate::kClosed);
}

bool TMycomm::Connect() {
  // On the serial path, or when already connected, there is nothing to do, and that counts as
  // success.
  if (!FcommOnIP || socketState_ == commstate::kConnected) return true;
  // Any state in between (lookup, connecting, bound, listening) refuses a second attempt.
  if (socketState_ != commstate::kClosed) {
    lastError_ = QStringLiteral("The connection is already being made");
    return false;
  }
  lastError_.clear();
  if (!IsSocketPort(socketPort_)) {
    lastError_ = QStringLiteral("%1 is not a port number (1 to 65535)").arg(socketPort_);
    return false;
  }
  // A host name that is not an address gives a null QHostAddress whose protocol is not IPv6, so
  // the IPv4 wildcard is bound.
  const QHostAddress literal(socketAddress_);
  if (FcurrentProto == Tproto::protoUDP) {
    // The device answers to the port it is sent to; binding that port on a connected socket
    // also makes the kernel drop datagrams from anyone but the device.
    const QHostAddress any = literal.protocol() == QAbstractSocket::IPv6Protocol
                                 ? QHostAddress(QHostAddress::AnyIPv6)
                                 : QHostAddress(QHostAddress::AnyIPv4);
    // The local port is the same as the remote port. If binding fails, the socket is aborted and
    // the state set to closed.
    if (!wsocket->bind(any, static_cast<quint16>(socketPort_),
                       QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
      lastError_ = wsocket->errorString();
      wsocket->abort();
      SetSocketState(commstate::kClosed);
      return false;
    }
  }
  // connectToHost only starts the attempt. The result arrives later through stateChanged, and an
  // Unconnected state straight after the call means it was refused at once.
  wsocket->connectToHost(socketAddress_, static_cast<quint16>(socketPort_));
  if (wsocket->state() == QAbstractSocket::UnconnectedState) {
    lastError_ = wsocket->errorString();
    return false;
  }
  return true;
}

void TMycomm::SetSocketAddress(const QString& address) {
  // An equal value keeps the socket open. A new one closes the socket and takes effect at the next
  // Connect.
  if (address == socketAddress_) return;
  CloseSocket();
  socketAddress_ = address;
}

void TMycomm::SetSocketPort(int port) {
  if (port == socketPort_) return;
  CloseSocket();
  socketPort_ = port;
}

void TMycomm::SetSocketProto(Tproto proto) {
  if (proto == FcurrentProto) return;
  CloseSocket();
  FcurrentProto = proto;
  // Each protocol needs its own socket class, so a new socket replaces the old one.
  CreateSocket();
}

// ---- serial port ------------------------------------------------------------------------------

void TMycomm::ApplyLineSettings() {
  serial_->setBaudRate(baud_);
  serial_->setDataBits(static_cast<QSerialPort::DataBits>(dataBits_));
  static constexpr QSerialPort::Parity kParity[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                    QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                    QSerialPort::SpaceParity};
  // kParity is indexed by the value of ::Parity, so its order must follow that enum. Any stop-bit
  // setting except sb2 gives one stop bit; OpenSerial refuses sb15 first.
  serial_->setParity(kParity[static_cast<int>(parity_)]);
  serial_->setStopBits(stopBits_ == ::StopBits::sb2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
  serial_->setFlowControl(QSerialPort::NoFlowControl);
  // A pseudo-terminal has no modem lines; the failure is harmless there.
  serial_->setDataTerminalReady(dtr_);
}

bool TMycomm::OpenSerial() {
  lastError_.clear();
  // The line settings are checked before the device is touched. Only these two refusals are also
  // logged with qWarning.
  if (dataBits_ < 5 || dataBits_ > 8) {
    lastError_ = QStringLiteral("COM%1: %2 data bits are not supported").arg(FPortNum).arg(dataBits_);
  } else if (stopBits_ == ::StopBits::sb15) {
    lastError_ = QStringLiteral("COM%1: 1.5 stop bits are not supported").arg(FPortNum);
  }
  if (!lastError_.isEmpty()) {
    qWarning("%s", qPrintable(lastError_));
    return false;
  }
  const QString device = comports::DevicePath(FPortNum, portsFolder_);
  if (device.isEmpty()) {
    lastError_ = QStringLiteral("COM%1 is not a valid port").arg(FPortNum);
    return false;
  }
  serial_->setPortName(device);
  if (!serial_->open(QIODevice::ReadWrite)) {
    // The message names both the COM number and the device path. clearError stops the failed
    // open's error from lingering.
    lastError_ = QStringLiteral("COM%1 (%2): %3").arg(FPortNum).arg(device, serial_->errorString());
    serial_->clearError();
    return false;
  }
  // Cleared so that a port that vanished earlier can report a loss again.
  serialLost_ = false;
  ApplyLineSettings();
  // This drops any error left by the settings, such as a DTR request on a pseudo-terminal.
  serial_->clearError();
  return true;
}

void TMycomm::CloseSerial() {
  if (!serial_->isOpen()) return;
  serial_->close();
  // This ends the connection number but reports nothing; Close and the loss path do the reporting.
  EndConnection();
}

void TMycomm::OnSerialError(int error) {
  const auto e = static_cast<QSerialPort::SerialPortError>(error);
  // Only read and resource errors count as the device going away; all other errors are ignored.
  if (e != QSerialPort::ReadError && e != QSerialPort::ResourceError) return;
  if (!serial_->isOpen() || serialLost_) return;
  // The device went away: close once and say so; later errors of the dead port are ignored.
  serialLost_ = true;
  lastError_ = serial_->errorString();
  CloseSerial();
  // Reported as a change from Connected to Closed, with this object as the sender.
  ReportState(this, commstate::kConnected, commstate::kClosed);
}

void TMycomm::SetBaudrate(int baud) {
  baud_ = baud;
  if (serial_->isOpen()) serial_->setBaudRate(baud);
}
void TMycomm::SetDataBits(int bits) {
  dataBits_ = bits;
  // Out-of-range widths are stored but not applied; OpenSerial refuses them at the next open.
  if (serial_->isOpen() && bits >= 5 && bits <= 8)
    serial_->setDataBits(static_cast<QSerialPort::DataBits>(bits));
}
void TMycomm::SetParity(::Parity parity) {
  parity_ = parity;
  if (serial_->isOpen()) ApplyLineSettings();
}
void TMycomm::SetStopBits(::StopBits stopBits) {
  stopBits_ = stopBits;
  if (serial_->isOpen()) ApplyLineSettings();
}
void TMycomm::SetDtrEnabled(bool on) {
  dtr_ = on;
  if (serial_->isOpen()) serial_->setDataTerminalReady(on);
}

// ---- path choice and setters ------------------------------------------------------------------

void TMycomm::SetCommOnIp(bool onIp) {
  if (onIp == FcommOnIP) return;
  FcommOnIP = onIp;
  // Switching paths closes the path being left.
  if (onIp)
    CloseSerial();
  else
    CloseSocket();
}

void TMycomm::SetPortNum(int port) {
  // This closes the port even when the number is the same, and reports no state change.
  CloseSerial();
  FPortNum = port;
}

void TMycomm::SetMonitorEvents(unsigned events) {
  FMonitorEvents = events;
  if (FcommOnIP || !serial_->isOpen()) return;
  // The serial port takes a new event mask only by being opened again. That is no disconnect:
  // the connection carries on and no state changes, unless the port does not open again (an
  // adapter unplugged), which ends the connection as a vanished device does.
  serial_->close();
  if (OpenSerial()) return;
  // The port was closed by hand above, so the connection number is ended here rather than through
  // CloseSerial.
  EndConnection();
  ReportState(this, commstate::kConnected, commstate::kClosed);
}

void TMycomm::Open() {
  if (FcommOnIP) {
    Connect();
    return;
  }
  // Open always reports, even with no change: a port already open reports Connected to Connected.
  const int old = serial_->isOpen() ? commstate::kConnected : commstate::kClosed;
  if (!serial_->isOpen() && OpenSerial()) BeginConnection();
  ReportState(this, old, serial_->isOpen() ? commstate::kConnected : commstate::kClosed);
}

void TMycomm::Close() {
  if (FcommOnIP) {
    CloseSocket();
    return;
  }
  CloseSerial();
  // The previous state is not kept, so kNone stands as the old state.
  ReportState(this, commstate::kNone, serial_->isOpen() ? commstate::kConnected : commstate::kClosed);
}

bool TMycomm::Active() const {
  return FcommOnIP ? socketState_ == commstate::kConnected : serial_->isOpen();
}

bool TMycomm::Connected() const {
  return FcommOnIP && socketState_ == commstate::kConnected;
}

// ---- connections and the transfers bound to them -------------------------------------------

void TMycomm::BeginConnection() {
  // Numbers start at 1 and only grow, and 0 means no connection, so a transfer bound to an earlier
  // connection never matches a later one.
  connection_ = ++connectionsBegun_;
}

void TMycomm::EndConnection() {
  connection_ = 0;
}

bool TMycomm::TransferConnectionLost() const {
  // A transfer bound to connection 3 counts as lost after the link drops and reopens as connection
  // 4, even though the link is connected again.
  return TransferHolds(TTransferEffect::Bound) && (boundConnection_ == 0 || boundConnection_ != connection_);
}

// ---- receiving --------------------------------------------------------------------------------

void TMycomm::ReceiveAvailable() {
  char buf[kChunkSize];
  if (FcommOnIP) {
    if (!wsocket) return;
    if (auto* udp = qobject_cast<QUdpSocket*>(wsocket.data())) {
      while (udp->hasPendingDatagrams()) {
        // Each datagram is read with a separate call. A zero-length datagram queues nothing, and
        // the loop goes on; an error ends it.
        const qint64 n = udp->readDatagram(buf, kChunkSize);
        if (n > 0) QueueChunk(QByteArray(buf, n));
        if (n < 0) break;
      }
      return;
    }
    while (wsocket->bytesAvailable() > 0) {
      const qint64 n = wsocket->read(buf, kChunkSize);
      if (n <= 0) break;
      QueueChunk(QByteArray(buf, n));
    }
    return;
  }
  while (serial_->isOpen() && serial_->bytesAvailable() > 0) {
    const qint64 n = serial_->read(buf, kChunkSize);
    if (n <= 0) break;
    QueueChunk(QByteArray(buf, n));
  }
}

void TMycomm::QueueChunk(QByteArray chunk) {
  qint64 dropped = 0;
  {
    QMutexLocker lock(&critsect);
    // The size is counted and the chunk queued under the lock before the cap is applied. The loss
    // is reported after the lock is released.
    pendingBytes_ += chunk.size();
    pending_.push_back({std::move(chunk), 0});
    dropped = DropBeyondLimit();
  }
  if (dropped > 0) ReportLoss(dropped, false);
  // Three chunks that arrive before the event loop runs post one scan, and that scan uses all
  // three.
  if (scanQueued_) return;
  scanQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        scanQueued_ = false;
        ScanPending();
      },
      Qt::QueuedConnection);
}

qint64 TMycomm::DropBeyondLimit() {
  // Bytes already read go first, and cost nothing.
  if (ReadPos > kMaxUnread) {
    astream.remove(0, ReadPos);
    ReadPos = 0;
  }
  const qsizetype unscanned = astream.size() - ReadPos;
  // With a cap of 100, 10 unread bytes in astream and 110 queued give an excess of 20: 10 come
  // from astream and 10 from the front chunk.
  qsizetype excess = unscanned + pendingBytes_ - kMaxUnread;
  if (excess <= 0) return 0;
  const qint64 dropped = excess;
  // The oldest unread bytes are those scanned already, then the queued chunks in order.
  const qsizetype fromStream = qMin(excess, unscanned);
  astream.remove(0, ReadPos + fromStream);
  ReadPos = 0;
  excess -= fromStream;
  // What remains after astream's share is at most pendingBytes_ minus kMaxUnread, so the queue
  // holds enough bytes for this loop.
  while (excess > 0) {
    Chunk& c = pending_.front();
    const qsizetype n = qMin(excess, c.data.size() - c.next);
    // A chunk that is partly dropped moves its next index forward and is not copied.
    c.next += n;
    pendingBytes_ -= n;
    excess -= n;
    if (c.next >= c.data.size()) pending_.pop_front();
  }
  rxDropped_ += dropped;
  return dropped;
}

QString TMycomm::RxOverflowText(qint64 dropped, bool ended) {
  return ended ? QStringLiteral("%1 received bytes were dropped").arg(dropped)
               : QStringLiteral("Receive buffer full (%1 bytes): the oldest received bytes are dropped")
                     .arg(kMaxUnread);
}

void TMycomm::ReportLoss(qint64 dropped, bool ended) {
  if (!ended) {
    // Only the first drop of a run is reported at once; later drops are summed. Drops of 5, 7 and
    // 3 give a report of 5 now and a report of 15 when the run ends.
    const bool first = lossNotReported_ == 0;
    lossNotReported_ += dropped;
    if (!first) return;
  }
  if (OnRxOverflow)
    OnRxOverflow(this, dropped, ended);
  else
    qWarning("%s", qPrintable(RxOverflowText(dropped, ended)));
}

void TMycomm::ReportLossEnded() {
  if (lossNotReported_ == 0) return;
  const qint64 dropped = lossNotReported_;
  // The sum is reset before the report, so a handler that reads the buffer cannot report it twice.
  lossNotReported_ = 0;
  ReportLoss(dropped, true);
}

void TMycomm::ScanPending() {
  // Re-entrant: a handler that runs the event loop may scan the rest of the queue itself; the
  // queue's front is always the next byte in order of arrival.
  for (;;) {
    char byte;
    int count;
    {
      QMutexLocker lock(&critsect);
      while (!pending_.empty() && pending_.front().next >= pending_.front().data.size()) pending_.pop_front();
      if (pending_.empty()) return;
      Chunk& chunk = pending_.front();
      byte = chunk.data[chunk.next++];
      --pendingBytes_;
      // OnRxChar is given the size of the whole chunk the byte came from, not the bytes left in
      // it.
      count = static_cast<int>(chunk.data.size());
      // The byte is in astream before the handlers run, so a handler can read it.
      astream.append(byte);
    }
    // For its handlers, what follows this byte has not been received yet (PurgeRead).
    const QScopedValueRollback<int> inHandler(handlersRunning_, handlersRunning_ + 1);
    if ((FMonitorEvents & commevent::kRxChar) && OnRxChar) OnRxChar(this, count);
    if (byte == eventChar_ && (FMonitorEvents & commevent::kRxFlag) && OnRxFlag) OnRxFlag(this);
  }
}

bool TMycomm::ReadChar(char& c) {
  {
    QMutexLocker lock(&critsect);
    if (ReadPos < astream.size()) {
      c = astream[ReadPos++];
      return true;
    }
    // Everything has been read: the buffer empties itself.
    astream.clear();
    ReadPos = 0;
  }
  ReportLossEnded();
  return false;
}

bool TMycomm::ReadCharWait(char& c, int timeoutMs) {
  if (FcommOnIP) {
    // As the socket path always did: a plain pause, then whatever had arrived before it.
    ticks::Sleep(200);
    return ReadChar(c);
  }
  if (ReadChar(c)) return true;
  // First the bytes already buffered, then the queued bytes not yet scanned, then a blocking wait
  // of up to timeoutMs that is read and scanned here without waiting for the queued scan.
  ScanPending();
  if (ReadChar(c)) return true;
  if (serial_->isOpen() && serial_->waitForReadyRead(timeoutMs)) {
    ReceiveAvailable();
    ScanPending();
  }
  return ReadChar(c);
}

QByteArray TMycomm::ReadText() {
  QByteArray text;
  {
    QMutexLocker lock(&critsect);
    // Queued bytes that have not been scanned are not included.
    text = astream.mid(ReadPos);
    astream.clear();
    ReadPos = 0;
  }
  ReportLossEnded();
  return text;
}

int TMycomm::ReadBufUsed() const {
  // const_cast lets this const method lock critsect.
  QMutexLocker lock(const_cast<QRecursiveMutex*>(&critsect));
  qsizetype n = astream.size() - ReadPos + pendingBytes_;
  // Counts unread bytes in astream, the queued bytes, and on an open serial port the bytes the
  // port has received but not yet read.
  if (!FcommOnIP && serial_->isOpen()) n += serial_->bytesAvailable();
  return static_cast<int>(n);
}

void TMycomm::PurgeRead() {
  {
    QMutexLocker lock(&critsect);
    astream.clear();
    ReadPos = 0;
    // Inside a handler only astream is emptied. The queue is kept, because those bytes count as
    // not received yet.
    if (handlersRunning_ == 0) {
      pending_.clear();
      pendingBytes_ = 0;
      if (!FcommOnIP && serial_->isOpen()) serial_->clear(QSerialPort::Input);
    }
  }
  ReportLossEnded();
}

void TMycomm::PurgeReadWrite() {
  PurgeRead();
  QMutexLocker lock(&critsect);
  // The collected buffered-write bytes are cleared as well.
  WriteBufStream.clear();
  if (!FcommOnIP && serial_->isOpen()) serial_->clear(QSerialPort::Output);
}

void TMycomm::PurgeWrite() {
  // The collected buffered-write bytes are kept here.
  if (!FcommOnIP && serial_->isOpen()) serial_->clear(QSerialPort::Output);
}

// ---- writing ----------------------------------------------------------------------------------

bool TMycomm::SendNow(const QByteArray& bytes) {
  if (!wsocket || !wsocket->isOpen()) return false;
  const qint64 n = wsocket->write(bytes);
  // Plain sleeps follow some writes: hand the bytes to the system now, not on the next loop pass.
  wsocket->flush();
  // A partial write counts as failure.
  return n == bytes.size();
}

void TMycomm::AfterWrite() {
  // Past kMaxCollected the collected bytes are cleared entirely, not trimmed.
  if (WriteBufStream.size() > kMaxCollected) WriteBufStream.clear();
}

int TMycomm::WriteBuf(const char* data, int count) {
  int result = 0;
  // When the transfer's connection is lost, nothing is written and the result is 0, but AfterWrite
  // still runs.
  if (count > 0 && !TransferConnectionLost()) {
    const QByteArray bytes(data, count);
    // Buffered socket writes report every byte as taken. Direct socket writes report all or
    // nothing, and serial writes report what the port accepted.
    if (FcommOnIP && FbufferedWrite) {
      WriteBufStream.append(bytes);
      result = count;
    } else if (FcommOnIP) {
      if (SendNow(bytes)) result = count;
    } else if (serial_->isOpen()) {
      const qint64 n = serial_->write(bytes);
      serial_->flush();
      result = n < 0 ? 0 : static_cast<int>(n);
    }
  }
  AfterWrite();
  return result;
}

bool TMycomm::WriteChar(char c) {
  return WriteBuf(&c, 1) == 1;
}

bool TMycomm::WriteText(const QByteArray& text) {
  // Empty text writes nothing and counts as success.
  if (text.isEmpty()) {
    AfterWrite();
    return true;
  }
  return WriteBuf(text.constData(), static_cast<int>(text.size())) == text.size();
}

int TMycomm::WriteBufFree() const {
  // The socket path and a closed serial port both report the whole size as free.
  if (FcommOnIP) return writeBufSize_;
  if (!serial_->isOpen()) return writeBufSize_;
  return qMax<int>(0, writeBufSize_ - static_cast<int>(serial_->bytesToWrite()));
}

void TMycomm::IPBufferedWriteBegin() {
  // Bytes collected before are discarded.
  WriteBufStream.clear();
  FbufferedWrite = true;
}

bool TMycomm::IpSendBufferedWriteEnd() {
  FbufferedWrite = false;
  bool sent = true;
  // Sent only on the socket path, with bytes collected and the transfer's connection still held.
  // The buffer is cleared in every case, and an empty buffer returns true.
  if (FcommOnIP && !WriteBufStream.isEmpty()) sent = !TransferConnectionLost() && SendNow(WriteBufStream);
  WriteBufStream.clear();
  return sent;
}
