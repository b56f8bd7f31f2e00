// The connection over real loopback sockets and a pseudo-terminal, with the simulated peer's
// transport on the other side.
#include <gtest/gtest.h>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

#include "device_comm/IPSerComm.h"
#include "device_comm/TransferScope.h"
#include "device_comm/u_comm.h"
#include "tests/common/TestSupport.h"
#include "tests/sim/SimTransport.h"

using testsupport::Spin;
using testsupport::WaitUntil;

namespace {

enum class Path { Tcp, Udp, Pty };

// The console's side (TMycomm) and the peer's side (SimTransport), connected over one path.
class Link {
 public:
  explicit Link(Path path) {
    comm.SetEventChar('>');
    comm.OnChangeState = [this](QObject*, int from, int to) { states.append({from, to}); };
    switch (path) {
      case Path::Tcp:
        EXPECT_TRUE(peer.ListenTcp());
        comm.SetCommOnIp(true);
        comm.SetSocketProto(Tproto::protoTCP);
        comm.SetSocketAddress("127.0.0.1");
        comm.SetSocketPort(peer.Port());
        comm.Open();
        break;
      case Path::Udp: {
        // The device sits on its own loopback address; the connection binds the same port number.
        EXPECT_TRUE(peer.ListenUdp(QHostAddress("127.0.0.2"), 0));
        comm.SetCommOnIp(true);
        comm.SetSocketProto(Tproto::protoUDP);
        comm.SetSocketAddress("127.0.0.2");
        comm.SetSocketPort(peer.Port());
        comm.Open();
        break;
      }
      case Path::Pty:
        QDir(dir.path()).mkdir("comports");
        EXPECT_TRUE(peer.OpenPty(dir.filePath("comports/COM7")));
        comm.SetPortsFolder(dir.path());
        comm.SetPortNum(7);
        comm.Open();
        break;
    }
    EXPECT_TRUE(WaitUntil([this] { return comm.Active(); }));
    if (path == Path::Tcp) {
      EXPECT_TRUE(WaitUntil([this] { return peer.HasClient(); }));
    }
    if (path == Path::Udp) {
      // The peer learns where to answer from the first datagram.
      EXPECT_TRUE(comm.WriteText("hello"));
      EXPECT_TRUE(WaitUntil([this] { return peer.HasClient(); }));
      peer.ClearReceived();
    }
    states.clear();
  }

  QTemporaryDir dir;
  SimTransport peer;
  TMycomm comm;
  QList<QPair<int, int>> states;
};

class MycommPaths : public ::testing::TestWithParam<Path> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    AllPaths, MycommPaths, ::testing::Values(Path::Tcp, Path::Udp, Path::Pty), [](const auto& info) {
      return std::string(info.param == Path::Tcp ? "Tcp" : info.param == Path::Udp ? "Udp" : "Pty");
    });

TEST_P(MycommPaths, EventCharacterRaisesOneFlagPerFrameWithTheTextUpToIt) {
  Link link(GetParam());
  link.comm.SetMonitorEvents(commevent::kRxFlag);
  QList<QByteArray> texts;
  link.comm.OnRxFlag = [&](QObject* sender) {
    EXPECT_EQ(sender, &link.comm);
    texts.append(link.comm.ReadText());
  };
  link.peer.Send("<0104001122>xx");
  ASSERT_TRUE(WaitUntil([&] { return texts.size() == 1; }));
  Spin(50);
  EXPECT_EQ(texts, QList<QByteArray>({"<0104001122>"}));
  link.peer.Send("yy<01>");
  ASSERT_TRUE(WaitUntil([&] { return texts.size() == 2; }));
  EXPECT_EQ(texts[1], QByteArray("xxyy<01>"));  // bytes after a flag are kept for the next read
}

TEST_P(MycommPaths, OrderIsKeptAcrossChunksAndANestedWaitInAHandler) {
  Link link(GetParam());
  link.comm.SetMonitorEvents(commevent::kRxFlag);
  QList<QByteArray> texts;
  bool nested = false;
  link.comm.OnRxFlag = [&](QObject*) {
    texts.append(link.comm.ReadText());
    if (texts.size() == 1) {
      // A handler that runs the event loop (as a modal message does) still sees later answers.
      nested = true;
      QEventLoop loop;
      QTimer::singleShot(20, &link.peer, [&] { link.peer.Send("<B>"); });
      QTimer::singleShot(20, &link.peer, [&] { link.peer.Send("<C>"); });
      QTimer quit;
      quit.callOnTimeout([&] {
        if (texts.size() >= 3) loop.quit();
      });
      quit.start(5);
      QTimer::singleShot(3000, &loop, &QEventLoop::quit);
      loop.exec();
      nested = false;
    }
  };
  link.peer.Send("<A>tail");
  ASSERT_TRUE(WaitUntil([&] { return texts.size() == 3 && !nested; }));
  EXPECT_EQ(texts, QList<QByteArray>({"<A>", "tail<B>", "<C>"}));
}

TEST_P(MycommPaths, ReceivedCharacterEventOncePerByteWithTheChunkSize) {
  Link link(GetParam());
  link.comm.SetMonitorEvents(commevent::kRxChar);
  link.states.clear();
  QList<int> counts;
  link.comm.OnRxChar = [&](QObject*, int count) { counts.append(count); };
  link.comm.OnRxFlag = [&](QObject*) { ADD_FAILURE() << "flag not monitored"; };
  link.peer.Send("ab>de");
  ASSERT_TRUE(WaitUntil([&] { return counts.size() == 5; }));
  EXPECT_EQ(counts, QList<int>(5, 5));
  EXPECT_EQ(link.comm.ReadText(), QByteArray("ab>de"));
}

TEST_P(MycommPaths, ReadCharEmptiesTheBufferWhenAllIsRead) {
  Link link(GetParam());
  char c = 0;
  EXPECT_FALSE(link.comm.ReadChar(c));
  link.peer.Send("\x01\xE9");
  ASSERT_TRUE(WaitUntil([&] { return link.comm.ReadBufUsed() == 2; }));
  Spin(20);
  EXPECT_TRUE(link.comm.ReadChar(c));
  EXPECT_EQ(c, '\x01');
  EXPECT_EQ(link.comm.ReadBufUsed(), 1);
  EXPECT_TRUE(link.comm.ReadChar(c));
  EXPECT_EQ(static_cast<unsigned char>(c), 0xE9);
  EXPECT_FALSE(link.comm.ReadChar(c));
  EXPECT_EQ(link.comm.ReadBufUsed(), 0);
  EXPECT_EQ(link.comm.ReadText(), QByteArray());
}

TEST_P(MycommPaths, WritesLeaveUnchanged) {
  Link link(GetParam());
  link.comm.WriteChar(static_cast<char>(0xE9));
  link.comm.WriteText("[010000]");
  link.comm.WriteBuf("\x00\xFF", 2);
  ASSERT_TRUE(WaitUntil([&] { return link.peer.Received().size() == 11; }));
  EXPECT_EQ(link.peer.Received(), QByteArray("\xE9[010000]\x00\xFF", 11));
}

// Nothing goes on a closed connection, and every write says so, the collection sent at its end
// included.
TEST_P(MycommPaths, WritesOnAClosedConnectionSayNothingWent) {
  Link link(GetParam());
  link.comm.Close();
  ASSERT_FALSE(link.comm.Active());
  EXPECT_FALSE(link.comm.WriteText("[010000]"));
  EXPECT_FALSE(link.comm.WriteChar('x'));
  EXPECT_EQ(link.comm.WriteBuf("ab", 2), 0);
  if (link.comm.CommOnIp()) {
    link.comm.IPBufferedWriteBegin();
    link.comm.WriteText("collected");
    EXPECT_FALSE(link.comm.IpSendBufferedWriteEnd());
  }
}

TEST_P(MycommPaths, PurgeDropsWhatWasNotRead) {
  Link link(GetParam());
  link.peer.Send("old");
  ASSERT_TRUE(WaitUntil([&] { return link.comm.ReadBufUsed() == 3; }));
  link.comm.PurgeRead();
  EXPECT_EQ(link.comm.ReadBufUsed(), 0);
  link.peer.Send("new");
  ASSERT_TRUE(WaitUntil([&] { return link.comm.ReadBufUsed() == 3; }));
  Spin(20);
  EXPECT_EQ(link.comm.ReadText(), QByteArray("new"));
}

// A transfer (here a read inside an outer one, as a command of the window runs it) is waiting when
// its connection is closed and another opened, both in one event pass: when the transfer looks
// again it has lost its connection, though one is open. Neither its wait, nor a read begun after,
// nor a plain write sends anything on the new connection; once the transfer has ended, writes go
// again.
TEST_P(MycommPaths, ATransferEndsWithItsConnectionThoughAnotherOpensInTheSamePass) {
  Link link(GetParam());
  link.comm.SetMonitorEvents(commevent::kRxFlag);
  TGetter getter;
  getter.SetItemWaitTimeMilliSecs(2000);
  getter.SetItemSleepTimeAfterReadmS(0);
  const QByteArray firstRequest = FrameCommand("010200");
  link.peer.onBytes = [&](const QByteArray&) {
    if (link.peer.Received() != firstRequest) return;
    QTimer::singleShot(0, &link.comm, [&] {
      link.comm.Close();
      link.comm.Open();
    });
  };
  {
    const TTransferScope hold(link.comm);
    EXPECT_FALSE(getter.GetItem(link.comm, {}, itPsName, 24));
    ASSERT_TRUE(WaitUntil([&] { return link.comm.Active(); }));
    EXPECT_TRUE(link.comm.TransferConnectionLost());
    EXPECT_FALSE(getter.GetItem(link.comm, {}, itPsName, 24));
    EXPECT_FALSE(link.comm.WriteText("[02F0001FE274]"));
  }
  EXPECT_FALSE(link.comm.TransferConnectionLost());
  EXPECT_TRUE(link.comm.WriteText("after"));
  ASSERT_TRUE(WaitUntil([&] { return link.peer.Received().endsWith("after"); }));
  EXPECT_EQ(link.peer.Received().toStdString(), (firstRequest + "after").toStdString());
}

// A firmware update is not bound as a whole, only its passes are: after it, and after a pass
// inside it, a bound transfer still ends with its connection.
TEST(Mycomm, AnUnboundTransferLeavesTheBindingOfLaterOnes) {
  Link link(Path::Pty);
  {
    const TTransferScope update(link.comm, {.Bound = false});
    const TTransferScope pass(link.comm);
  }
  { const TTransferScope update(link.comm, {.Bound = false}); }
  const TTransferScope read(link.comm);
  link.comm.Close();
  link.comm.Open();
  ASSERT_TRUE(link.comm.Active());
  EXPECT_TRUE(link.comm.TransferConnectionLost());
  EXPECT_FALSE(link.comm.WriteText("[010200]"));
}

TEST(Mycomm, FloodWithoutTheEventCharacterKeepsOnlyTheNewestBytes) {
  for (Path path : {Path::Tcp, Path::Pty}) {
    SCOPED_TRACE(path == Path::Tcp ? "Tcp" : "Pty");
    Link link(path);
    link.comm.SetMonitorEvents(commevent::kRxFlag);
    QByteArray answer;
    link.comm.OnRxFlag = [&](QObject*) { answer = link.comm.ReadText(); };
    QList<QPair<qint64, bool>> reports;
    link.comm.OnRxOverflow = [&](QObject*, qint64 dropped, bool ended) { reports.append({dropped, ended}); };

    // A byte read and one left unread lie in the buffer when the flood begins.
    link.peer.Send("RU");
    ASSERT_TRUE(WaitUntil([&] { return link.comm.ReadBufUsed() == 2; }));
    char read = 0;
    ASSERT_TRUE(link.comm.ReadChar(read));
    EXPECT_EQ(read, 'R');

    // A peer that sends 1 MiB and never the event character.
    QByteArray flood(1 << 20, 'x');
    for (int i = 0; i < flood.size(); i += 4096) flood[i] = 'a' + (i / 4096) % 26;
    link.peer.SendInPieces(flood, 1024, 0);  // a terminal takes a few kB at a time
    ASSERT_TRUE(
        WaitUntil([&] { return link.comm.RxBytesDropped() + link.comm.ReadBufUsed() >= flood.size() + 1; }));
    EXPECT_EQ(link.comm.ReadBufUsed(), TMycomm::kMaxUnread);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_FALSE(reports[0].second);

    // The answer that follows comes with the newest bytes before it; the loss is counted once read.
    link.peer.Send(">");
    ASSERT_TRUE(WaitUntil([&] { return !answer.isEmpty(); }));
    EXPECT_EQ(answer.size(), TMycomm::kMaxUnread);
    EXPECT_EQ(answer, flood.right(TMycomm::kMaxUnread - 1) + ">");
    const qint64 lost = flood.size() + 2 - TMycomm::kMaxUnread;
    EXPECT_EQ(link.comm.RxBytesDropped(), lost);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[1], qMakePair(lost, true));
    EXPECT_EQ(TMycomm::RxOverflowText(lost, true), QString::number(lost) + " received bytes were dropped");
  }
}

TEST(Mycomm, CollectThenSendLeavesInOneSend) {
  for (Path path : {Path::Tcp, Path::Udp}) {
    SCOPED_TRACE(path == Path::Tcp ? "Tcp" : "Udp");
    Link link(path);
    link.comm.IPBufferedWriteBegin();
    for (char c : QByteArray("0123456789ABCDEF0123456789")) link.comm.WriteChar(c);
    Spin(50);
    EXPECT_TRUE(link.peer.Arrivals().isEmpty()) << "nothing leaves before the end";
    EXPECT_TRUE(link.comm.IpSendBufferedWriteEnd()) << link.comm.LastError().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return !link.peer.Arrivals().isEmpty(); }));
    Spin(50);
    ASSERT_EQ(link.peer.Arrivals().size(), 1);
    EXPECT_EQ(link.peer.Arrivals()[0].bytes, QByteArray("0123456789ABCDEF0123456789"));
    link.comm.WriteText("now");  // after the end, writes leave at once again
    ASSERT_TRUE(WaitUntil([&] { return link.peer.Received().endsWith("now"); }));
  }
}

TEST(Mycomm, CollectedBytesBeyondTheLimitAreDropped) {
  Link link(Path::Tcp);
  link.comm.IPBufferedWriteBegin();
  link.comm.WriteText(QByteArray(TMycomm::kMaxCollected, 'x'));
  link.comm.WriteText("y");  // 65536 bytes: the whole collection goes
  link.comm.WriteText("z");
  link.comm.IpSendBufferedWriteEnd();
  ASSERT_TRUE(WaitUntil([&] { return !link.peer.Received().isEmpty(); }));
  Spin(50);
  EXPECT_EQ(link.peer.Received(), QByteArray("z"));
}

TEST(Mycomm, UdpAnswersFromOtherSendersAreIgnored) {
  Link link(Path::Udp);
  const quint16 port = static_cast<quint16>(link.comm.SocketPort());
  link.comm.SetMonitorEvents(commevent::kRxFlag);
  QList<QByteArray> texts;
  link.comm.OnRxFlag = [&](QObject*) { texts.append(link.comm.ReadText()); };

  QUdpSocket stranger;  // another host on the network, aiming at the console's port
  ASSERT_TRUE(stranger.bind(QHostAddress("127.0.0.3"), 0));
  stranger.writeDatagram("<spoofed>", QHostAddress::LocalHost, port);
  Spin(100);
  link.peer.Send("<device>");
  ASSERT_TRUE(WaitUntil([&] { return !texts.isEmpty(); }));
  Spin(50);
  EXPECT_EQ(texts, QList<QByteArray>({"<device>"}));
}

TEST(Mycomm, UdpIsConnectedAtOnceOnTheDevicePort) {
  SimTransport peer;
  ASSERT_TRUE(peer.ListenUdp(QHostAddress("127.0.0.2"), 0));
  TMycomm comm;
  QList<int> states;
  comm.OnChangeState = [&](QObject*, int, int to) { states.append(to); };
  comm.SetCommOnIp(true);
  comm.SetSocketProto(Tproto::protoUDP);
  comm.SetSocketAddress("127.0.0.2");
  comm.SetSocketPort(peer.Port());
  comm.Open();
  EXPECT_TRUE(comm.Active()) << "inside the connect call";
  EXPECT_EQ(states.last(), commstate::kConnected);
  comm.WriteText("x");
  ASSERT_TRUE(WaitUntil([&] { return peer.HasClient(); }));
  EXPECT_EQ(peer.LastSenderPort(), peer.Port()) << "sent from the device's own port number";
}

TEST(Mycomm, SettersCloseOnlyWhenTheValueChanges) {
  Link link(Path::Tcp);
  link.comm.SetSocketPort(link.comm.SocketPort());
  link.comm.SetSocketAddress("127.0.0.1");
  link.comm.SetSocketProto(Tproto::protoTCP);
  link.comm.SetCommOnIp(true);
  link.comm.SetMonitorEvents(commevent::kRxChar);  // only changes which events the next bytes raise
  EXPECT_TRUE(link.comm.Active());
  EXPECT_TRUE(link.states.isEmpty());

  link.comm.SetSocketPort(link.comm.SocketPort() + 1);
  EXPECT_FALSE(link.comm.Active());
  EXPECT_EQ(link.states, (QList<QPair<int, int>>{{commstate::kConnected, commstate::kClosed}}));
}

TEST(Mycomm, TcpConnectReportsItsStatesAndARemoteClose) {
  SimTransport peer;
  ASSERT_TRUE(peer.ListenTcp());
  TMycomm comm;
  QList<int> states;
  comm.OnChangeState = [&](QObject*, int, int to) { states.append(to); };
  comm.SetCommOnIp(true);
  comm.SetSocketAddress("127.0.0.1");
  comm.SetSocketPort(peer.Port());
  EXPECT_EQ(comm.SocketState(), commstate::kClosed);
  comm.Open();
  ASSERT_TRUE(WaitUntil([&] { return comm.Active(); }));
  EXPECT_TRUE(states.contains(commstate::kConnecting));
  EXPECT_EQ(states.last(), commstate::kConnected);
  ASSERT_TRUE(WaitUntil([&] { return peer.HasClient(); }));
  peer.Disconnect();
  ASSERT_TRUE(WaitUntil([&] { return !comm.Active(); }));
  EXPECT_EQ(states.last(), commstate::kClosed);
}

TEST(Mycomm, ConnectToANonListeningPortEndsClosed) {
  TMycomm comm;
  bool error = false;
  comm.OnTcpError = [&](QObject*) { error = true; };
  comm.SetCommOnIp(true);
  comm.SetSocketAddress("127.0.0.1");
  comm.SetSocketPort(1);  // nothing listens there
  comm.Open();
  ASSERT_TRUE(WaitUntil([&] { return error; }));
  EXPECT_FALSE(comm.Active());
  EXPECT_EQ(comm.SocketState(), commstate::kClosed);
}

TEST(Mycomm, PortNumbersThatCannotBePortsAreRefusedNotCutDown) {
  QTemporaryDir dir;
  qputenv("COMPORTS_DIR", dir.path().toLocal8Bit());
  SimTransport peer;
  ASSERT_TRUE(peer.OpenPty(dir.filePath("COM1")));
  struct Case {
    bool onIp;
    Tproto proto;
    int port;
  } const cases[] = {
      {true, Tproto::protoTCP, -1},    {true, Tproto::protoTCP, 0},   {true, Tproto::protoTCP, 65536},
      {true, Tproto::protoTCP, 70000}, {true, Tproto::protoUDP, -1},  {true, Tproto::protoUDP, 70000},
      {false, Tproto::protoTCP, 0},    {false, Tproto::protoTCP, -1}, {false, Tproto::protoTCP, 256},
      {false, Tproto::protoTCP, 257},  // 257 and 1 share their low byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 port %2").arg(c.onIp ? "IP" : "serial").arg(c.port).toStdString());
    TMycomm comm;
    QList<int> states;
    comm.OnChangeState = [&](QObject*, int, int to) { states.append(to); };
    comm.SetCommOnIp(c.onIp);
    comm.SetSocketProto(c.proto);
    comm.SetSocketAddress("127.0.0.1");
    comm.SetSocketPort(c.port);
    comm.SetPortNum(c.port);
    comm.Open();
    Spin(20);
    EXPECT_FALSE(comm.Active());
    EXPECT_EQ(comm.SocketState(), commstate::kClosed);
    EXPECT_TRUE(states.isEmpty() || states == QList<int>{commstate::kClosed});
    EXPECT_TRUE(comm.LastError().contains(QString::number(c.port))) << comm.LastError().toStdString();
    EXPECT_EQ(c.onIp ? comm.SocketPort() : comm.PortNum(), c.port);  // kept as given
  }
  qunsetenv("COMPORTS_DIR");
}

TEST(Mycomm, SerialPortStatesAndTheMonitorSetter) {
  Link link(Path::Pty);
  link.comm.SetMonitorEvents(commevent::kRxChar);  // the port is opened again for a new mask
  EXPECT_TRUE(link.states.isEmpty()) << "no disconnect";
  EXPECT_TRUE(link.comm.Active());

  link.states.clear();
  link.comm.SetCommOnIp(true);  // leaving the serial path closes the port, without an event
  EXPECT_TRUE(link.states.isEmpty());
  link.comm.SetCommOnIp(false);
  EXPECT_FALSE(link.comm.Active());
}

TEST(Mycomm, VanishedSerialDeviceIsClosedAndReportedOnce) {
  Link link(Path::Pty);
  link.peer.Disconnect();  // the adapter is pulled
  ASSERT_TRUE(WaitUntil([&] { return !link.comm.Active(); }));
  Spin(100);
  EXPECT_EQ(link.states, (QList<QPair<int, int>>{{commstate::kConnected, commstate::kClosed}}));
}

TEST(Mycomm, SerialOpenFailuresAreResults) {
  QTemporaryDir dir;
  qputenv("COMPORTS_DIR", dir.path().toLocal8Bit());
  ASSERT_TRUE(QFile::link(dir.filePath("nothing-here"), dir.filePath("COM9")));
  TMycomm comm;
  QList<int> states;
  comm.OnChangeState = [&](QObject*, int, int to) { states.append(to); };
  comm.SetPortNum(9);
  comm.Open();
  EXPECT_FALSE(comm.Active());
  EXPECT_EQ(states, QList<int>({commstate::kClosed}));
  EXPECT_FALSE(comm.LastError().isEmpty());

  SimTransport peer;
  ASSERT_TRUE(peer.OpenPty(dir.filePath("COM10")));
  comm.SetPortNum(10);
  comm.SetStopBits(StopBits::sb15);  // Linux has no 1.5 stop bits
  comm.Open();
  EXPECT_FALSE(comm.Active());
  EXPECT_TRUE(comm.LastError().contains("stop bits"));
  comm.SetStopBits(StopBits::sb1);
  comm.SetDataBits(4);
  comm.Open();
  EXPECT_FALSE(comm.Active());
  comm.SetDataBits(8);
  comm.Open();
  EXPECT_TRUE(comm.Active()) << comm.LastError().toStdString();
  qunsetenv("COMPORTS_DIR");
}

// The serial port opens again for a new event mask as the same connection; when it does not open
// again, the connection has ended, and so has the transfer on it, and the owner is told once.
TEST(Mycomm, APortThatDoesNotOpenAgainForANewMaskEndsTheTransferOnIt) {
  Link link(Path::Pty);
  const QString com7 = link.dir.filePath("comports/COM7");
  const TTransferScope hold(link.comm);
  link.comm.SetMonitorEvents(commevent::kRxFlag);
  ASSERT_TRUE(link.comm.Active());
  EXPECT_FALSE(link.comm.TransferConnectionLost()) << "reopened for a mask: the same connection";

  // The adapter is unplugged: its link stays and points nowhere.
  ASSERT_TRUE(QFile::remove(com7));
  ASSERT_TRUE(QFile::link(link.dir.filePath("unplugged"), com7));
  link.comm.SetMonitorEvents(commevent::kRxChar);
  EXPECT_FALSE(link.comm.Active());
  EXPECT_TRUE(link.comm.TransferConnectionLost());
  EXPECT_EQ(link.states, (QList<QPair<int, int>>{{commstate::kConnected, commstate::kClosed}}));
}
