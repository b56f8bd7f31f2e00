#pragma once
// TMycomm: the one device connection of both programs. A serial port, or a TCP or UDP socket
// when CommOnIp is set; every read, write, purge, open and close goes to the chosen path, and both
// paths raise the same events from one receive buffer.
//
// Received bytes are scanned in software, one at a time: each stored byte may raise OnRxChar
// (with the size of its chunk) and, when it is the event character, OnRxFlag. A chunk is only
// queued when it arrives and is scanned from the event loop right after, so a handler that opens
// a modal dialog or a nested wait still sees the bytes that arrive meanwhile, in order.
//
// The bytes held unread, scanned or not, never pass kMaxUnread: a peer that never sends the event
// character cannot make the buffer grow without end. Beyond it the oldest bytes are dropped and
// counted; the loss is reported through OnRxOverflow, or as a warning when that is not assigned.
//
// Each opening of the chosen path begins a new connection, which lasts until the path is closed or
// the peer drops it. A transfer binds itself to the connection it begins on (TTransferScope), so
// that it can never carry on over a later one. The serial port opened again for a new event mask
// (SetMonitorEvents) is the same connection and raises no state change; when it does not open
// again, the connection has ended, with one change from connected to closed.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>
#include <deque>
#include <functional>

#include "device_comm/TransferTerms.h"

class QAbstractSocket;
class QSerialPort;

enum class Tproto : int { protoTCP = 0, protoUDP = 1 };

// Connection states, numbered as the Windows socket component numbers them. A serial port is
// only ever 5 or 8 (0 as the "old" state of a close).
namespace commstate {
constexpr int kNone = 0;
constexpr int kOpened = 1;
constexpr int kBound = 2;
constexpr int kConnecting = 3;
constexpr int kSocksConnected = 4;
constexpr int kConnected = 5;
constexpr int kListening = 7;
constexpr int kClosed = 8;
}  // namespace commstate

// Monitored event kinds (bits of MonitorEvents).
namespace commevent {
constexpr unsigned kRxChar = 0x40;   // received character: OnRxChar
constexpr unsigned kRxFlag = 0x100;  // event character received: OnRxFlag
}  // namespace commevent

enum class StopBits : int { sb1 = 0, sb15 = 1, sb2 = 2 };
enum class Parity : int { paNone = 0, paOdd = 1, paEven = 2, paMark = 3, paSpace = 4 };

class TMycomm : public QObject {
  Q_OBJECT
 public:
  using NotifyEvent = std::function<void(QObject* sender)>;
  using RxCharEvent = std::function<void(QObject* sender, int count)>;
  using ChangeStateEvent = std::function<void(QObject* sender, int oldState, int newState)>;
  // `ended` false: the first loss since the buffer was last read or emptied; true: the buffer has
  // been read or emptied since, and `dropped` is all that was lost before.
  using RxOverflowEvent = std::function<void(QObject* sender, qint64 dropped, bool ended)>;

  static constexpr int kDefaultReadBufSize = 4096;
  static constexpr int kDefaultWriteBufSize = 2048;
  static constexpr int kChunkSize = 1024;
  static constexpr qsizetype kMaxCollected = 65535;
  // Many times the longest answer of a device (a few kB) or a bootloader.
  static constexpr qsizetype kMaxUnread = 65536;

  explicit TMycomm(QObject* owner = nullptr);
  ~TMycomm() override;

  // Events; an empty function is "not assigned". They go to the connection's owner; another
  // listener to the state (a window showing it while open) connects to stateChanged instead.
  NotifyEvent OnRxFlag;
  RxCharEvent OnRxChar;
  NotifyEvent OnTcpError;
  ChangeStateEvent OnChangeState;
  RxOverflowEvent OnRxOverflow;
  // The log text of a loss, as OnRxOverflow reports it.
  static QString RxOverflowText(qint64 dropped, bool ended);

  // Path and addressing.
  bool CommOnIp() const { return FcommOnIP; }
  void SetCommOnIp(bool onIp);
  int PortNum() const { return FPortNum; }
  void SetPortNum(int port);
  // The folder whose "comports" subfolder may map COM numbers to devices.
  void SetPortsFolder(const QString& settingsFolder) { portsFolder_ = settingsFolder; }
  QString SocketAddress() const { return socketAddress_; }
  void SetSocketAddress(const QString& address);
  // The port as given, also one that cannot be a port (Connect refuses it), so that the settings
  // saved from it keep what the user wrote.
  int SocketPort() const { return socketPort_; }
  void SetSocketPort(int port);
  Tproto SocketProto() const { return FcurrentProto; }
  void SetSocketProto(Tproto proto);

  // Serial line settings, applied at once to an open port.
  int Baudrate() const { return baud_; }
  void SetBaudrate(int baud);
  int DataBits() const { return dataBits_; }
  void SetDataBits(int bits);
  ::Parity GetParity() const { return parity_; }
  void SetParity(::Parity parity);
  ::StopBits GetStopBits() const { return stopBits_; }
  void SetStopBits(::StopBits stopBits);
  bool DtrEnabled() const { return dtr_; }
  void SetDtrEnabled(bool on);
  char EventChar() const { return eventChar_; }
  void SetEventChar(char c) { eventChar_ = c; }
  int ReadBufSize() const { return readBufSize_; }
  int WriteBufSize() const { return writeBufSize_; }

  unsigned MonitorEvents() const { return FMonitorEvents; }
  void SetMonitorEvents(unsigned events);

  // Opening and closing.
  void Open();
  void Close();
  // IP path: starts the socket's connect. False, with LastError(), when it could not start; a
  // port number outside 1..65535 is refused, never cut down to another port.
  bool Connect();
  static bool IsSocketPort(int port) { return port >= 1 && port <= 65535; }
  bool Active() const;
  bool Connected() const;
  // The IP path's state number (8 when the socket is closed).
  int SocketState() const { return socketState_; }
  // Why the last open or connect failed.
  const QString& LastError() const { return lastError_; }

  // Reading.
  bool ReadChar(char& c);
  bool ReadCharWait(char& c, int timeoutMs);
  QByteArray ReadText();
  int ReadBufUsed() const;
  // Received bytes dropped, since the connection was created, to keep within kMaxUnread.
  qint64 RxBytesDropped() const { return rxDropped_; }

  // Writing. Each says whether the bytes went: none go on a closed port or socket, nor for a
  // transfer that has lost its connection. Between IPBufferedWriteBegin and
  // IpSendBufferedWriteEnd the IP path collects what is written and sends it at the end, which
  // then says whether it went.
  int WriteBuf(const char* data, int count);
  bool WriteChar(char c);
  bool WriteText(const QByteArray& text);
  int WriteBufFree() const;
  void IPBufferedWriteBegin();
  bool IpSendBufferedWriteEnd();

  // Empties what has been received and not read, the serial port's own input included. For a
  // handler of a received byte (OnRxChar, OnRxFlag) only the bytes up to that one have been
  // received: the bytes behind it and later chunks stay, so whether they survive a purge does not
  // depend on how the stream was cut into chunks.
  void PurgeRead();
  void PurgeReadWrite();
  void PurgeWrite();

  // ---- the transfers on the connection (TTransferScope) ----
  // Told when an effect of the running transfers' terms first starts (`holds`) and when it last
  // stops, however the transfers nest; the binding is the connection's own and is not told.
  std::function<void(TTransferEffect effect, bool holds)> OnTransferEffect;
  bool TransferHolds(TTransferEffect effect) const { return transfers_.Holds(effect); }
  bool TransferRunning() const { return TransferHolds(TTransferEffect::Running); }
  // A bound transfer runs and the connection it is bound to has ended (or none was open when it
  // began): nothing more is sent until the last bound transfer ends, on a later connection
  // neither, and the transfer's waits and retries stop.
  bool TransferConnectionLost() const;

 signals:
  // Every state change, as OnChangeState reports it.
  void stateChanged(int oldState, int newState);

 private:
  friend class TTransferScope;

  struct Chunk {
    QByteArray data;
    qsizetype next = 0;
  };

  void CreateSocket();
  void CloseSocket();
  void CloseSerial();
  bool OpenSerial();
  void ApplyLineSettings();
  void SetSocketState(int state);
  void ReportState(QObject* sender, int oldState, int newState);
  void OnSocketStateChanged(int qtState);
  void OnSerialError(int error);
  void ReceiveAvailable();
  void QueueChunk(QByteArray chunk);
  qint64 DropBeyondLimit();
  void ReportLoss(qint64 dropped, bool ended);
  void ReportLossEnded();
  void ScanPending();
  bool SendNow(const QByteArray& bytes);
  void AfterWrite();
  void BeginConnection();
  void EndConnection();

  QRecursiveMutex critsect;
  QByteArray astream;
  qint64 ReadPos = 0;
  QByteArray WriteBufStream;
  std::deque<Chunk> pending_;
  qsizetype pendingBytes_ = 0;  // not yet scanned
  bool scanQueued_ = false;
  int handlersRunning_ = 0;  // OnRxChar / OnRxFlag calls under way, nested ones included
  qint64 rxDropped_ = 0;
  qint64 lossNotReported_ = 0;  // dropped since the buffer was last read or emptied

  QSerialPort* serial_ = nullptr;
  QPointer<QAbstractSocket> wsocket;
  int socketState_ = commstate::kClosed;
  bool serialLost_ = false;

  quint64 connection_ = 0;  // the open connection's number, 0 while none is open
  quint64 connectionsBegun_ = 0;
  TTransferCounts transfers_;
  quint64 boundConnection_ = 0;  // the connection the running bound transfers began on

  unsigned FMonitorEvents = 0;
  bool FcommOnIP = false;
  int FPortNum = 1;
  QString portsFolder_;
  Tproto FcurrentProto = Tproto::protoTCP;
  bool FbufferedWrite = false;
  QString socketAddress_;
  int socketPort_ = 0;

  int baud_ = 9600;
  int dataBits_ = 8;
  ::Parity parity_ = ::Parity::paNone;
  ::StopBits stopBits_ = ::StopBits::sb1;
  bool dtr_ = true;
  char eventChar_ = '\0';
  int readBufSize_ = kDefaultReadBufSize;
  int writeBufSize_ = kDefaultWriteBufSize;
  QString lastError_;
};
