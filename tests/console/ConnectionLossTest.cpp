// A transfer and the connection it runs on, against the simulated device over TCP: the operator
// disconnects, or the device drops the line, in the middle of a write or a read, and then the
// operator connects again. The transfer ends there with its message, the device keeps what it
// had, and the new connection begins with the log-in as every connection does.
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

struct LossCase {
  const char* name;
  bool write;        // Program Coder; else Read Coder
  bool deviceDrops;  // else the operator presses Disconnect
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
    {"ProgramCoderDisconnect", true, false, "[02020303]", "Errors in sending PS 4"},
    {"ProgramCoderDeviceDrops", true, true, "[02020303]", "Errors in sending PS 4"},
    {"ReadCoderDisconnect", false, false, "[01010505]", "Communication error getting AfLists"},
    {"ReadCoderDeviceDrops", false, true, "[01010505]", "Communication error getting AfLists"},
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

  // When the device has the command, it leaves it unanswered and the line is closed; once the
  // window shows the connection closed, the operator presses Connect.
  bool closed = false;
  QList<QByteArray> storedAtClose;
  QTimer reconnect;
  reconnect.callOnTimeout([&] {
    if (TagOf(connectButton) != 0 || device.Wire().HasClient()) return;
    reconnect.stop();
    device.SetSilent(false);
    device.SetNoCr(false);
    device.ClearLog();
    connectButton->click();
  });
  QObject::connect(&device, &SimDevice::commandReceived, &device, [&](const QByteArray& cmd) {
    if (cmd != c.closeAt || std::exchange(closed, true)) return;
    if (c.deviceDrops) {
      device.SetCloseOnNextCommand(true);  // this one: the device hangs up at once
    } else {
      device.SetSilent(true);
      device.SetNoCr(true);
      QTimer::singleShot(0, &device, [&] { connectButton->click(); });
    }
    QTimer::singleShot(0, &device, [&] {
      storedAtClose = StoredRds();
      reconnect.start(10);
    });
  });

  if (c.write)
    f.pageRDSGen->btProgramCoder->click();
  else
    ConnectAndRead();
  ASSERT_TRUE(closed);
  EXPECT_TRUE(DialogTexts().contains(c.message)) << DialogTexts().join(" | ").toStdString();

  // The new connection: the log-in first, then the read; nothing is written.
  ASSERT_TRUE(WaitUntil([&] { return !reconnect.isActive() && f.GotInfo() && !f.TransferRunning(); }));
  ASSERT_FALSE(device.Commands().isEmpty());
  EXPECT_EQ(device.Commands().first(), LogIn(8162));
  EXPECT_TRUE(device.Wire().Received().startsWith(LogIn(8162)));
  EXPECT_TRUE(device.Writes().isEmpty());
  EXPECT_EQ(StoredRds(), storedAtClose);
  EXPECT_EQ(f.Vacomm1->MonitorEvents(), commevent::kRxFlag);
  EXPECT_TRUE(f.pageRDSGen->btProgramCoder->isEnabled());
  EXPECT_EQ(f.sBarText->text(), "");
}

}  // namespace
