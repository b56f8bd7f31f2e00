// The Connection page against the simulated device over TCP, UDP and a pseudo-terminal.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "device_comm/IPSerComm.h"
#include "tests/common/TestSupport.h"
#include "tests/console/ConsoleFixture.h"
#include "tests/sim/SimDevice.h"
#include "widgets/RadioGroup.h"

using testsupport::WaitUntil;

namespace {

// The three ways the console reaches the simulated device.
enum class Path { Tcp, Udp, Pty };

struct PathCase {
  Path path;
  // Becomes the suffix of each parameterised test's name.
  const char* name;
};

}  // namespace

// The TEST_F tests below share this fixture but never call GetParam.
class ConnectionTest : public ConsoleFixture, public ::testing::WithParamInterface<PathCase> {
 protected:
  void ChooseInterface(int item) {
    // A mouse click, so that the radio group's handlers run as they do for the operator. As the
    // tests below show, item 0 is the serial port, item 1 is TCP and item 2 is UDP.
    QTest::mouseClick(Find<TRadioGroup>("rbConnIntface")->Button(item), Qt::LeftButton);
  }
  void ClickConnect() { QTest::mouseClick(Find<QPushButton>("btConnect"), Qt::LeftButton); }
  QPushButton* Connect() { return Find<QPushButton>("btConnect"); }

  // Points the page at the device over `path`; the pty is made before the window starts, as a
  // port present at start-up.
  void PrepareDevice(Path path) {
    MakeQuickDevice(device_);
    switch (path) {
      case Path::Pty:
        // The link named COM7 exists before Start, so the port list sees it as present.
        ASSERT_TRUE(device_.Wire().OpenPty(ComPorts() + "/COM7"));
        break;
      case Path::Tcp:
        ASSERT_TRUE(device_.Wire().ListenTcp());
        break;
      // The device sits on its own loopback address: the console binds the device's port number.
      case Path::Udp:
        // Port 0 lets the system pick a free port, which Port() then reads back.
        ASSERT_TRUE(device_.Wire().ListenUdp(QHostAddress("127.0.0.2"), 0));
        break;
    }
  }

  void ChooseDevice(Path path) {
    if (path == Path::Pty) {
      ChooseInterface(0);
      auto* ports = Find<QComboBox>("cbSerialPort");
      // Item 6 is COM7, since item k names COM(k+1). setCurrentIndex does not emit activated, so
      // the signal is sent by hand to reach the page's handler.
      ports->setCurrentIndex(6);
      emit ports->activated(6);
      return;
    }
    ChooseInterface(path == Path::Tcp ? 1 : 2);
    Find<QLineEdit>("edIP")->setText(path == Path::Tcp ? "127.0.0.1" : "127.0.0.2");
    // The device's port is known only after it listens, so it is copied in here.
    Find<QSpinBox>("seIpPort")->setValue(device_.Wire().Port());
  }

  SimDevice device_;
};

TEST_P(ConnectionTest, ConnectAndDisconnectFollowTheState) {
  const Path path = GetParam().path;
  PrepareDevice(path);
  TForm1& f = Start();
  ChooseDevice(path);

  // The first click connects. Text "Disconnect", tag 1 and image 1 together mark the connected
  // state.
  ClickConnect();
  EXPECT_TRUE(f.Vacomm1->Active());
  EXPECT_EQ(Connect()->text(), "Disconnect");
  EXPECT_EQ(TagOf(Connect()), 1);
  EXPECT_EQ(Connect()->property("ImageIndex").toInt(), 1);
  EXPECT_EQ(f.Vacomm1->CommOnIp(), path != Path::Pty);
  if (path != Path::Pty) {
    EXPECT_EQ(f.Vacomm1->SocketProto(), path == Path::Tcp ? Tproto::protoTCP : Tproto::protoUDP);
  }
  // Kept to show that the disconnect below writes no settings.
  const QByteArray afterConnect = Ini();
  EXPECT_TRUE(afterConnect.contains(path == Path::Pty   ? "CommInterface=0"
                                    : path == Path::Tcp ? "CommInterface=1"
                                                        : "CommInterface=2"));
  if (path == Path::Pty) {
    // Serialport is the one-based number of combo item 6. Settings lines end in CR LF.
    EXPECT_TRUE(afterConnect.contains("Serialport=7\r\n"));
  } else {
    EXPECT_TRUE(afterConnect.contains("IpAddress=" + f.Vacomm1->SocketAddress().toLatin1() + "\r\n"));
    EXPECT_TRUE(afterConnect.contains("IpPort=" + QByteArray::number(device_.Wire().Port()) + "\r\n"));
  }

  // The second click on the same button disconnects.
  ClickConnect();
  EXPECT_FALSE(f.Vacomm1->Active());
  EXPECT_EQ(Connect()->text(), "Connect");
  EXPECT_EQ(TagOf(Connect()), 0);
  EXPECT_EQ(Connect()->property("ImageIndex").toInt(), 0);
  EXPECT_FALSE(f.GotInfo());
  EXPECT_EQ(Ini(), afterConnect) << "a disconnect writes no settings";
}

// The names become the test suffixes, for example
// Paths/ConnectionTest.ConnectAndDisconnectFollowTheState/Tcp.
INSTANTIATE_TEST_SUITE_P(Paths, ConnectionTest,
                         ::testing::Values(PathCase{Path::Tcp, "Tcp"}, PathCase{Path::Udp, "Udp"},
                                           PathCase{Path::Pty, "Pty"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectionTest, InterfaceChoiceShowsPortOrAddress) {
  Start();
  auto* status = Find<QLabel>("lbComStatus");
  EXPECT_EQ(status->text(), "Serial port:");
  EXPECT_TRUE(Find<QComboBox>("cbSerialPort")->isVisible());
  EXPECT_FALSE(Find<QLineEdit>("edIP")->isVisible());
  // Items 1 and 2 are both network paths and show the same address fields.
  for (int item : {1, 2}) {
    ChooseInterface(item);
    EXPECT_EQ(status->text(), "Ip:");
    EXPECT_FALSE(Find<QComboBox>("cbSerialPort")->isVisible());
    EXPECT_TRUE(Find<QLineEdit>("edIP")->isVisible());
    EXPECT_TRUE(Find<QSpinBox>("seIpPort")->isVisible());
    EXPECT_TRUE(Find<QLabel>("lbPort")->isVisible());
  }
  ChooseInterface(0);
  EXPECT_EQ(status->text(), "Serial port:");
}

// A key that would make the address no address is kept as typed, not dropped so that the text
// turns into another device's address: "10.1.2.3.4" never becomes 10.1.2.34.
TEST_F(ConnectionTest, TheAddressStaysAsTyped) {
  Start();
  ChooseInterface(1);
  auto* address = Find<QLineEdit>("edIP");
  for (const char* typed : {"10.1.2.3.4", "192.168.1.300", "10.0.0.7"}) {
    address->clear();
    QTest::keyClicks(address, typed);
    EXPECT_EQ(address->text(), QString(typed));
  }
  address->clear();
  QTest::keyClicks(address, "10.a0.b0.7");
  // Letters are dropped and the digits and dots around them are kept.
  EXPECT_EQ(address->text(), "10.0.0.7") << "only digits and dots are taken";
}

TEST_F(ConnectionTest, PortListNamesThePresentPort) {
  SimTransport pty;
  ASSERT_TRUE(pty.OpenPty(ComPorts() + "/COM5"));
  Start();
  auto* ports = Find<QComboBox>("cbSerialPort");
  // Items run from COM1 to COM255.
  ASSERT_EQ(ports->count(), 255);
  // Drops the first five characters of the pty path and keeps the "pts/N" part that the item names
  // in brackets.
  const QString kernel = pty.PtyPath().mid(5);  // "pts/N"
  // Item 4 is COM5, since item k names COM(k+1).
  EXPECT_TRUE(ports->itemText(4).startsWith("COM5:")) << ports->itemText(4).toStdString();
  EXPECT_TRUE(ports->itemText(4).endsWith("(" + kernel + ")")) << ports->itemText(4).toStdString();
  EXPECT_EQ(ports->itemText(5), "COM6");
  EXPECT_EQ(ports->itemText(254), "COM255");
}

TEST_F(ConnectionTest, ChangingThePortWhileConnectedClosesAndWritesSettings) {
  PrepareDevice(Path::Pty);
  TForm1& f = Start();
  ChooseDevice(Path::Pty);
  ClickConnect();
  ASSERT_EQ(Connect()->text(), "Disconnect");
  auto* ports = Find<QComboBox>("cbSerialPort");
  // Item 8 is COM9, which is why PortNum and the settings read 9.
  ports->setCurrentIndex(8);
  emit ports->activated(8);
  EXPECT_FALSE(f.Vacomm1->Active());
  EXPECT_EQ(Connect()->text(), "Connect");
  EXPECT_EQ(f.Vacomm1->PortNum(), 9);
  EXPECT_TRUE(Ini().contains("Serialport=9\r\n"));
}

TEST_F(ConnectionTest, RefusedTcpConnectLeavesConnectAndWritesNothing) {
  TForm1& f = Start();
  // A short wait keeps the refused connect from holding up the test.
  f.ConnectWaitMs = 300;
  // A port nobody listens on.
  QTcpServer probe;
  // The system hands out a free port, which is closed again at once, so nothing listens on it.
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
  const quint16 port = probe.serverPort();
  probe.close();
  ChooseInterface(1);
  Find<QLineEdit>("edIP")->setText("127.0.0.1");
  Find<QSpinBox>("seIpPort")->setValue(port);
  const QByteArray before = Ini();
  ClickConnect();
  EXPECT_EQ(Connect()->text(), "Connect");
  EXPECT_EQ(TagOf(Connect()), 0);
  // A connect that fails writes no settings.
  EXPECT_EQ(Ini(), before);
  EXPECT_TRUE(Find<QLabel>("lbConnectResult")->text().startsWith("Cannot connect to 127.0.0.1:"));
}

// A listener whose accept queue is full: connects to it neither complete nor fail.
class StalledListener {
 public:
  StalledListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // If bind or listen fails, stalled_ stays false and the test skips itself.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd_, 0) != 0) return;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Fill the queue until a connect stays pending.
    for (int i = 0; i < 8; ++i) {
      const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      // Every filler stays open until destruction, so the queue stays full for the whole test.
      fillers_.push_back(c);
      ::connect(c, reinterpret_cast<sockaddr*>(&a), len);
      testsupport::Spin(50);
      int err = 0;
      socklen_t el = sizeof err;
      ::getsockopt(c, SOL_SOCKET, SO_ERROR, &err, &el);
      sockaddr_in peer{};
      socklen_t pl = sizeof peer;
      if (err == 0 && ::getpeername(c, reinterpret_cast<sockaddr*>(&peer), &pl) != 0) {
        stalled_ = true;
        return;
      }
    }
  }
  ~StalledListener() {
    for (int c : fillers_) ::close(c);
    ::close(fd_);
  }
  bool Stalled() const { return stalled_; }
  quint16 Port() const { return port_; }

 private:
  int fd_ = -1;
  quint16 port_ = 0;
  bool stalled_ = false;
  std::vector<int> fillers_;
};

TEST_F(ConnectionTest, TcpConnectNotDoneWithinTheWaitIsGivenUp) {
  StalledListener listener;
  // Skipped rather than failed, since not every system leaves such connects pending.
  if (!listener.Stalled()) GTEST_SKIP() << "this system completes connects to a full queue";
  TForm1& f = Start();
  // 400 ms is what the message below shows as 0.4 s.
  f.ConnectWaitMs = 400;
  ChooseInterface(1);
  Find<QLineEdit>("edIP")->setText("127.0.0.1");
  Find<QSpinBox>("seIpPort")->setValue(listener.Port());
  ClickConnect();
  // The pending connect must be aborted, not left open, once the wait ends.
  EXPECT_EQ(f.Vacomm1->SocketState(), commstate::kClosed) << "the connect is aborted";
  EXPECT_EQ(Connect()->text(), "Connect");
  EXPECT_TRUE(Find<QLabel>("lbConnectResult")->text().contains("no answer within 0.4 s"))
      << Find<QLabel>("lbConnectResult")->text().toStdString();
  // Runs the event loop past the wait to show that the aborted connect does not complete late.
  testsupport::Spin(200);
  EXPECT_EQ(Connect()->text(), "Connect") << "nothing connects later";
}

TEST_F(ConnectionTest, ReceiveModeSwitchKeepsTheConnection) {
  // Both paths run in one test, each with its own device and window.
  for (Path path : {Path::Pty, Path::Tcp}) {
    SCOPED_TRACE(path == Path::Pty ? "pty" : "tcp");
    SimDevice device;
    MakeQuickDevice(device);
    if (path == Path::Pty) {
      ASSERT_TRUE(device.Wire().OpenPty(ComPorts() + "/COM7"));
    } else {
      ASSERT_TRUE(device.Wire().ListenTcp());
    }
    TForm1& f = Start();
    if (path == Path::Pty) {
      // setCurrentIndex alone, without activated, is enough here because btConnectClick is called
      // directly below.
      f.pageGeneral->cbSerialPort->setCurrentIndex(6);
    } else {
      f.pageGeneral->rbConnIntface->SetItemIndex(1);
      f.pageGeneral->edIP->setText("127.0.0.1");
      f.pageGeneral->seIpPort->setValue(device.Wire().Port());
    }
    f.btConnectClick(nullptr);
    ASSERT_TRUE(f.Vacomm1->Active());
    // false selects kRxChar and true selects kRxFlag, as the checks below show.
    f.SetRxMode(false);
    EXPECT_EQ(f.Vacomm1->MonitorEvents(), commevent::kRxChar);
    EXPECT_TRUE(f.Vacomm1->Active());
    EXPECT_EQ(Connect()->text(), "Disconnect") << "no state change reaches the window";
    f.SetRxMode(true);
    EXPECT_EQ(f.Vacomm1->MonitorEvents(), commevent::kRxFlag);
    EXPECT_TRUE(f.Vacomm1->Active());
    EXPECT_EQ(Connect()->text(), "Disconnect");
    // The window goes before this pass's device is destroyed, and the next pass's Start builds a
    // new one.
    form_.reset();
  }
}

TEST_F(ConnectionTest, ASerialPortThatDoesNotOpenAgainOnAModeSwitchShowsTheDisconnect) {
  SimDevice device;
  MakeQuickDevice(device);
  ASSERT_TRUE(device.Wire().OpenPty(ComPorts() + "/COM7"));
  TForm1& f = Start();
  f.pageGeneral->cbSerialPort->setCurrentIndex(6);
  f.btConnectClick(Connect());
  ASSERT_TRUE(f.Vacomm1->Active());
  ASSERT_TRUE(f.GotInfo());
  ASSERT_EQ(Connect()->text(), "Disconnect");
  // The adapter is gone (its link with it): the switch to block-write mode cannot open it again.
  ASSERT_TRUE(QFile::remove(ComPorts() + "/COM7"));
  f.SetRxMode(false);
  EXPECT_FALSE(f.Vacomm1->Active());
  EXPECT_EQ(Connect()->text(), "Connect");
  EXPECT_FALSE(f.GotInfo());
}

TEST_F(ConnectionTest, ClosedPortStopsReadsWithItsMessage) {
  TForm1& f = Start();
  // With no connection made, the check fails and shows exactly one error box with an OK button.
  EXPECT_FALSE(f.CheckPortOpen());
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text, "Communication port is closed");
  EXPECT_EQ(dialogs_[0].type, TMsgDlgType::mtError);
  EXPECT_EQ(dialogs_[0].buttons, mbOK);
}
