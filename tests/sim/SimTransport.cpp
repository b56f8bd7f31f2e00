#include "tests/sim/SimTransport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>
#include <QUdpSocket>

#include <fcntl.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "device_comm/IPSerComm.h"

SimTransport::SimTransport(QObject* parent) : QObject(parent) {
  clock_.start();
}

SimTransport::~SimTransport() {
  Disconnect();
  // Only the link this run made: whatever has taken its place since stays.
  const QFileInfo link(ptyLink_);
  if (!ptyLink_.isEmpty() && link.isSymLink() && link.symLinkTarget() == ptyPath_) QFile::remove(ptyLink_);
}

bool SimTransport::ListenTcp(const QHostAddress& address, quint16 port) {
  server_ = new QTcpServer(this);
  connect(server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* s = server_->nextPendingConnection()) {
      // One client at a time: the one before is dropped and goes, however long the run.
      if (client_) {
        client_->abort();
        client_->deleteLater();
      }
      client_ = s;
      s->setParent(this);
      connect(s, &QTcpSocket::readyRead, this, [this, s] { Deliver(s->readAll()); });
    }
  });
  if (server_->listen(address, port)) return true;
  error_ = server_->errorString();
  return false;
}

bool SimTransport::ListenUdp(const QHostAddress& address, quint16 port) {
  udp_ = new QUdpSocket(this);
  connect(udp_, &QUdpSocket::readyRead, this, [this] {
    while (udp_->hasPendingDatagrams()) {
      QByteArray d(static_cast<int>(udp_->pendingDatagramSize()), 0);
      udp_->readDatagram(d.data(), d.size(), &udpPeer_, &udpPeerPort_);
      Deliver(d);
    }
  });
  if (port == 0) {
    // The program under test binds the same port number on every address, sharing it with this
    // socket: take a number that no socket of any process holds on any address now, rather than
    // one the system would share with other sharing sockets or that is taken on another address.
    QUdpSocket probe;
    const QHostAddress any = address.protocol() == QAbstractSocket::IPv6Protocol
                                 ? QHostAddress(QHostAddress::AnyIPv6)
                                 : QHostAddress(QHostAddress::AnyIPv4);
    if (probe.bind(any, 0, QAbstractSocket::DontShareAddress)) port = probe.localPort();
  }
  if (udp_->bind(address, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
    return true;
  error_ = udp_->errorString();
  return false;
}

namespace {

// Whether a serial port lock file (as Qt's serial port writes it, "LCK..pts_3") names this
// terminal. A process that closes its serial port frees the terminal's number a moment before it
// removes its lock; a new terminal given that number in the moment cannot be opened until then.
bool SerialLockNames(const QString& terminal) {
  QString name = terminal;
  if (name.startsWith(QLatin1String("/dev/"))) name.remove(0, 5);
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  for (const char* folder :
       {"/var/lock", "/run/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp", "/tmp", "/var/tmp"}) {
    if (QFileInfo::exists(QString::fromLatin1(folder) + "/LCK.." + name)) return true;
  }
  return QFileInfo::exists(QDir::tempPath() + "/LCK.." + name);
}

// What stands at `path` when it is neither missing nor a symbolic link ("a file", "a folder"),
// else nothing. A link an earlier run left may be replaced; anything else the path names is the
// user's, and is never removed.
std::optional<QString> NoLinkAt(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISLNK(st.st_mode)) return std::nullopt;
  if (S_ISREG(st.st_mode)) return QStringLiteral("a file");
  if (S_ISDIR(st.st_mode)) return QStringLiteral("a folder");
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return QStringLiteral("a device");
  if (S_ISFIFO(st.st_mode)) return QStringLiteral("a pipe");
  if (S_ISSOCK(st.st_mode)) return QStringLiteral("a socket");
  return QStringLiteral("no symbolic link");
}

}  // namespace

bool SimTransport::OpenPty(const QString& linkPath) {
  // Terminals whose number still carries another process's lock stay open until one without is
  // found, so that the system does not hand out the same number again.
  std::vector<int> locked;
  for (;;) {
    ptyMaster_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (ptyMaster_ < 0 || grantpt(ptyMaster_) != 0 || unlockpt(ptyMaster_) != 0) {
      error_ = QStringLiteral("no pseudo-terminal (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
      for (int fd : locked) ::close(fd);
      return false;
    }
    ptyPath_ = QString::fromLocal8Bit(ptsname(ptyMaster_));
    if (!SerialLockNames(ptyPath_) || locked.size() >= 16) break;
    locked.push_back(ptyMaster_);
  }
  for (int fd : locked) ::close(fd);
  termios t{};
  tcgetattr(ptyMaster_, &t);
  cfmakeraw(&t);
  tcsetattr(ptyMaster_, TCSANOW, &t);
  // Holding the slave open keeps the master readable while the program has it closed.
  ptySlaveKeep_ = ::open(ptyPath_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ptyNotifier_ = new QSocketNotifier(ptyMaster_, QSocketNotifier::Read, this);
  connect(ptyNotifier_, &QSocketNotifier::activated, this, &SimTransport::ReadPty);
  if (!linkPath.isEmpty()) {
    const QString folder = QFileInfo(linkPath).absolutePath();
    if (!QFileInfo(folder).isDir()) {
      error_ = QStringLiteral("the folder %1 does not exist").arg(folder);
      return false;
    }
    if (const std::optional<QString> taken = NoLinkAt(linkPath)) {
      error_ = QStringLiteral("%1 is %2, and only a symbolic link (one an earlier run left) is replaced")
                   .arg(linkPath, *taken);
      return false;
    }
    const QByteArray link = QFile::encodeName(linkPath);
    ::unlink(link.constData());  // the stale link, where there is one
    // If anything took the name meanwhile, it stays, and the link fails.
    if (::symlink(QFile::encodeName(ptyPath_).constData(), link.constData()) != 0) {
      error_ = QString::fromLocal8Bit(std::strerror(errno));
      return false;
    }
    ptyLink_ = linkPath;
  }
  return true;
}

void SimTransport::ReadPty() {
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(ptyMaster_, buf, sizeof buf);
    if (n > 0) {
      Deliver(QByteArray(buf, static_cast<int>(n)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
}

namespace {

// The port of an option's value; on a text that is no port number from 1 to 65535, none, with
// the reason in `why` (0 would have the system pick any port).
std::optional<quint16> PortOf(const QString& text, QString& why) {
  bool ok = false;
  const int port = text.toInt(&ok);
  if (ok && TMycomm::IsSocketPort(port)) return static_cast<quint16>(port);
  why = QStringLiteral("%1 is not a port number (1 to 65535)").arg(text);
  return std::nullopt;
}

// The address of an option's value; on a text that is no IP address, none, with the reason in
// `why` (a null address would bind every address of the machine). Host names are not looked up: a
// name can stand for several addresses, and the program under test is given the one it is to reach.
std::optional<QHostAddress> AddressOf(const QString& text, QString& why) {
  const QHostAddress address(text);
  if (!address.isNull()) return address;
  why = text.isEmpty() ? QStringLiteral("no address before the port number")
                       : QStringLiteral("%1 is not an IP address (a host name is not looked up)").arg(text);
  return std::nullopt;
}

}  // namespace

SimTransport::WireOption SimTransport::OpenFromOption(const QString& option, const QString& value,
                                                      QTextStream& out, QTextStream& err) {
  if (option == "--tcp") {
    const std::optional<quint16> port = PortOf(value, error_);
    if (!port || !ListenTcp(QHostAddress::LocalHost, *port)) {
      err << "cannot listen on TCP 127.0.0.1:" << value << ": " << error_ << Qt::endl;
      return WireOption::Failed;
    }
    out << "TCP 127.0.0.1:" << Port() << Qt::endl;
  } else if (option == "--udp") {
    const qsizetype colon = value.lastIndexOf(':');
    std::optional<QHostAddress> address;
    std::optional<quint16> port;
    if (colon < 0)
      error_ = QStringLiteral("no port number after the address");
    else if ((address = AddressOf(value.left(colon), error_)))
      port = PortOf(value.mid(colon + 1), error_);
    if (!port || !ListenUdp(*address, *port)) {
      err << "cannot bind UDP " << value << ": " << error_ << Qt::endl;
      return WireOption::Failed;
    }
    out << "UDP " << value << Qt::endl;
  } else if (option == "--pty") {
    if (!OpenPty(value)) {
      err << "cannot link the pseudo-terminal as " << value << ": " << error_ << Qt::endl;
      return WireOption::Failed;
    }
    out << "PTY " << PtyPath() << " linked as " << value << Qt::endl;
  } else {
    return WireOption::NotWire;
  }
  return WireOption::Opened;
}

quint16 SimTransport::Port() const {
  if (server_) return server_->serverPort();
  if (udp_) return udp_->localPort();
  return 0;
}

bool SimTransport::HasClient() const {
  if (server_) return client_ && client_->state() == QAbstractSocket::ConnectedState;
  if (udp_) return udpPeerPort_ != 0;
  return ptyMaster_ >= 0;
}

void SimTransport::Deliver(const QByteArray& bytes) {
  if (bytes.isEmpty()) return;
  arrivals_.append({clock_.elapsed(), bytes});
  if (onBytes) onBytes(bytes);
}

QByteArray SimTransport::Received() const {
  QByteArray all;
  for (const Arrival& a : arrivals_) all += a.bytes;
  return all;
}

bool SimTransport::Quiet() const {
  if (waitingSends_ > 0) return false;
  int fd = ptyMaster_;
  if (client_) {
    if (client_->bytesAvailable() > 0 || client_->bytesToWrite() > 0) return false;
    fd = static_cast<int>(client_->socketDescriptor());
  } else if (udp_) {
    return !udp_->hasPendingDatagrams();
  }
  if (fd < 0) return true;
  // Nor in the system: received and not read, or written and not sent (held back to be sent
  // with more).
  int received = 0;
  int unsent = 0;
  ::ioctl(fd, FIONREAD, &received);
  ::ioctl(fd, client_ ? SIOCOUTQNSD : TIOCOUTQ, &unsent);
  return received == 0 && unsent == 0;
}

void SimTransport::Send(const QByteArray& bytes) {
  if (client_) {
    // An answer to a client that has just gone is dropped, as the line would drop it.
    if (!client_->isOpen()) return;
    client_->write(bytes);
    client_->flush();
  } else if (udp_ && udpPeerPort_ != 0) {
    udp_->writeDatagram(bytes, udpPeer_, udpPeerPort_);
  } else if (ptyMaster_ >= 0) {
    qsizetype done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(ptyMaster_, bytes.constData() + done, bytes.size() - done);
      if (n > 0)
        done += n;
      else if (n < 0 && errno != EAGAIN && errno != EINTR)
        break;
    }
  }
}

void SimTransport::SendInPieces(const QByteArray& bytes, int pieceSize, int gapMs) {
  if (pieceSize <= 0 || bytes.size() <= pieceSize) {
    Send(bytes);
    return;
  }
  Send(bytes.left(pieceSize));
  SendLater(bytes.mid(pieceSize), gapMs, pieceSize, gapMs);
}

void SimTransport::SendDelayed(const QByteArray& bytes, int delayMs, int pieceSize, int gapMs) {
  if (delayMs <= 0)
    SendInPieces(bytes, pieceSize, gapMs);
  else
    SendLater(bytes, delayMs, pieceSize, gapMs);
}

void SimTransport::SendLater(const QByteArray& bytes, int delayMs, int pieceSize, int gapMs) {
  ++waitingSends_;
  QTimer::singleShot(delayMs, this, [this, bytes, pieceSize, gapMs] {
    --waitingSends_;
    SendInPieces(bytes, pieceSize, gapMs);
  });
}

void SimTransport::Disconnect() {
  if (client_) client_->abort();
  if (ptyNotifier_) {
    delete ptyNotifier_;
    ptyNotifier_ = nullptr;
  }
  if (ptySlaveKeep_ >= 0) ::close(ptySlaveKeep_);
  if (ptyMaster_ >= 0) ::close(ptyMaster_);
  ptySlaveKeep_ = ptyMaster_ = -1;
}
