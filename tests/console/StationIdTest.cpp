// The station ID's "Update" on the Connection page of a device without RDS coder: the question,
// then the text into the setup record and its 16 bytes to the simulated device; the rest of the
// setup record stays as read.
#include <QLineEdit>
#include <QPushButton>

#include "console/core/processor/ProcessorRecords.h"
#include "device_comm/u_comm.h"
#include "tests/console/DeviceFixture.h"
#include "tests/sim/SimDeviceData.h"

namespace {

class StationIdTest : public DeviceFixture {
 protected:
  // A device without RDS coder, read: its station ID is the Connection page's.
  TForm1& ReadDeviceWithoutRdsCoder() {
    simdata::InfoRecord plain = simdata::PresetProcessor();
    plain.features = 0;
    device.SetItem(itInfo, 0, plain.Bytes());
    TForm1& f = StartConsole();
    ConnectAndRead();
    device.ClearLog();
    return f;
  }
};

TEST_F(StationIdTest, UpdateWritesTheStationIdIntoTheSetupRecord) {
  TForm1& f = ReadDeviceWithoutRdsCoder();
  auto* update = Find<QPushButton>("btUpdateSID");
  auto* station = Find<QLineEdit>("edStationID");
  ASSERT_TRUE(f.pageGeneral->isAncestorOf(station));
  ASSERT_TRUE(update->isVisibleTo(f.pageGeneral));
  const QByteArray setupBefore = ToBytes(f.State.SystemSetup);
  station->setText("KISS FM");

  answer_ = mrNo;
  update->click();
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text, "Update Station ID ?");
  EXPECT_EQ(dialogs_[0].type, TMsgDlgType::mtConfirmation);
  EXPECT_TRUE(device.Commands().isEmpty());
  EXPECT_EQ(ToBytes(f.State.SystemSetup), setupBefore);

  answer_ = mrYes;
  update->click();
  EXPECT_EQ(device.Commands(), QList<QByteArray>{"[020A0005001176]"});
  ASSERT_EQ(device.Blocks().size(), 1);
  EXPECT_EQ(device.Blocks()[0].toHex().toUpper(), "4B49535320464D" + QByteArray("20").repeated(9) + "0E");
  EXPECT_EQ(dialogs_.size(), 2);  // no failure message
  const QByteArray setupAfter = ToBytes(f.State.SystemSetup);
  EXPECT_EQ(setupAfter.mid(5, 16), "KISS FM         ");
  EXPECT_EQ(setupAfter.left(5), setupBefore.left(5));
  EXPECT_EQ(setupAfter.mid(21), setupBefore.mid(21));

  // A station ID of 20 characters sends its first 16.
  device.ClearLog();
  station->setText("ABCDEFGHIJKLMNOPQRST");
  update->click();
  ASSERT_EQ(device.Blocks().size(), 1);
  EXPECT_EQ(device.Blocks()[0].left(16), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(dialogs_.size(), 3);
}

}  // namespace
