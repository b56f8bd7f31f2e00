// The meters on the window against the simulated device: the polls each model gets and when,
// the keep-alive, what holds them back, the answers on the bars, scales and labels, the on-air
// input's preset, and a keep-alive answer during a passcode change. The polling timer is stopped
// and its ticks are delivered by hand.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>

#include "console/window/MessageDlg.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/TransferScope.h"
#include "device_comm/u_comm.h"
#include "tests/common/TestSupport.h"
#include "tests/console/DeviceFixture.h"
#include "tests/console/MeterAnswers.h"
#include "tests/sim/SimDeviceData.h"

using testsupport::WaitUntil;

namespace {

constexpr char kMeterPoll[] = "[010BFFFFFFFF73]";
constexpr char kMpxPoll[] = "[010E74]";
constexpr char kBackupPoll[] = "[010D75]";
constexpr char kPiPoll[] = "[010F77]";
constexpr char kKeepAlive[] = "[02F00276]";

QColor TextColor(const QLabel* label) {
  return label->palette().color(QPalette::WindowText);
}

class MetersTest : public DeviceFixture {
 protected:
  // The window connected to a device of the model `info`, its information and data read, the
  // polling timer stopped, the processor page shown, the device's log empty.
  TForm1& Connected(const QByteArray& info) {
    simdata::Fill(device, info);
    TForm1& f = StartConsole();
    ConnectAndRead();
    EXPECT_TRUE(f.GotInfo());
    f.procTimer->stop();
    f.State.Polling = TMeterPoller{};
    f.pcRDS->setCurrentWidget(f.pgAudioProcessor);
    device.ClearLog();
    return f;
  }
  void Tick(int n) {
    for (int i = 0; i < n; ++i) form_->procTimerTimer();
  }
  // The commands the device has received once it has `n` of them (or after a while).
  QList<QByteArray> Received(int n) {
    WaitUntil([&] { return device.Commands().size() >= n; });
    return device.Commands();
  }
  void Meters(const MeterBytes& m) { form_->Decode(PollAnswer(itMeters, m.Bytes())); }
};

TEST_F(MetersTest, EachModelsPollsOnTheProcessorPageOnly) {
  struct Case {
    const char* name;
    QByteArray info;
    QList<QByteArray> sent;  // during 64 ticks
  };
  const QList<QByteArray> processor{kMeterPoll, kMeterPoll, kMeterPoll, kMeterPoll};
  const QList<QByteArray> changeover{kMeterPoll, kMpxPoll,   kBackupPoll, kPiPoll,     kMeterPoll,
                                     kMeterPoll, kMeterPoll, kMpxPoll,    kBackupPoll, kPiPoll};
  const Case cases[] = {
      {"processor", simdata::PresetProcessor().Bytes(), processor},
      {"coder only", simdata::CoderOnly().Bytes(), processor},
      {"MPX changeover", simdata::ChangeoverMpx().Bytes(), changeover},
      {"delay changeover", simdata::ChangeoverDelay().Bytes(), changeover},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TForm1& f = Connected(c.info);
    // The countdown runs on every page; its polls go out only on the processor page.
    f.pcRDS->setCurrentWidget(f.pageGeneral);
    Tick(63);
    f.pcRDS->setCurrentWidget(f.pgAudioProcessor);
    Tick(64);
    EXPECT_EQ(Received(c.sent.size()), c.sent);
    // The device's answers reach the bars.
    EXPECT_TRUE(WaitUntil([&] { return f.pgAudioProcessor->InLevelBars[0]->Position() > 0; }));
    form_.reset();
    device.Wire().Disconnect();
  }
}

TEST_F(MetersTest, KeepAliveEvery3001TicksOnEveryPageAndItsAnswerIsNoLogIn) {
  TForm1& f = Connected(simdata::PresetProcessor().Bytes());
  f.pcRDS->setCurrentWidget(f.pageGeneral);
  f.State.Polling.KeepAliveCountdown = 3000;
  f.State.PassCodeAnswered = false;
  Tick(3000);
  Tick(1);
  EXPECT_EQ(Received(1), QList<QByteArray>{kKeepAlive});
  // The device answers it; the answer is the keep-alive's, not one a log-in waits for.
  ASSERT_TRUE(WaitUntil([&] { return !f.State.Polling.AwaitsKeepAliveAnswer(); }));
  EXPECT_FALSE(f.State.PassCodeAnswered);
  EXPECT_EQ(f.State.AcceptedPassCode, 8162);
}

TEST_F(MetersTest, NothingGoesOutDuringATransferOrInBlockWriteMode) {
  TForm1& f = Connected(simdata::ChangeoverMpx().Bytes());
  f.State.Polling.KeepAliveCountdown = 10;
  {
    const TTransferScope transfer(*f.Vacomm1);
    EXPECT_TRUE(f.TransferRunning());
    Tick(100);
  }
  EXPECT_FALSE(f.TransferRunning());
  // A firmware update leaves the connection in block-write mode after its transfer.
  f.SetRxMode(false);
  EXPECT_TRUE(f.BlockWriteMode());
  Tick(100);
  // Back in answer mode the keep-alive that fell due goes first, the polls at their turn.
  f.SetRxMode(true);
  f.State.Polling.MeterCountdown = 5;
  Tick(6);
  EXPECT_EQ(Received(5), (QList<QByteArray>{kKeepAlive, kMeterPoll, kMpxPoll, kBackupPoll, kPiPoll}));
}

TEST_F(MetersTest, MeterAnswersOnTheBarsLabelsAndScales) {
  TForm1& f = Connected(simdata::PresetProcessor().Bytes());
  TProcessorPage& p = *f.pgAudioProcessor;
  MeterBytes m = TellingMeters();
  m.input = 1;
  Meters(m);
  struct Bar {
    Vgl_ProgressBarBox* bar;
    int position;
  };
  const Bar bars[] = {{p.InLevelBars[0], 100}, {p.InLevelBars[1], 99}, {p.InLevelBars[2], 0},
                      {p.InLevelBars[3], 2},   {p.InLevelBars[4], 75}, {p.InLevelBars[5], 87},
                      {p.OutLevelBars[0], 4},  {p.OutLevelBars[1], 0}, {p.pbBassLim, 49},
                      {p.pbMasterLim, 0},      {p.pbHfLim, 100},       {p.pbAgc, 62}};
  for (const Bar& b : bars) EXPECT_EQ(b.bar->Position(), b.position) << b.bar->objectName().toStdString();
  EXPECT_TRUE(p.lbHwBypass->isVisible());
  EXPECT_EQ(TextColor(p.lbGated), QColor(0, 255, 0));
  EXPECT_EQ(TextColor(p.lbClip), QColor(255, 0, 0));
  EXPECT_EQ(TextColor(p.BarLabels[0]), QColor(0, 128, 0));
  EXPECT_EQ(TextColor(p.BarLabels[1]), QColor(0, 255, 0));
  EXPECT_EQ(TextColor(p.BarLabels[2]), QColor(0, 128, 0));
  EXPECT_EQ(p.lbLimiters->text(), "LIMITERS");
  EXPECT_EQ(f.FcurrInput, 1);

  // Clip-level mode: the HF bar shows the clip level and grows from the bottom, the other
  // limiters and the AGC are hidden, the limiter scale runs 0..6.
  MeterBytes clip;
  clip.input = 1;
  clip.hf = 0x0230;
  clip.status = 0x80;
  Meters(clip);
  EXPECT_EQ(p.lbLimiters->text(), "CLIP LEVEL");
  EXPECT_TRUE(p.pbMasterLim->Hidden() && p.pbBassLim->Hidden() && p.pbAgc->Hidden());
  EXPECT_FALSE(p.pbHfLim->Hidden());
  for (const QLabel* l : {p.lbb1, p.lbb2, p.lbb3, p.cxLabel46, p.lbGated}) EXPECT_TRUE(l->isHidden());
  EXPECT_TRUE(p.pbHfLim->Inverted());
  EXPECT_EQ(p.pbHfLim->Position(), 33);
  EXPECT_FLOAT_EQ(p.LimScale->Min(), 0.0001f);
  EXPECT_FLOAT_EQ(p.LimScale->Max(), 6);
  EXPECT_FLOAT_EQ(p.LimScale->StepValue(), 1);
  EXPECT_EQ(p.scAgc->TickColor(), QColor(Qt::black));
  EXPECT_FALSE(p.lbHwBypass->isVisible());
  EXPECT_EQ(TextColor(p.lbGated), QColor(0, 128, 0));
  EXPECT_EQ(TextColor(p.lbClip), QColor(128, 0, 0));
  // A further answer in the same mode changes no caption or scale.
  p.LimScale->SetMax(8);
  Meters(clip);
  EXPECT_FLOAT_EQ(p.LimScale->Max(), 8);

  // Back to limiter mode.
  Meters(m);
  EXPECT_EQ(p.lbLimiters->text(), "LIMITERS");
  EXPECT_FALSE(p.pbMasterLim->Hidden() || p.pbBassLim->Hidden() || p.pbAgc->Hidden());
  EXPECT_FALSE(p.pbHfLim->Inverted());
  EXPECT_FLOAT_EQ(p.LimScale->Min(), -25);
  EXPECT_FLOAT_EQ(p.LimScale->Max(), 0.0001f);
  EXPECT_FLOAT_EQ(p.LimScale->StepValue(), 5);
  EXPECT_EQ(p.scAgc->TickColor(), QColor(56, 56, 56));
  EXPECT_EQ(p.scAgc->ValueColor(), QColor(192, 192, 192));

  // Words outside their tables and an input past the labels leave their displays as they are;
  // the other fields still show.
  MeterBytes odd = m;
  odd.input = 4;
  odd.net[0] = -1;
  odd.bass = 2048;
  odd.agc = 101;
  odd.ana[0] = 512;
  Meters(odd);
  EXPECT_EQ(p.InLevelBars[4]->Position(), 75);
  EXPECT_EQ(p.pbBassLim->Position(), 49);
  EXPECT_EQ(p.pbAgc->Position(), 62);
  EXPECT_EQ(p.InLevelBars[0]->Position(), 75);
  EXPECT_EQ(TextColor(p.BarLabels[1]), QColor(0, 255, 0));
  EXPECT_EQ(f.FcurrInput, 1);
}

TEST_F(MetersTest, ChangeoverInputsMpxLevelsBackupAndPi) {
  struct Case {
    const char* name;
    QByteArray info;
    bool mpx;
  };
  const Case cases[] = {{"MPX changeover", simdata::ChangeoverMpx().Bytes(), true},
                        {"delay changeover", simdata::ChangeoverDelay().Bytes(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TForm1& f = Connected(c.info);
    TProcessorPage& p = *f.pgAudioProcessor;
    // The changeover layout: the input bars at the middle until the first answer, no HF limiter.
    EXPECT_EQ(p.InLevelBars[0]->Position(), 50);
    EXPECT_TRUE(p.pbHfLim->Hidden());
    EXPECT_EQ(p.lbOutput->text(), "OUT");
    MeterBytes m;
    m.input = c.mpx ? 3 : 2;
    m.bass = 1024, m.master = 512;
    Meters(m);
    EXPECT_EQ(p.InLevelBars[6]->Position(), 87);
    EXPECT_EQ(p.InLevelBars[7]->Position(), 75);
    // Only MPX changeover models light the MPX label and name the on-air input under the outputs.
    EXPECT_EQ(TextColor(p.BarLabels[2]), c.mpx ? QColor(0, 128, 0) : QColor(0, 255, 0));
    EXPECT_EQ(TextColor(p.BarLabels[3]) == QColor(0, 255, 0), c.mpx);
    EXPECT_EQ(p.lbOutput->text(), c.mpx ? "MPX" : "OUT");

    // MPX levels: texts, positions, red above 100.0 kHz.
    f.Decode(PollAnswer(itMpxLevels, QByteArray::fromHex("005E01A802E80300")));
    EXPECT_EQ(p.lbMpxLev->text(), "100.0K");
    EXPECT_EQ(p.lbPilotLev->text(), "6.8K");
    EXPECT_EQ(p.lbRdsLev->text(), "3.5K");
    EXPECT_EQ(p.pbMpxInputLevel->Position(), 100);
    EXPECT_EQ(p.pbPilotLevel->Position(), 68);
    EXPECT_EQ(p.pbRdsLevel->Position(), 35);
    EXPECT_EQ(p.pbMpxInputLevel->Color(), QColor(0, 188, 242));
    f.Decode(PollAnswer(itMpxLevels, QByteArray::fromHex("005E01A802E90300")));
    EXPECT_EQ(p.pbMpxInputLevel->Color(), QColor(255, 0, 0));

    // Backup: slot 0 (analog) lost, slot 1 (MPX) in alarm, slot 2 past the labels, slot 3 present.
    TSetupRecord& setup = f.State.SystemSetup;
    setup.Backup_ModeFlags = 1;
    setup.Backup_AlmTimeOut = 10;
    setup.Backup_MainAudioInput = 0;
    setup.Backup_BackupAudioInput = 3;
    setup.Backup_BackupSpare[0] = 200;
    setup.Backup_BackupSpare[1] = 2;
    f.Decode(PollAnswer(itBackupStatus, QByteArray::fromHex("0000090A0A001400")));
    const QColor frame(Qt::black);
    EXPECT_EQ(p.Shapes[0]->BrushColor(), QColor(255, 0, 0));
    EXPECT_EQ(p.Shapes[1]->BrushColor(), QColor(255, 128, 0));
    EXPECT_EQ(p.Shapes[2]->BrushColor(), QColor(0, 255, 0));
    EXPECT_EQ(p.Shapes[3]->BrushColor(), QColor(0, 255, 0));
    EXPECT_EQ(p.BarLabels[0]->BorderColor(), QColor(255, 0, 0));
    EXPECT_EQ(p.BarLabels[1]->BorderColor(), frame);
    EXPECT_EQ(p.BarLabels[2]->BorderColor(), QColor(0, 255, 0));
    EXPECT_EQ(p.BarLabels[3]->BorderColor(), QColor(255, 128, 0));
    EXPECT_TRUE(p.BarLabels[0]->BackupMark && !p.BarLabels[1]->BackupMark);
    // Backup switched off: the lamps and labels take the frame colour back.
    setup.Backup_ModeFlags = 0;
    f.Decode(PollAnswer(itBackupStatus, QByteArray::fromHex("0000090A0A001400")));
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(p.Shapes[i]->BrushColor(), frame);
      EXPECT_EQ(p.BarLabels[i]->BorderColor(), frame);
    }

    f.Decode(PollAnswer(itReceivedPi, QByteArray::fromHex("01C0000000000000000000")));
    EXPECT_EQ(p.lbRdsPI->text(), "C001");
    form_.reset();
    device.Wire().Disconnect();
  }
}

TEST_F(MetersTest, ANewOnAirInputBringsItsPresetOnAir) {
  TForm1& f = Connected(simdata::PresetProcessor().Bytes());
  // The preset list as the presets page fills it: 18 entries (no modified copy).
  QListWidget* list = f.pgAudioProcessor->pgProcPresets->lvPresetName;
  list->clear();
  for (int i = 0; i < 18; ++i) list->addItem(QString("Preset %1").arg(i + 1));
  list->setCurrentRow(0);
  TSetupRecord& setup = f.State.SystemSetup;
  setup.Use_Dep_Presets = 1;
  setup.Dep_Preset_Anlg = 0;
  setup.Dep_Preset_Dig = 4;
  setup.Dep_Preset_Net = 18;  // past the list
  f.FcurrInput = 0xFFFF;
  int selectionSignals = 0;
  QObject::connect(list, &QListWidget::currentRowChanged, [&] { ++selectionSignals; });

  MeterBytes m;
  m.input = 1;
  Meters(m);
  EXPECT_EQ(f.FcurrInput, 1);
  EXPECT_EQ(list->currentRow(), 4);
  EXPECT_EQ(TagOf(list), 4);
  EXPECT_EQ(ToBytes(f.State.Presets[0]), ToBytes(f.State.Presets[5]));
  EXPECT_EQ(selectionSignals, 0);  // as the device moved it, not a click

  // The same input again changes nothing; a preset past the list leaves the selection.
  const QByteArray onAir = ToBytes(f.State.Presets[0]);
  list->setCurrentRow(2);
  Meters(m);
  EXPECT_EQ(list->currentRow(), 2);
  m.input = 2;
  Meters(m);
  EXPECT_EQ(f.FcurrInput, 2);
  EXPECT_EQ(list->currentRow(), 2);
  EXPECT_EQ(ToBytes(f.State.Presets[0]), onAir);
}

TEST_F(MetersTest, AKeepAliveAnswerIsNotTakenForTheLogInOfAPassCodeChange) {
  TForm1& f = Connected(simdata::PresetProcessor().Bytes());
  f.pcRDS->setCurrentWidget(f.pageGeneral);
  f.PassCodeWaitMs = 400;
  f.pageGeneral->edNewCode->setText("4321");
  f.pageGeneral->edConfirmNewCode->setText("4321");
  // The device answers late and only the first passcode command: the keep-alive.
  device.SetAnswerDelayMs(150);
  device.SetPassCodeAnswersLeft(1);
  f.State.Polling.KeepAliveCountdown = 0;
  Tick(1);
  f.mnuChangePasscodeClick(f.btChangePasscodeC);
  EXPECT_EQ(device.Commands(), (QList<QByteArray>{kKeepAlive, LogIn(8162)}));
  ASSERT_EQ(dialogs_.size(), 2);
  EXPECT_EQ(dialogs_[1].text, "No answer");
  EXPECT_EQ(device.PassCode(), 8162);

  // A device that never answers a keep-alive still lets the change go through.
  dialogs_.clear();
  device.ClearLog();
  device.SetAnswerDelayMs(0);
  device.SetPassCodeAnswersLeft(-1);
  int passCodeAnswers = 0;
  device.SetAnswerRewrite([&](const QByteArray& frame) {
    return frame.startsWith("<02F0") && ++passCodeAnswers == 1 ? QByteArray() : frame;
  });
  f.State.Polling.KeepAliveCountdown = 0;
  Tick(1);
  f.mnuChangePasscodeClick(f.btChangePasscodeC);
  EXPECT_EQ(device.Commands(),
            (QList<QByteArray>{kKeepAlive, LogIn(8162), FrameCommand("02F00110E1"), LogIn(4321)}));
  ASSERT_FALSE(dialogs_.isEmpty());
  EXPECT_EQ(dialogs_.last().text, "Passcode changed successfully");
}

}  // namespace
