// The firmware page of the console window, reached by objectName although its tab stays hidden:
// a HEX file loaded and an update against the simulated boot loader over TCP and a
// pseudo-terminal (its time passing while nothing is on its way), the flash image checked; every other
// command locked while the update runs; answer mode back after an update, a failed one and the refusal over
// UDP; the NVRAM test button.
#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include "device_comm/IPSerComm.h"
#include "firmware_loader/uploader.h"
#include "tests/common/TestSupport.h"
#include "tests/console/ConsoleFixture.h"
#include "tests/sim/PeerThread.h"
#include "tests/sim/SimBootloader.h"
#include "tests/sim/SimFirmware.h"
#include "tests/sim/UpdateTime.h"
#include "widgets/RadioGroup.h"

namespace {

enum class Path { Tcp, Udp, Pty };

// One segment of 300 bytes at 0: three blocks of the boot loader's 128 bytes.
const QByteArray kImage = simfw::Pattern(300);

// The update of kImage, byte for byte: wake, reset the main microcontroller into its boot loader,
// wake and check; version, flash size, block length, erase; the address and the three blocks;
// start the application.
QByteArray UpdateOfImage() {
  return QByteArray("^@[551B1B000000]^@\r\r") + "V" + "Mx" + "b" + "eY" + QByteArray("A\0\0", 3) +
         QByteArray(
             "B\0\x80"
             "F",
             4) +
         kImage.left(128) +
         QByteArray(
             "B\0\x80"
             "F",
             4) +
         kImage.mid(128, 128) +
         QByteArray(
             "B\0\x2C"
             "F",
             4) +
         kImage.mid(256) + "X";
}

}  // namespace

class FirmwarePageTest : public ConsoleFixture {
 protected:
  // The window pointed at the simulated device over `path`; the connection is not made.
  TForm1& StartOn(Path path) {
    TForm1& f = Start();
    TConnectionPage& page = *f.pageGeneral;
    if (path == Path::Pty) {
      sim.Run([this](SimBootloader* s) { EXPECT_TRUE(s->Wire().OpenPty(ComPorts() + "/COM7")); });
      page.rbConnIntface->SetItemIndex(0);
      page.cbSerialPort->setCurrentIndex(6);
      return f;
    }
    // Over UDP the device sits on its own loopback address: the console binds the device's port.
    const QString address = path == Path::Tcp ? "127.0.0.1" : "127.0.0.2";
    quint16 port = 0;
    sim.Run([&](SimBootloader* s) {
      EXPECT_TRUE(path == Path::Tcp ? s->Wire().ListenTcp() : s->Wire().ListenUdp(QHostAddress(address), 0));
      port = s->Wire().Port();
    });
    page.rbConnIntface->SetItemIndex(path == Path::Tcp ? 1 : 2);
    page.edIP->setText(address);
    page.seIpPort->setValue(port);
    return f;
  }

  // "Load" with `hexText` saved as image.hex and picked in the open dialog.
  void Load(const QByteArray& hexText) {
    const QString path = Home() + "/image.hex";
    ASSERT_TRUE(testsupport::WriteFile(path, hexText));
    form_->pageUpdate->OpenDialog1 = [this, path] {
      ++openDialogs;
      return path;
    };
    Find<QPushButton>("AdvGlowButton3")->click();
  }
  void ClickUpdate() { Find<QPushButton>("AdvGlowButton4")->click(); }

  // The memo's lines without their time stamps ("hh:mm:ss: ").
  QStringList Report() const {
    QStringList lines = form_->pageUpdate->mbUploader->toPlainText().split('\n', Qt::SkipEmptyParts);
    for (QString& line : lines) {
      EXPECT_EQ(line.indexOf(": "), 8) << line.toStdString();
      line = line.mid(10);
    }
    return lines;
  }
  QByteArray Received() {
    return sim.Get<QByteArray>([](SimBootloader* s) { return s->Wire().Received(); });
  }
  SimBootloader::Chip Chip() {
    return sim.Get<SimBootloader::Chip>([](SimBootloader* s) { return s->Of(SimBootloader::Main); });
  }

  // The window as it is between transfers: answer mode, polling, commands enabled.
  void ExpectIdle() {
    TForm1& f = *form_;
    EXPECT_FALSE(f.TransferRunning());
    EXPECT_EQ(f.Vacomm1->MonitorEvents(), commevent::kRxFlag);
    EXPECT_TRUE(f.procTimer->isActive());
    for (const char* name : {"AdvGlowButton3", "AdvGlowButton4", "btConnect", "rbConnIntface", "btInfo"})
      EXPECT_TRUE(Find<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(f.menuBar()->isEnabled());
  }

  PeerThread<SimBootloader> sim;
  int openDialogs = 0;
};

TEST_F(FirmwarePageTest, UpdateOverTcpProgramsTheImageWithEveryOtherCommandLocked) {
  TForm1& f = StartOn(Path::Tcp);
  const UpdateTime time(sim, *f.Vacomm1);
  // The page and its commands, out of the operator's reach.
  auto* page = Find<QWidget>("pageUpdate");
  EXPECT_FALSE(f.pcRDS->isTabVisible(f.pcRDS->indexOf(page)));
  auto* load = Find<QPushButton>("AdvGlowButton3");
  auto* update = Find<QPushButton>("AdvGlowButton4");
  EXPECT_EQ(load->text(), "Load");
  EXPECT_EQ(TagOf(load), 0);
  EXPECT_EQ(update->text(), "Update");
  EXPECT_EQ(TagOf(update), 1);
  EXPECT_TRUE(Find<QPlainTextEdit>("mbUploader")->toPlainText().isEmpty());

  Load(simfw::HexText({{0, kImage}}));
  EXPECT_EQ(Report(), QStringList({"300 bytes loaded in 1 segments", "File image.hex loaded"}));

  // A device that was read: the polling timer would send its keep-alive at the next tick.
  QList<TMessageRequest> asked;
  SetMessageDlgHook([&](const TMessageRequest& r) {
    asked << r;
    f.SetGotInfo(true);
    f.State.AcceptedPassCode = 8162;
    f.State.Polling.KeepAliveCountdown = 0;
    return mrYes;
  });
  // Once the device listens in its boot loader: the window as it stands, and the operator's other
  // commands.
  struct {
    bool seen = false, timer = true, answerMode = true, transfer = false;
    bool connectEnabled = true, interfaceEnabled = true, menusEnabled = true, loadEnabled = true,
         updateEnabled = true;
    bool stillConnected = false;
  } during;
  QTimer probe;
  probe.setInterval(5);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (during.seen || f.State.Uploader->PgmStatus() != TPgmStatus::PROGRAMMING ||
        !sim.Get<bool>([](SimBootloader* s) { return s->InBootLoader(); }))
      return;
    during.seen = true;
    during.timer = f.procTimer->isActive();
    during.answerMode = f.Vacomm1->MonitorEvents() & commevent::kRxFlag;
    during.transfer = f.TransferRunning();
    during.connectEnabled = f.pageGeneral->btConnect->isEnabled();
    during.interfaceEnabled = f.pageGeneral->rbConnIntface->isEnabled();
    during.menusEnabled = f.menuBar()->isEnabled();
    during.loadEnabled = load->isEnabled();
    during.updateEnabled = update->isEnabled();
    f.State.Polling.KeepAliveCountdown = 0;
    f.pageGeneral->btConnect->click();     // would disconnect
    f.btChangePasscodeC->trigger();        // would ask, then log in
    f.btReadClick(f.pageGeneral->btInfo);  // would log in and read
    f.btReadCoderClick(nullptr);           // would read everything
    f.btProgramCoderClick(nullptr);        // would write every RDS item
    f.AdvGlowButton3Click(update);         // a second update would ask
    f.AdvGlowButton3Click(load);           // would replace the image being written
    during.stillConnected = f.Vacomm1->Active();
  });
  probe.start();
  QList<int> progress;
  QObject::connect(f.sBarProgress, &QProgressBar::valueChanged, [&](int v) { progress << v; });

  // Not connected yet: Update connects first.
  ClickUpdate();
  probe.stop();

  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].text, "This operation will update your equipment.\r\nContinue?");
  EXPECT_EQ(asked[0].type, TMsgDlgType::mtConfirmation);
  EXPECT_EQ(asked[0].buttons, mbYes | mbNo);
  ASSERT_TRUE(during.seen);
  EXPECT_FALSE(during.timer);
  EXPECT_FALSE(during.answerMode);
  EXPECT_TRUE(during.transfer);
  EXPECT_FALSE(during.connectEnabled);
  EXPECT_FALSE(during.interfaceEnabled);
  EXPECT_FALSE(during.menusEnabled);
  EXPECT_FALSE(during.loadEnabled);
  EXPECT_FALSE(during.updateEnabled);
  EXPECT_TRUE(during.stillConnected);
  EXPECT_EQ(openDialogs, 1);

  // Polling comes back with answer mode: the keep-alive follows the application's start.
  ASSERT_TRUE(testsupport::WaitUntil([this] { return Received().endsWith("[02F00276]"); }));
  EXPECT_EQ(Received().toHex(' ').toStdString(), (UpdateOfImage() + "[02F00276]").toHex(' ').toStdString());
  QByteArray flash(32 * 1024, '\xFF');
  flash.replace(0, kImage.size(), kImage);
  EXPECT_EQ(Chip().flash, flash);
  EXPECT_EQ(Chip().starts, 1);
  EXPECT_EQ(progress, QList<int>({42, 85, 0}));
  const QStringList report = Report();
  ASSERT_GE(report.size(), 3);
  EXPECT_EQ(report[2], "Enter programming mode");
  EXPECT_EQ(report.last(), "Executing firmware");
  EXPECT_EQ(TagOf(f.pageGeneral->btConnect), 1);
  ExpectIdle();
}

// A pass that fails (the boot loader refuses the segment's address) over the serial path, whose
// mode switch closes and reopens the port: the application is not started and the window is
// itself again.
TEST_F(FirmwarePageTest, FailedUpdateOverSerialGivesTheWindowBack) {
  TForm1& f = StartOn(Path::Pty);
  const UpdateTime time(sim, *f.Vacomm1);
  sim.Run([](SimBootloader* s) { s->SetRefusedAddress(0); });
  Load(simfw::HexText({{0, kImage}}));

  ClickUpdate();

  EXPECT_EQ(dialogs_.size(), 1);  // the confirmation
  const QStringList report = Report();
  EXPECT_TRUE(report.contains("Error setting address at 0"));
  EXPECT_TRUE(report.contains("Segment 0 skipped"));
  EXPECT_FALSE(report.contains("Executing firmware"));
  EXPECT_EQ(Chip().starts, 0);
  EXPECT_FALSE(Received().contains("X"));
  EXPECT_TRUE(f.Vacomm1->Active());
  ExpectIdle();
}

TEST_F(FirmwarePageTest, UpdateOverUdpIsRefusedAndAnswerModeComesBack) {
  TForm1& f = StartOn(Path::Udp);
  Load(simfw::HexText({{0, kImage}}));

  ClickUpdate();

  EXPECT_TRUE(f.Vacomm1->Active());
  EXPECT_EQ(f.Vacomm1->SocketProto(), Tproto::protoUDP);
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text,
            "Firmware update not allowed through UDP.\r\nPlease use serial COM port or TCP");
  EXPECT_EQ(dialogs_[0].type, TMsgDlgType::mtWarning);
  EXPECT_EQ(dialogs_[0].buttons, mbOK);
  testsupport::Spin(100);
  EXPECT_EQ(Received(), QByteArray());
  ExpectIdle();
}

TEST_F(FirmwarePageTest, OnlyACompleteImageCanBeUpdated) {
  TForm1& f = StartOn(Path::Tcp);
  const auto expectRefused = [&] {
    dialogs_.clear();
    ClickUpdate();
    ASSERT_EQ(dialogs_.size(), 1);
    EXPECT_EQ(dialogs_[0].text, "No file loaded");
    EXPECT_EQ(dialogs_[0].type, TMsgDlgType::mtWarning);
    EXPECT_FALSE(f.Vacomm1->Active()) << "nothing loaded, nothing connected";
  };
  expectRefused();

  // The open dialog cancelled: nothing happens.
  f.pageUpdate->OpenDialog1 = [] { return QString(); };
  Find<QPushButton>("AdvGlowButton3")->click();
  EXPECT_TRUE(Report().isEmpty());

  // A good image, then one without its end record: the second replaces the first and is refused.
  Load(simfw::HexText({{0, kImage}}));
  QByteArray cut = simfw::HexText({{0, kImage}});
  cut.chop(QByteArray(":00000001FF\r\n").size());
  Load(cut);
  EXPECT_TRUE(Report().contains("Cannot load file"));
  expectRefused();

  // A file that cannot be opened: the error goes to the window.
  dialogs_.clear();
  f.pageUpdate->OpenDialog1 = [this] { return Home() + "/missing.hex"; };
  Find<QPushButton>("AdvGlowButton3")->click();
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].type, TMsgDlgType::mtError);
  EXPECT_TRUE(dialogs_[0].text.contains("missing.hex"));
  EXPECT_EQ(Received(), QByteArray());
}

TEST_F(FirmwarePageTest, NvramTestButtonShowsTheFirstByteInTheTitle) {
  TForm1& f = StartOn(Path::Tcp);
  const UpdateTime time(sim, *f.Vacomm1);
  sim.Run([](SimBootloader* s) { s->Of(SimBootloader::Main).nvram[0] = static_cast<char>(200); });
  f.btConnectClick(nullptr);
  ASSERT_TRUE(f.Vacomm1->Active());
  // The device waits in its boot loader.
  f.State.Uploader->DoReset();
  ASSERT_TRUE(testsupport::WaitUntil(
      [this] { return sim.Get<bool>([](SimBootloader* s) { return s->InBootLoader(); }); }));

  auto* button = Find<QPushButton>("Button2");
  EXPECT_FALSE(Find<QWidget>("gbNvramTest")->isVisibleTo(&f));
  button->click();

  EXPECT_EQ(f.windowTitle(), "200");
  EXPECT_EQ(Received(), QByteArray("[551B1B000000]") + QByteArray("A\0\0", 3) +
                            QByteArray("g\0\x34"
                                       "E",
                                       4));
  ExpectIdle();
}
