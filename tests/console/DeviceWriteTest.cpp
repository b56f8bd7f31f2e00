// The one write routine of presets and setup bytes against the simulated device over TCP: the
// exact command and block, the window in block-write mode while it runs and back afterwards, and
// a write that fails.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "console/core/processor/DeviceBlockWrite.h"
#include "console/core/processor/ProcessorRecords.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/u_comm.h"
#include "tests/console/DeviceFixture.h"

namespace {

TEST(DeviceBlockWrite, RefusesOtherItemsAndRunsOutsideTheSource) {
  // Checked without a window. The refusals cover flags and meters items, runs past the 130-byte
  // source, a negative offset and a zero count.
  const QByteArray source(130, '\x01');
  const std::span<const quint8> bytes(reinterpret_cast<const quint8*>(source.constData()), 130);
  const struct {
    int type, offset, count;
  } refused[] = {{itFlags, 0, 38}, {itMeters, 0, 1}, {itSetup, 130, 1},  {itSetup, 120, 11},
                 {itSetup, -1, 2}, {itSetup, 5, 0},  {itPreset, 0, 131}, {itBlock12, 0, 131}};
  for (const auto& r : refused)
    EXPECT_FALSE(DeviceBlockWrite(r.type, r.offset, bytes, r.count))
        << r.type << " " << r.offset << " " << r.count;

  const std::optional<TDeviceBlockWrite> last = DeviceBlockWrite(itSetup, 129, bytes, 1);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->Command, "[020A0081000278]");
  // The single byte 01 is followed by its check byte 02, which is 1 plus the byte sum.
  EXPECT_EQ(last->Block.toHex(), "0102");
  const std::optional<TDeviceBlockWrite> item12 = DeviceBlockWrite(itBlock12, 0, bytes, 51);
  ASSERT_TRUE(item12);
  EXPECT_EQ(item12->Command, "[020C0000003476]");
  // The 51 bytes plus one check byte.
  EXPECT_EQ(item12->Block.size(), 52);
}

class DeviceWriteTest : public DeviceFixture {
 protected:
  // What the window looked like when the write command reached the device.
  struct During {
    // The defaults are the opposite of what a running write shows, so a write that never reaches
    // the device fails every check.
    bool seen = false;
    bool timerActive = true;
    bool commandsEnabled = true;
    unsigned monitored = 0;
  };
  void WatchDuring(TForm1& f, During& during) {
    QObject::connect(&device, &SimDevice::commandReceived, [&f, &during](const QByteArray&) {
      // Only the first command received is captured.
      if (during.seen) return;
      during.seen = true;
      during.timerActive = f.procTimer->isActive();
      // Commands count as enabled if either the processor command group or Read Coder is enabled.
      during.commandsEnabled = f.pgAudioProcessor->gbProcCmds->isEnabledTo(f.pgAudioProcessor) ||
                               f.pageRDSGen->btReadCoder->isEnabled();
      during.monitored = f.Vacomm1->MonitorEvents();
    });
  }
  void ExpectRestored(TForm1& f) {
    EXPECT_TRUE(f.procTimer->isActive());
    EXPECT_TRUE(f.pgAudioProcessor->gbProcCmds->isEnabledTo(f.pgAudioProcessor));
    EXPECT_TRUE(f.pageRDSGen->btReadCoder->isEnabled());
    // Monitoring is back on kRxFlag after using kRxChar during the write.
    EXPECT_EQ(f.Vacomm1->MonitorEvents(), commevent::kRxFlag);
    EXPECT_EQ(f.sBarText->text(), "");
    EXPECT_EQ(f.sBarProgress->value(), 0);
    EXPECT_FALSE(f.TransferRunning());
  }
};

TEST_F(DeviceWriteTest, SetupRunAndPresetSlotLeaveAsCommandAndBlock) {
  TForm1& f = StartConsole();
  ConnectOnly();
  During during;
  WatchDuring(f, during);
  // Status text and progress set beforehand must be cleared by the write.
  f.sBarText->setText("Retry");
  f.sBarProgress->setValue(40);

  SetSetupStationId(f.State.SystemSetup, "KISS FM");
  EXPECT_TRUE(f.WriteDeviceBlock(itSetup, 5, f.State.SystemSetup, 16));
  EXPECT_EQ(device.Commands(), QList<QByteArray>{"[020A0005001176]"});
  ASSERT_EQ(device.Blocks().size(), 1);
  // The 16 bytes are the name padded with nine spaces. The check byte is 1 plus their sum, 781,
  // modulo 256, which is 14, or 0E.
  EXPECT_EQ(device.Blocks()[0].toHex().toUpper(), "4B49535320464D" + QByteArray("20").repeated(9) + "0E");
  // The device's stored setup record changes at offset 5.
  EXPECT_EQ(device.Item(itSetup, 0).mid(5, 16), "KISS FM         ");
  EXPECT_TRUE(during.seen);
  EXPECT_FALSE(during.timerActive);
  EXPECT_FALSE(during.commandsEnabled);
  EXPECT_EQ(during.monitored, commevent::kRxChar);
  ExpectRestored(f);

  // Slot 0 from its start: bytes 0..50 and their check byte, 1 + 1275 modulo 256.
  device.ClearLog();
  QByteArray slot;
  // The bytes 0..50 sum to 1275, which gives the check byte FC.
  for (int i = 0; i < 51; ++i) slot += static_cast<char>(i);
  ASSERT_TRUE(FromBytes(slot, f.State.Presets[0]));
  EXPECT_TRUE(f.WriteDeviceBlock(itPreset, 0, f.State.Presets[0], 51));
  EXPECT_EQ(device.Commands(), QList<QByteArray>{"[0209000B]"});
  EXPECT_EQ(device.Blocks(), QList<QByteArray>{slot + '\xFC'});
  EXPECT_TRUE(dialogs_.isEmpty());
  ExpectRestored(f);
}

TEST_F(DeviceWriteTest, RefusedOrImpossibleWriteSaysSoAndPutsTheWindowBack) {
  TForm1& f = StartConsole();
  ConnectOnly();
  // The device refuses the block; the operator aborts before the next attempt.
  device.SetNakCount(1);
  // The trigger is queued, so it runs only once the write returns to the event loop between
  // attempts.
  QObject::connect(&device, &SimDevice::commandReceived,
                   [&f](const QByteArray&) { QTimer::singleShot(0, f.btMnuAbort, &QAction::trigger); });
  EXPECT_FALSE(f.WriteDeviceBlock(itSetup, 46, f.State.SystemSetup, 1));
  EXPECT_EQ(device.Commands(), QList<QByteArray>{"[020A002E000206]"});
  // The abort asks first, and answer_ is still mrYes, so the abort proceeds and the failure is
  // then reported.
  ASSERT_EQ(dialogs_.size(), 2);
  EXPECT_EQ(dialogs_[0].text, "Abort operation ?");
  EXPECT_EQ(dialogs_[1].text, "Error writing parameters");
  EXPECT_EQ(dialogs_[1].type, TMsgDlgType::mtError);
  EXPECT_EQ(dialogs_[1].buttons, mbOK);
  ExpectRestored(f);

  // An item that is no preset or setup write, and a run outside the record, send nothing.
  dialogs_.clear();
  device.ClearLog();
  EXPECT_FALSE(f.WriteDeviceBlock(itFlags, 0, f.State.SystemSetup, 38));
  EXPECT_FALSE(f.WriteDeviceBlock(itSetup, 120, f.State.SystemSetup, 16));
  EXPECT_TRUE(device.Commands().isEmpty());
  // Each failed call reports the error, which makes two dialogs here.
  ASSERT_EQ(dialogs_.size(), 2);
  EXPECT_EQ(dialogs_[1].text, "Error writing parameters");
  ExpectRestored(f);
}

}  // namespace
