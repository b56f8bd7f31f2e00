// What the window does around a command's transfer, against the simulated device: the commands are
// locked and the polling timer stopped once, when the command's transfer begins, and given back
// once, when it ends, however many reads or writes the command runs inside it.
#include <QEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QProperty>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <ostream>

#include "console/window/DestPresetDialog.h"
#include "device_comm/IPSerComm.h"
#include "tests/console/DeviceFixture.h"
#include "tests/console/SettingsFileFixture.h"

namespace {

// Every change of a control's enabled state, in order.
class EnabledChanges : public QObject {
 public:
  explicit EnabledChanges(QWidget* control) : control_(control), enabled_(control->isEnabled()) {
    control->installEventFilter(this);
  }
  QList<bool> changes;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange && control_->isEnabled() != enabled_) {
      enabled_ = !enabled_;
      changes << enabled_;
    }
    return false;
  }

 private:
  QWidget* control_;
  bool enabled_;
};

struct Command {
  const char* name;
  // The command on a window whose device has been read (but for the first).
  std::function<void(TForm1&)> press;
  QByteArray sampleAt;  // the request at which the window is looked at
  bool writes = false;  // in block-write mode, else in answer mode
};

QByteArray ReadAt(int type, int index) {
  return FrameCommand("01" + HexByte(static_cast<quint8>(type)) + HexByte(static_cast<quint8>(index)));
}

const Command kCommands[] = {
    {"Connect", nullptr, ReadAt(itAfList, 3)},
    {"ReadCoder", [](TForm1& f) { f.pageRDSGen->btReadCoder->click(); }, ReadAt(itRadioText, 3)},
    {"GetInfo", [](TForm1& f) { f.pageGeneral->btInfo->click(); }, ReadAt(itInfo, 0)},
    {"PageRead",
     [](TForm1& f) {
       f.pageRDSGen->pcRdsPages->setCurrentWidget(f.pageRDSGen->pagePS);
       f.pageRDSGen->btRead->click();
     },
     ReadAt(itPsName, 3)},
    {"ProcessorRead", [](TForm1& f) { f.pgAudioProcessor->btReadProcessor->click(); }, ReadAt(itPreset, 3)},
    // The store into the third user preset, then presets and setup read again.
    {"SaveOnair",
     [](TForm1& f) {
       TfrmDestPreset* dialog = f.frmDestPreset;
       QTimer::singleShot(0, dialog, [dialog] {
         dialog->lvPresetName->setCurrentRow(2);
         dialog->cxButton2->click();
       });
       f.btSaveProcOnairClick(f.pgAudioProcessor->btSaveProcOnair);
     },
     ReadAt(itPreset, 3)},
    // The preset choice written, then the preset.
    {"PresetFileOnAir",
     [](TForm1& f) {
       f.OpenDialog1 = [](const TFileKind&) { return FixturePath("rock.kvan3"); };
       f.btLoadProcess->trigger();
     },
     "[0209000B]", true},
};

void PrintTo(const Command& c, std::ostream* os) {
  *os << c.name;
}

class TransferBracketTest : public DeviceFixture, public ::testing::WithParamInterface<Command> {};

INSTANTIATE_TEST_SUITE_P(Commands, TransferBracketTest, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(TransferBracketTest, TheCommandsAreLockedAndThePollingHeldOnceForTheWholeCommand) {
  const Command& c = GetParam();
  // One preset for every input: the preset choice goes to byte 41.
  QByteArray setup = simdata::SetupItemOf(simdata::PresetProcessor());
  setup[42] = 0;
  device.SetItem(itSetup, 0, setup);
  TForm1& f = StartConsole();
  if (c.press) {
    ConnectAndRead();
    ASSERT_TRUE(f.GotInfo());
    device.ClearLog();
  }
  QPushButton* readCoder = f.pageRDSGen->btReadCoder;
  EnabledChanges readCoderChanges(readCoder);
  QList<bool> timerActive;
  const QPropertyNotifier timerNotifier =
      f.procTimer->bindableActive().addNotifier([&] { timerActive << f.procTimer->isActive(); });
  struct {
    bool seen = false, readCoderEnabled = true, timerActive = true;
    unsigned mode = 0;
  } during;
  QObject::connect(&device, &SimDevice::commandReceived, &device, [&](const QByteArray& cmd) {
    if (cmd != c.sampleAt) return;
    during.seen = true;
    during.readCoderEnabled = readCoder->isEnabled();
    during.timerActive = f.procTimer->isActive();
    during.mode = f.Vacomm1->MonitorEvents();
  });

  if (c.press)
    c.press(f);
  else
    ConnectAndRead();

  ASSERT_TRUE(during.seen);
  EXPECT_FALSE(during.readCoderEnabled);
  EXPECT_FALSE(during.timerActive);
  EXPECT_EQ(during.mode, c.writes ? commevent::kRxChar : commevent::kRxFlag);
  EXPECT_EQ(readCoderChanges.changes, (QList<bool>{false, true}));
  EXPECT_EQ(timerActive, (QList<bool>{false, true}));
  EXPECT_FALSE(f.TransferRunning());
}

}  // namespace
