// The system setup page against the simulated device over TCP: each model's editors and what they
// show of the record read, an unchanged page that writes back every byte as read, page changes
// in the whole-record write, the input change from the labels under the level bars, and the
// enable rules and the RDS page's way to the alarm time-out.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "device_comm/u_comm.h"
#include "tests/console/DeviceFixture.h"
#include "tests/sim/SimDeviceData.h"

namespace {

// What an editor shows, the same way for every kind of control.
QString Shown(QWidget* w) {
  if (auto* real = qobject_cast<QDoubleSpinBox*>(w))
    return QString::number(real->value(), 'f', real->decimals());
  if (auto* whole = qobject_cast<QSpinBox*>(w)) return QString::number(whole->value());
  if (auto* list = qobject_cast<QComboBox*>(w))
    return list->currentIndex() < 0 ? "(none)" : list->currentText();
  if (auto* box = qobject_cast<QCheckBox*>(w)) return box->isChecked() ? "ticked" : "-";
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  return "?";
}

// The simulated device's name of the preset in slot n, as the lists show it.
QString PresetName(int slot) {
  return QStringLiteral("Preset %1").arg(slot).leftJustified(16);
}

simdata::InfoRecord WithFeatures(simdata::InfoRecord r, quint8 features) {
  r.features = features;
  return r;
}

simdata::InfoRecord WithFirmware(simdata::InfoRecord r, std::array<quint8, 4> fw) {
  r.systemFw = fw;
  return r;
}

class SetupPageTest : public DeviceFixture {
 protected:
  TSystemSetupPage& Setup(TForm1& f) { return *f.pgAudioProcessor->Setup; }
  // Every editor of the setup page the model shows, with what it shows.
  QMap<QString, QString> ShownEditors(TForm1& f) {
    QMap<QString, QString> shown;
    TSystemSetupPage& s = Setup(f);
    for (int e = 0; e < kSetupEditorCount; ++e) {
      QWidget* w = s.Editor(static_cast<TSetupEditor>(e));
      QWidget* tab = s.pgProgAudioIO->isAncestorOf(w) ? s.pgProgAudioIO : s.pgProcSys;
      if (w->isVisibleTo(tab)) shown.insert(w->objectName(), Shown(w));
    }
    return shown;
  }
  // "Update" on a tab other than the presets: the editors into the record, the record written.
  bool Update(TForm1& f) {
    f.SetupFromControls(f.State.SystemSetup);
    return f.WriteDeviceBlock(itSetup, 0, f.State.SystemSetup, 130);
  }
};

TEST_F(SetupPageTest, EachModelShowsItsEditorsAndWritesBackWhatItRead) {
  // What the editors show of SetupItemOf's record on every model that shows them.
  const QMap<QString, QString> common = {
      {"cbRdsEnabled", "ticked"},
      {"seRdsLevel", "3.5"},
      {"seProcPilotLevel", "6.8"},
      {"seProcPilotPhase", "-0.25"},
      {"cbModulationType", "STEREO"},
      {"cbProcPreemphasis", "50uS"},
      {"seMpxOutputLevel", "-1.0"},
      {"seMpxAudioLevel", "89"},
      {"edProcessorIp", "192.168.1.50"},
      {"edNetMask", "255.255.255.0"},
      {"edProcessorGateway", "192.168.1.1"},
      {"seProcNetPort", "53000"},
      {"cbAudioInput", "Analog input"},
      {"seAnalogInputLevel", "-1.5"},
      {"seDigitalInputLevel", "2.5"},
      {"seNetworkInputLevel", "-3.0"},
      {"seAudioOutputLevel", "-2.0"},
      {"cbAudioOutputMode", "Clipped and filtered"},
      {"cbAudioOutDeemph", "50uS"},
      {"seDigAudioOutputLevel", "-6.0"},
      {"cbAudioBackupEnabled", "-"},
      {"seAlmTimeout", "30"},
      {"seBackTimeout", "120"},
      {"seAlmThreshold", "-40"},
      {"cbMainAudioInput", "Analog input"},
      {"cbBackAudioInput", "AES EBU"},
      {"cbThirdInput", "Network"},
      {"cbMpxLimiter", "ticked"},
      {"seMpxPower", "4.5"},
  };
  const QStringList everyModel = {
      "cbRdsEnabled",         "seRdsLevel",          "edProcessorIp",      "edNetMask",
      "edProcessorGateway",   "seProcNetPort",       "cbAudioInput",       "seAnalogInputLevel",
      "seDigitalInputLevel",  "seNetworkInputLevel", "seAudioOutputLevel", "seDigAudioOutputLevel",
      "cbAudioBackupEnabled", "seAlmTimeout",        "seBackTimeout",      "seAlmThreshold",
      "cbMainAudioInput",     "cbBackAudioInput"};
  const QStringList stereoCoder = {"seProcPilotLevel",  "seProcPilotPhase", "cbModulationType",
                                   "cbProcPreemphasis", "seMpxOutputLevel", "seMpxAudioLevel"};
  const QStringList firmware32 = {"cbThirdInput", "cbInputHPF", "cbMpxLimiter", "seMpxPower",
                                  "cbAudioOutputMode"};
  const QStringList presets = {"cbDepPresets",  "cbAnalogProc",       "cbDigitalProc",
                               "cbNetworkProc", "seBypassInputLevel", "cbAudioOutDeemph"};
  struct Case {
    const char* name;
    simdata::InfoRecord model;
    QStringList shown;
    QMap<QString, QString> own;  // what differs from `common`
  };
  const Case cases[] = {
      {"preset processor with stereo coder, firmware 3.2",
       WithFeatures(simdata::PresetProcessor(), 0x41),
       everyModel + stereoCoder + firmware32 + presets,
       {{"cbInputHPF", "ticked"},
        {"cbDepPresets", "ticked"},
        {"seBypassInputLevel", "-3.5"},
        // The stored positions 1, 4 and 7 of the preset list.
        {"cbAnalogProc", PresetName(2)},
        {"cbDigitalProc", PresetName(5)},
        {"cbNetworkProc", PresetName(8)}}},
      {"preset processor, firmware 3.1",
       WithFirmware(simdata::PresetProcessor(), {3, 1, 9, 9}),
       everyModel + presets + QStringList{"cbAudioOutputMode"},
       {{"seAnalogInputLevel", "-3"},
        {"cbDepPresets", "ticked"},
        {"seBypassInputLevel", "-3.5"},
        {"cbAnalogProc", PresetName(2)},
        {"cbDigitalProc", PresetName(5)},
        {"cbNetworkProc", PresetName(8)}}},
      {"RDS coder with stereo coder",
       WithFeatures(simdata::CoderOnly(), 0xC1),
       everyModel + stereoCoder + firmware32 + QStringList{"seOutClipLevel", "cbPreemphLimiter"},
       {{"seOutClipLevel", "6.0"},
        {"cbPreemphLimiter", "ticked"},
        {"cbAudioBackupEnabled", "ticked"},
        // Shown by the firmware 3.2 rules, though byte 99 is an input filter on preset models only.
        {"cbInputHPF", "-"}}},
      {"RDS coder",
       simdata::CoderOnly(),
       everyModel + firmware32,
       {{"cbAudioBackupEnabled", "ticked"}, {"cbInputHPF", "-"}}},
      {"MPX changeover",
       simdata::ChangeoverMpx(),
       everyModel + QStringList{"cbThirdInput", "cbFourthInput", "seBypassInputLevel", "cbModulationType",
                                "cbAudioOutDeemph", "edPiToMatch", "cbCheckPI", "cbIgnoreRegional"},
       {{"seAnalogInputLevel", "2.0"},
        {"seBypassInputLevel", "-6.0"},
        // MONO L is not one of the decoder's two modes: the list stays where it was.
        {"cbModulationType", "STEREO"},
        {"cbAudioInput", "MPX Input"},
        {"cbMainAudioInput", "MPX Input"},
        {"cbBackAudioInput", "Analog input"},
        {"cbThirdInput", "AES EBU"},
        {"cbFourthInput", "Network"},
        {"edPiToMatch", "5201"},
        {"cbCheckPI", "ticked"},
        {"cbIgnoreRegional", "ticked"}}},
      {"delay changeover",
       simdata::ChangeoverDelay(),
       everyModel + QStringList{"cbThirdInput", "seAudioDelay"},
       {{"seAnalogInputLevel", "2.0"}, {"seAudioDelay", "1200"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TForm1& f = ReadModel(c.model);
    const QMap<QString, QString> shown = ShownEditors(f);
    QStringList expectedNames = c.shown;
    expectedNames.sort();
    EXPECT_EQ(shown.keys(), expectedNames);
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
      EXPECT_EQ(it.value(), c.own.value(it.key(), common.value(it.key()))) << it.key().toStdString();

    // Gathering the page unchanged gives back every byte read: values the editors cannot show
    // (choices beyond their lists) and bytes no editor of the model shows included.
    TSetupRecord gathered = f.State.SystemSetup;
    f.SetupFromControls(gathered);
    EXPECT_EQ(ToBytes(gathered).toHex(' '), simdata::SetupItemOf(c.model).toHex(' '));
    EXPECT_TRUE(dialogs_.isEmpty());
    form_.reset();
    device.Wire().Disconnect();
  }
}

TEST_F(SetupPageTest, PageChangesGoOutInTheWholeRecordWrite) {
  const simdata::InfoRecord model = simdata::ChangeoverDelay();
  TForm1& f = ReadModel(model);
  TSystemSetupPage& s = Setup(f);
  s.seRdsLevel->setValue(4.2);
  s.seAudioDelay->setValue(250);
  s.seBypassInputLevel->setValue(-1.5);
  s.edPiToMatch->clear();
  QTest::keyClicks(s.edPiToMatch, "abcdef");  // four hex digits at most
  s.cbCheckPI->click();
  s.cbAudioBackupEnabled->click();
  s.edNetMask->clear();
  QTest::keyClicks(s.edNetMask, "255.255.0.0");
  s.seProcNetPort->setValue(54000);
  s.cbMainAudioInput->setCurrentIndex(2);
  ASSERT_TRUE(Update(f));

  EXPECT_EQ(device.Commands(), QList<QByteArray>{"[020A0000008378]"});
  QByteArray expected = simdata::SetupItemOf(model);
  expected[37] = 42;                       // RDS level 4.2 kHz
  expected[51] = static_cast<char>(0xF1);  // MPX audio level -1.5 dB; byte 52 kept
  expected[77] = 16;                       // 255.255.0.0
  expected[78] = static_cast<char>(0xF0);  // port 54000
  expected[79] = static_cast<char>(0xD2);
  expected[80] = static_cast<char>(0xA9);  // backup on, Check PI off; bits 3, 5, 7 kept
  expected[84] = 2;                        // first input: network
  expected[91] = static_cast<char>(0xCD);  // PI ABCD
  expected[92] = static_cast<char>(0xAB);
  expected[99] = static_cast<char>(0xFA);  // delay 250 ms
  expected[100] = 0;
  ASSERT_EQ(device.Blocks().size(), 1);
  EXPECT_EQ(device.Blocks()[0].toHex(' '), (expected + '\xBC').toHex(' '));
  EXPECT_EQ(device.Item(itSetup, 0).toHex(' '), expected.toHex(' '));
  EXPECT_TRUE(dialogs_.isEmpty());
}

TEST_F(SetupPageTest, AChoiceBeyondItsListIsKeptUntilTheOperatorPicksOne) {
  TForm1& f = ReadModel(simdata::ChangeoverMpx());
  QComboBox* modulation = Setup(f).cbModulationType;
  ASSERT_EQ(modulation->currentText(), "STEREO");
  ASSERT_TRUE(Update(f));
  EXPECT_EQ(device.Item(itSetup, 0)[45], 3);  // MONO L stays
  QTest::keyClick(modulation, Qt::Key_Down);
  ASSERT_EQ(modulation->currentText(), "MONO");
  ASSERT_TRUE(Update(f));
  EXPECT_EQ(device.Item(itSetup, 0)[45], 1);
}

TEST_F(SetupPageTest, InputLabelsPutAnInputOnAirAfterTheQuestion) {
  TForm1& f = ReadModel(simdata::ChangeoverMpx());
  f.pcRDS->setCurrentWidget(f.pgAudioProcessor);
  const auto& labels = f.pgAudioProcessor->BarLabels;
  QComboBox* input = Setup(f).cbAudioInput;

  // The MPX input is on air: its own label asks nothing.
  QTest::mouseClick(labels[3], Qt::LeftButton);
  // No to the digital input: nothing changes.
  answer_ = mrNo;
  QTest::mouseClick(labels[1], Qt::LeftButton);
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text, "Put digital input On Air ?");
  EXPECT_EQ(dialogs_[0].type, TMsgDlgType::mtConfirmation);
  EXPECT_EQ(dialogs_[0].buttons, mbYes | mbNo);
  EXPECT_EQ(f.State.SystemSetup.CurrentAudioInput, 3);
  EXPECT_EQ(input->currentText(), "MPX Input");
  EXPECT_TRUE(device.Commands().isEmpty());

  // Yes to the network input: the one byte at offset 46.
  answer_ = mrYes;
  QTest::mouseClick(labels[2], Qt::LeftButton);
  ASSERT_EQ(dialogs_.size(), 2);
  EXPECT_EQ(dialogs_[1].text, "Put sdi-net input On Air ?");
  EXPECT_EQ(device.Commands(), QList<QByteArray>{"[020A002E000206]"});
  EXPECT_EQ(device.Blocks(), QList<QByteArray>{QByteArray::fromHex("0203")});
  EXPECT_EQ(f.State.SystemSetup.CurrentAudioInput, 2);
  EXPECT_EQ(input->currentText(), "Network");
  EXPECT_EQ(device.Item(itSetup, 0)[46], 2);

  // With audio backup on, another input's label only warns.
  device.ClearLog();
  f.State.SystemSetup.Backup_ModeFlags |= kBackupEnabledBit;
  QTest::mouseClick(labels[0], Qt::LeftButton);
  ASSERT_EQ(dialogs_.size(), 3);
  EXPECT_EQ(dialogs_[2].text, "Cannot change audio source while audio backup is active.");
  EXPECT_EQ(dialogs_[2].type, TMsgDlgType::mtWarning);
  EXPECT_EQ(dialogs_[2].buttons, mbOK);
  EXPECT_TRUE(device.Commands().isEmpty());
  EXPECT_EQ(f.State.SystemSetup.CurrentAudioInput, 2);

  // A refused change leaves the record and the list on the input the device keeps.
  f.State.SystemSetup.Backup_ModeFlags &= ~kBackupEnabledBit;
  device.SetNakCount(5);
  QTest::mouseClick(labels[0], Qt::LeftButton);
  ASSERT_EQ(dialogs_.size(), 5);
  EXPECT_EQ(dialogs_[4].text, "Error writing parameters");
  EXPECT_EQ(f.State.SystemSetup.CurrentAudioInput, 2);
  EXPECT_EQ(input->currentText(), "Network");
  EXPECT_EQ(device.Item(itSetup, 0)[46], 2);
}

TEST_F(SetupPageTest, InputLabelsDoNothingOnOtherModels) {
  TForm1& f = ReadModel(WithFeatures(simdata::PresetProcessor(), 0x41));
  f.pcRDS->setCurrentWidget(f.pgAudioProcessor);
  QTest::mouseClick(f.pgAudioProcessor->BarLabels[1], Qt::LeftButton);
  EXPECT_TRUE(dialogs_.isEmpty());
  EXPECT_TRUE(device.Commands().isEmpty());
}

TEST_F(SetupPageTest, BackupAndRdsMuteEnableTheirEditorsAndLeadToTheAlarmTimeout) {
  TForm1& f = ReadModel(simdata::CoderOnly());
  TSystemSetupPage& s = Setup(f);
  TRdsEditorPage& rds = *f.pageRDSGen;
  ASSERT_TRUE(s.cbAudioBackupEnabled->isChecked());
  ASSERT_TRUE(rds.cbRdsMute->isChecked());
  const QList<QWidget*> backupOnly = {s.seBackTimeout, s.seAlmThreshold, s.cbMainAudioInput,
                                      s.cbBackAudioInput, s.cbThirdInput};
  for (QWidget* w : backupOnly) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  s.cbAudioBackupEnabled->click();
  for (QWidget* w : backupOnly) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(s.seAlmTimeout->isEnabled());  // still for the RDS mute
  rds.cbRdsMute->click();
  EXPECT_FALSE(s.seAlmTimeout->isEnabled());
  rds.cbRdsMute->click();
  EXPECT_TRUE(s.seAlmTimeout->isEnabled());

  // "set alarm timeout >" from the RDS page, with the System tab in front.
  f.pcRDS->setCurrentWidget(f.pageRDSGen);
  f.pgAudioProcessor->pcProcessor->setCurrentWidget(s.pgProcSys);
  rds.btSetAlarmTimeout->click();
  EXPECT_EQ(f.pcRDS->currentWidget(), f.pgAudioProcessor);
  EXPECT_EQ(f.pgAudioProcessor->pcProcessor->currentWidget(), s.pgProgAudioIO);
  EXPECT_EQ(f.focusWidget(), s.seAlmTimeout);
  EXPECT_TRUE(device.Commands().isEmpty());
}

// An address, mask or gateway that is no IPv4 address stays as typed, is not replaced by the one
// read nor by another address: "Update" names the field, shows it and sends nothing; mended, it
// goes out.
TEST_F(SetupPageTest, UpdateSendsNothingWhileANetworkFieldIsNoAddress) {
  TForm1& f = ReadModel(simdata::CoderOnly());
  TSystemSetupPage& s = Setup(f);
  QTabWidget* tabs = f.pgAudioProcessor->pcProcessor;
  const struct {
    QLineEdit* edit;
    const char* text;
    const char* caption;
  } cases[] = {
      {s.edProcessorIp, "10.0.0", "NET IP"},
      {s.edProcessorIp, "10.1.2.3.4", "NET IP"},  // not 10.1.2.34
      {s.edNetMask, "255.255.300.0", "NET MASK"},
      {s.edProcessorGateway, "", "NET GATEWAY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    const QString read = c.edit->text();
    c.edit->clear();
    QTest::keyClicks(c.edit, c.text);
    EXPECT_EQ(c.edit->text(), QString(c.text));
    tabs->setCurrentWidget(s.pgProgAudioIO);
    dialogs_.clear();
    f.pgAudioProcessor->cxButton9->click();
    ASSERT_EQ(dialogs_.size(), 1);
    EXPECT_EQ(dialogs_[0].text, QString(c.caption) + " is not a valid IPv4 address.\r\nNothing was sent.");
    EXPECT_EQ(dialogs_[0].type, TMsgDlgType::mtError);
    EXPECT_EQ(tabs->currentWidget(), s.pgProcSys);
    EXPECT_TRUE(device.Commands().isEmpty());
    c.edit->setText(read);
  }
  s.edProcessorIp->clear();
  QTest::keyClicks(s.edProcessorIp, "10.0.0.7");
  dialogs_.clear();
  f.pgAudioProcessor->cxButton9->click();
  EXPECT_TRUE(dialogs_.isEmpty());
  EXPECT_EQ(device.Commands(), QList<QByteArray>{"[020A0000008378]"});
  EXPECT_EQ(device.Item(itSetup, 0).mid(59, 4).toHex(' '), "0a 00 00 07");
}

TEST_F(SetupPageTest, PerInputPresetChoicesFollowTheirBox) {
  TForm1& f = ReadModel(WithFeatures(simdata::PresetProcessor(), 0x41));
  TSystemSetupPage& s = Setup(f);
  ASSERT_TRUE(s.cbDepPresets->isChecked());
  for (QComboBox* list : {s.cbAnalogProc, s.cbDigitalProc, s.cbNetworkProc}) EXPECT_TRUE(list->isEnabled());
  s.cbDepPresets->click();
  for (QComboBox* list : {s.cbAnalogProc, s.cbDigitalProc, s.cbNetworkProc}) EXPECT_FALSE(list->isEnabled());
  ASSERT_TRUE(Update(f));
  const QByteArray written = device.Item(itSetup, 0);
  EXPECT_EQ(written[42], 0);
  // The choices themselves are kept.
  EXPECT_EQ(written.mid(38, 3), QByteArray::fromHex("010407"));
}

}  // namespace
