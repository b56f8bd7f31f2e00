#pragma once
// The wire side of a simulated peer: a TCP listener (one client at a time), a UDP socket bound to
// the peer's own address and port, or the master side of a pseudo-terminal whose slave the program
// under test opens as its serial port. Every received byte is recorded with its arrival time.
#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QSocketNotifier;
class QTextStream;
class QTcpServer;
class QTcpSocket;
class QUdpSocket;

class SimTransport : public QObject {
  Q_OBJECT
 public:
  struct Arrival {
    qint64 atMs;  // since the transport was created
    QByteArray bytes;
  };

  explicit SimTransport(QObject* parent = nullptr);
  ~SimTransport() override;

  bool ListenTcp(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
  bool ListenUdp(const QHostAddress& address, quint16 port);
  // Creates a pseudo-terminal; the program under test opens PtyPath(). With a link path, a
  // symbolic link to the slave is made there too (for a comports folder); it replaces only a
  // symbolic link (one an earlier run left), and anything else there fails the call and stays.
  // The link is removed with the transport while it is still the one made here.
  bool OpenPty(const QString& linkPath = {});

  // What an option of a hand-started program did with the wire.
  enum class WireOption : int { NotWire = 0, Opened = 1, Failed = 2 };
  // Opens the wire for "--tcp PORT", "--udp ADDR:PORT" (an IP address; no host name is looked
  // up) or "--pty LINK" and says so on `out`, or says on `err` why it could not.
  WireOption OpenFromOption(const QString& option, const QString& value, QTextStream& out, QTextStream& err);
  quint16 Port() const;
  QString PtyPath() const { return ptyPath_; }

  void Send(const QByteArray& bytes);
  // Sends `bytes` in pieces of `pieceSize`, `gapMs` apart (whole for a size of 0 or less).
  void SendInPieces(const QByteArray& bytes, int pieceSize, int gapMs);
  // An answer as a slow peer gives it: SendInPieces after `delayMs` (at once for 0 or less).
  void SendDelayed(const QByteArray& bytes, int delayMs, int pieceSize, int gapMs);
  // Drops the client (TCP) or hangs up the terminal (pty).
  void Disconnect();
  bool HasClient() const;

  const QList<Arrival>& Arrivals() const { return arrivals_; }
  QByteArray Received() const;
  // Every byte that reached the wire has been handed on (onBytes), and everything sent has left:
  // nothing given to SendInPieces or SendDelayed waits, nor anything written in the system.
  bool Quiet() const;
  void ClearReceived() { arrivals_.clear(); }
  // Where the last UDP datagram came from.
  QHostAddress LastSender() const { return udpPeer_; }
  quint16 LastSenderPort() const { return udpPeerPort_; }

  std::function<void(const QByteArray&)> onBytes;

 private:
  void Deliver(const QByteArray& bytes);
  void ReadPty();

  // Sends `bytes` as SendInPieces does once `delayMs` have passed, counted as waiting meanwhile.
  void SendLater(const QByteArray& bytes, int delayMs, int pieceSize, int gapMs);

  QElapsedTimer clock_;
  QList<Arrival> arrivals_;
  int waitingSends_ = 0;
  QTcpServer* server_ = nullptr;
  QPointer<QTcpSocket> client_;
  QUdpSocket* udp_ = nullptr;
  QHostAddress udpPeer_;
  quint16 udpPeerPort_ = 0;
  int ptyMaster_ = -1;
  int ptySlaveKeep_ = -1;
  QSocketNotifier* ptyNotifier_ = nullptr;
  QString ptyPath_;
  QString ptyLink_;
  QString error_;  // why the last ListenTcp, ListenUdp or OpenPty failed
};
