// A transfer and the connection it runs on, against the simulated device over TCP: the operator
// disconnects, or the device drops the line, in the middle of a write or a read, and then the
// operator connects again: once the window shows the connection closed, in the very event pass of
// the Disconnect, or while the cut transfer's error message is up. The transfer ends there with
// its message, the device keeps what it had, and the new connection begins with the log-in and
// the read as every connection does.
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <ostream>
#include <utility>

#include "device_comm/IPSerComm.h"
#include "device_comm/u_comm.h"
#include "tests/common/TestSupport.h"
#include "tests/console/DeviceFixture.h"

using testsupport::WaitUntil;

namespace {

// When the operator presses Connect again.
enum class ConnectAt {
  Later,     // once the window shows the connection closed
  SamePass,  // in the event pass of the Disconnect
  ErrorBox,  // while the cut transfer's error message is up
};

struct LossCase {
  const char* name;
  bool write;        // Program Coder; else Read Coder
  bool deviceDrops;  // else the operator presses Disconnect
  ConnectAt connectAt;
  const char* closeAt;
  const char* message;
};

class ConnectionLossTest : public DeviceFixture, public ::testing::WithParamInterface<LossCase> {
 protected:
  // What the device stores of the RDS data set.
  QList<QByteArray> StoredRds() const {
    QList<QByteArray> items;
    for (const int type : {itAfList, itPsName, itRadioText})
      for (int i = 0; i < 24; ++i) items << device.Item(type, i);
    items << device.Item(itFlags, 0);
    return items;
  }
};

// The command at which the line is closed: the write of PS 4, the read of AF list 6.
const LossCase kLossCases[] = {
    {"ProgramCoderDisconnect", true, false, ConnectAt::Later, "[02020303]", "Errors in sending PS 4"},
    {"ProgramCoderDeviceDrops", true, true, ConnectAt::Later, "[02020303]", "Errors in sending PS 4"},
    {"ProgramCoderDisconnectConnectInOnePass", true, false, ConnectAt::SamePass, "[02020303]",
     "Errors in sending PS 4"},
    {"ProgramCoderConnectUnderItsError", true, false, ConnectAt::ErrorBox, "[02020303]",
     "Errors in sending PS 4"},
    {"ReadCoderDisconnect", false, false, ConnectAt::Later, "[01010505]",
     "Communication error getting AfLists"},
    {"ReadCoderDeviceDrops", false, true, ConnectAt::Later, "[01010505]",
     "Communication error getting AfLists"},
    {"ReadCoderDisconnectConnectInOnePass", false, false, ConnectAt::SamePass, "[01010505]",
     "Communication error getting AfLists"},
    {"ReadCoderConnectUnderItsError", false, false, ConnectAt::ErrorBox, "[01010505]",
     "Communication error getting AfLists"},
};

void PrintTo(const LossCase& c, std::ostream* os) {
  *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Transfers, ConnectionLossTest, ::testing::ValuesIn(kLossCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ConnectionLossTest, TheTransferEndsWithItsConnectionAndTheNextConnectLogsIn) {
  const LossCase& c = GetParam();
  TForm1& f = StartConsole();
  if (c.write) {
    ConnectAndRead();
    ASSERT_TRUE(f.GotInfo());
  }
  QPushButton* connectButton = f.pageGeneral->btConnect;

  // Connect, to a device that answers again.
  const auto connectAgain = [&] {
    device.SetSilent(false);
    device.SetNoCr(false);
    device.ClearLog();
    connectButton->click();
  };
  // When the device has the command, it leaves it unanswered and the line is closed; the operator
  // presses Connect when the case says.
  bool closed = false;
  QList<QByteArray> storedAtClose;
  QTimer reconnect;
  reconnect.callOnTimeout([&] {
    if (TagOf(connectButton) != 0 || device.Wire().HasClient()) return;
    reconnect.stop();
    connectAgain();
  });
  QObject::connect(&device, &SimDevice::commandReceived, &device, [&](const QByteArray& cmd) {
    if (cmd != c.closeAt || std::exchange(closed, true)) return;
    if (c.deviceDrops) {
      device.SetCloseOnNextCommand(true);  // this one: the device hangs up at once
    } else {
      device.SetSilent(true);
      device.SetNoCr(true);
      QTimer::singleShot(0, &device, [&] {
        connectButton->click();  // Disconnect
        if (c.connectAt == ConnectAt::SamePass) connectAgain();
      });
    }
    QTimer::singleShot(0, &device, [&] {
      storedAtClose = StoredRds();
      if (c.connectAt == ConnectAt::Later) reconnect.start(10);
    });
  });
  bool errorShown = false;
  SetMessageDlgHook([&](const TMessageRequest& r) {
    dialogs_.append(r);
    if (c.connectAt == ConnectAt::ErrorBox && r.text == c.message && !std::exchange(errorShown, true))
      connectAgain();
    return answer_;
  });

  if (c.write)
    f.pageRDSGen->btProgramCoder->click();
  else
    ConnectAndRead();
  ASSERT_TRUE(closed);
  EXPECT_TRUE(DialogTexts().contains(c.message)) << DialogTexts().join(" | ").toStdString();

  // The new connection: the log-in first, then the read; nothing is written.
  ASSERT_TRUE(WaitUntil([&] { return !reconnect.isActive() && f.GotInfo() && !f.TransferRunning(); }));
  ASSERT_GE(device.Commands().size(), 2);
  EXPECT_EQ(device.Commands().mid(0, 2), (QList<QByteArray>{LogIn(8162), Read(itInfo, 0)}));
  EXPECT_TRUE(device.Wire().Received().startsWith(LogIn(8162) + Read(itInfo, 0)));
  EXPECT_EQ(TagOf(connectButton), 1);
  EXPECT_TRUE(device.Writes().isEmpty());
  EXPECT_EQ(StoredRds(), storedAtClose);
  EXPECT_EQ(f.Vacomm1->MonitorEvents(), commevent::kRxFlag);
  EXPECT_TRUE(f.pageRDSGen->btProgramCoder->isEnabled());
  EXPECT_EQ(f.sBarText->text(), "");
}

}  // namespace
