// Connect pressed while a transfer runs, against the simulated device over TCP: it waits, shown in
// the status bar and on the button, which then says "Disconnect" and takes it back; the
// connection it asks for opens once the transfer has ended, but not from a window that is
// closing, and not in place of a connection opened meanwhile by other means.
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <ostream>
#include <utility>

#include "device_comm/IPSerComm.h"
#include "device_comm/TransferScope.h"
#include "tests/common/TestSupport.h"
#include "tests/console/DeviceFixture.h"

using testsupport::WaitUntil;

namespace {

// What the window shows of a waiting Connect.
struct Shown {
  bool waiting;  // "Waiting to connect" in the status bar
  QString button;
  int tag;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
  *os << (s.waiting ? "waiting, " : "not waiting, ") << s.button.toStdString() << ", Tag " << s.tag;
}

class ConnectDuringTransferTest : public DeviceFixture {
 protected:
  QPushButton* ConnectButton() const { return form_->pageGeneral->btConnect; }

  Shown Showing() const {
    const auto* waiting = Find<QLabel>("sBarConnectWaiting");
    return {waiting && waiting->isVisible() && waiting->text() == "Waiting to connect",
            ConnectButton()->text(), TagOf(ConnectButton())};
  }

  // Read Coder over a first connection; when it asks for AF list 6, the device falls silent and
  // the operator presses Disconnect and Connect in one event pass, then does `next` there.
  void CutTheReadAndConnect(const std::function<void()>& next) {
    // The read waits for its answer until the Disconnect ends the wait: it asks no second time.
    skipUnanswered_ = false;
    bool cut = false;
    const QMetaObject::Connection cutter = QObject::connect(
        &device, &SimDevice::commandReceived, &device, [this, next, &cut](const QByteArray& cmd) {
          if (cmd != Read(itAfList, 5) || std::exchange(cut, true)) return;
          device.SetSilent(true);
          QTimer::singleShot(0, &device, [this, next] {
            ConnectButton()->click();  // Disconnect
            device.SetSilent(false);
            device.ClearLog();
            ConnectButton()->click();  // Connect, while the read still runs
            next();
          });
        });
    ConnectAndRead();
    QObject::disconnect(cutter);
    ASSERT_TRUE(cut);
  }

  // Until what the event loop holds now has run (a Connect it may hold included).
  static void Settle() {
    bool reached = false;
    QTimer::singleShot(0, [&reached] { reached = true; });
    ASSERT_TRUE(WaitUntil([&reached] { return reached; }));
  }
};

TEST_F(ConnectDuringTransferTest, AWaitingConnectIsShownAndOpensTheConnectionAfterTheTransfer) {
  TForm1& f = StartConsole();
  EXPECT_EQ(Showing(), (Shown{false, "Connect", 0}));
  Shown meanwhile{};
  CutTheReadAndConnect([&] { meanwhile = Showing(); });
  EXPECT_EQ(meanwhile, (Shown{true, "Disconnect", 0}));

  ASSERT_TRUE(WaitUntil([&] { return f.GotInfo() && !f.TransferRunning(); }));
  EXPECT_EQ(Showing(), (Shown{false, "Disconnect", 1}));
  EXPECT_EQ(device.Commands(), FullReadCoder());
}

TEST_F(ConnectDuringTransferTest, DisconnectTakesBackAWaitingConnect) {
  TForm1& f = StartConsole();
  Shown meanwhile{};
  CutTheReadAndConnect([&] {
    ConnectButton()->click();  // Disconnect
    meanwhile = Showing();
  });
  EXPECT_EQ(meanwhile, (Shown{false, "Connect", 0}));
  EXPECT_FALSE(f.TransferRunning());
  ASSERT_NO_FATAL_FAILURE(Settle());

  EXPECT_FALSE(f.Vacomm1->Active());
  EXPECT_EQ(Showing(), (Shown{false, "Connect", 0}));
  EXPECT_TRUE(device.Commands().isEmpty());
}

TEST_F(ConnectDuringTransferTest, AClosingWindowOpensNoConnection) {
  TForm1& f = StartConsole();
  CutTheReadAndConnect([&f] { f.close(); });
  EXPECT_EQ(halts_, 1);
  EXPECT_FALSE(f.TransferRunning());
  ASSERT_NO_FATAL_FAILURE(Settle());

  EXPECT_FALSE(f.Vacomm1->Active());
  EXPECT_EQ(TagOf(ConnectButton()), 0);
  EXPECT_FALSE(f.procTimer->isActive());
  EXPECT_TRUE(device.Commands().isEmpty()) << device.Commands().join(" ").toStdString();
}

// The transfer is held here, as a command of the window holds it; the connection is opened
// meanwhile as the firmware update opens its own.
TEST_F(ConnectDuringTransferTest, AConnectionOpenedMeanwhileIsLeftAsItIs) {
  TForm1& f = StartConsole();
  ConnectAndRead();
  ASSERT_TRUE(f.GotInfo());
  device.ClearLog();
  {
    const TTransferScope transfer(*f.Vacomm1);
    ConnectButton()->click();  // Disconnect
    ASSERT_FALSE(f.Vacomm1->Active());
    ConnectButton()->click();  // Connect: it waits for the transfer
    ASSERT_FALSE(f.Vacomm1->Active());
    ASSERT_TRUE(f.Vacomm1->Connect());
    ASSERT_TRUE(WaitUntil([&] { return TagOf(ConnectButton()) == 1; }));
  }
  ASSERT_NO_FATAL_FAILURE(Settle());

  EXPECT_TRUE(f.Vacomm1->Active());
  EXPECT_EQ(Showing(), (Shown{false, "Disconnect", 1}));
  EXPECT_TRUE(device.Commands().isEmpty()) << device.Commands().join(" ").toStdString();
}

}  // namespace
