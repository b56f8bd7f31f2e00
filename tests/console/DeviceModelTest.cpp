// The information answer of each family and of the older layout on the window: the information
// lines, the window laid out for the model, the refusals, and a model change in one run.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "device_comm/u_comm.h"
#include "tests/console/DeviceFixture.h"
#include "tests/sim/SimDeviceData.h"

namespace {

// Reads the texts in row order, for comparing with the expected information lines.
QStringList Lines(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

bool TabShown(QTabWidget* tabs, QWidget* page) {
  // Asks the tab bar, since a tab can be hidden while its page still exists.
  return tabs->isTabVisible(tabs->indexOf(page));
}

class DeviceModelTest : public DeviceFixture {
 protected:
  // Reads the information of a device holding `record` with "Get Info".
  TForm1& GetInfo(const QByteArray& record) {
    device.SetItem(itInfo, 0, record);
    TForm1& f = StartConsole();
    // Connects without reading, so only the Get Info click reads the information.
    ConnectOnly();
    f.pageGeneral->btInfo->click();
    return f;
  }
};

TEST_F(DeviceModelTest, EachModelGetsItsLinesAndLayout) {
  // Each case gives a record, the information lines it must give, and the parts it shows. These
  // are the RDS tab and menu, the presets tab and menu, the changeover input caption, and the MPX
  // level bar and label. It also gives the caption of the processor tab.
  struct Case {
    const char* name;
    QByteArray record;
    QStringList lines;
    bool rds, presets, changeover, mpx;
    const char* processorCaption;
  };
  const Case cases[] = {
      {"preset processor",
       simdata::PresetProcessor().Bytes(),
       {"  VX-PROC 4", "System Fw:3.2.1.4", "Processor Fw:2.0.7.1", "Hardware rev:3", "Bootloader rev:2",
        "Serial:       VX4-2231-000117", "MCU Id:4A"},
       true,
       true,
       false,
       false,
       "Processor Params"},
      {"coder only",
       simdata::CoderOnly().Bytes(),
       {"   VX-RDS 2", "System Fw:3.2.0.3", "Processor Fw:2.0.7.1", "Hardware rev:3", "Bootloader rev:2",
        "Serial:       VXR-2302-000450", "MCU Id:4A"},
       true,
       false,
       false,
       false,
       "Audio/System"},
      {"MPX changeover, family 2",
       simdata::ChangeoverMpx().Bytes(),
       {"  AUDIO-QBT", "System Fw:3.1.5.0", "Processor Fw:2.0.7.1", "Hardware rev:3", "Bootloader rev:2",
        "Serial:       QBT-1907-000031", "MCU Id:4A"},
       true,
       false,
       true,
       true,
       "Audio/System"},
      {"delay changeover, family 1",
       simdata::ChangeoverDelay().Bytes(),
       {" AUDIO-QBTD", "System Fw:3.2.0.2", "Processor Fw:2.0.7.1", "Hardware rev:3",
        "Serial:      QBTD-1811-000009"},
       true,
       false,
       true,
       false,
       "Audio/System"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TForm1& f = GetInfo(c.record);
    // A model the console accepts raises no dialog.
    EXPECT_TRUE(dialogs_.isEmpty());
    EXPECT_EQ(Lines(f.pageGeneral->lbProcInfo), c.lines);
    EXPECT_TRUE(f.GotInfo());
    EXPECT_EQ(TabShown(f.pcRDS, f.pageRDSGen), c.rds);
    EXPECT_EQ(f.btRdsMnu->isVisible(), c.rds);
    EXPECT_EQ(TabShown(f.pgAudioProcessor->pcProcessor, f.pgAudioProcessor->pgProcPresets), c.presets);
    EXPECT_EQ(f.btProcessorMnu->isVisible(), c.presets);
    EXPECT_EQ(f.pcRDS->tabText(f.pcRDS->indexOf(f.pgAudioProcessor)), c.processorCaption);
    EXPECT_TRUE(f.btPassCodeMnu->isVisible());
    EXPECT_TRUE(f.btSystemMnu->isVisible());
    EXPECT_EQ(f.pgAudioProcessor->Setup->lbMainInput->text(), c.changeover ? "Input 1:" : "Audio Source 1");
    EXPECT_EQ(f.pgAudioProcessor->Setup->cxLabel49->text(), "Audio Source 3");
    EXPECT_FALSE(f.pgAudioProcessor->Setup->cxLabel49->isHidden());
    EXPECT_EQ(!f.pgAudioProcessor->InLevelBars[6]->isHidden(), c.mpx);
    EXPECT_EQ(!f.pgAudioProcessor->BarLabels[3]->isHidden(), c.mpx);
    EXPECT_EQ(f.pgAudioProcessor->pgProcPresets->lbOnair->text(), c.presets ? "Onair :" : "");
    // The window, the device log and the connection are all reset, so the next case starts from a
    // new window and a new connect.
    dialogs_.clear();
    form_.reset();
    device.ClearLog();
    device.Wire().Disconnect();
  }
}

TEST_F(DeviceModelTest, OlderLayoutAddsItsTwoLinesOnly) {
  TForm1& f = GetInfo(simdata::OlderInfoRecord("vx-proc 2", 1020304));
  EXPECT_TRUE(dialogs_.isEmpty());
  EXPECT_EQ(Lines(f.pageGeneral->lbProcInfo),
            (QStringList{"Firmware revision:01.02.03.04", "Product name:VX-PROC 2"}));
  EXPECT_TRUE(f.GotInfo());
  EXPECT_FALSE(TabShown(f.pcRDS, f.pageRDSGen));
  EXPECT_FALSE(f.btPassCodeMnu->isVisible());
}

TEST_F(DeviceModelTest, OldFirmwareKeepsTheOlderInputCaptions) {
  simdata::InfoRecord old = simdata::PresetProcessor();
  // Only the system firmware differs from the preset processor.
  old.systemFw = {3, 1, 9, 9};
  TForm1& f = GetInfo(old.Bytes());
  EXPECT_FALSE(f.Conform32xx());
  EXPECT_EQ(f.pgAudioProcessor->Setup->lbMainInput->text(), "Input 1:");
  EXPECT_TRUE(f.pgAudioProcessor->Setup->cxLabel49->isHidden());
}

TEST_F(DeviceModelTest, RefusedDevicesAreForgottenAndReadCoderClosesTheWindow) {
  // Two refusals are tested: family 3, and system firmware 3.3.0.0. Each must end with one warning
  // and a halt.
  simdata::InfoRecord family3 = simdata::PresetProcessor();
  family3.family = 3;
  simdata::InfoRecord tooNew = simdata::PresetProcessor();
  tooNew.systemFw = {3, 3, 0, 0};
  const struct {
    QByteArray record;
    const char* message;
  } cases[] = {{family3.Bytes(), "Not Compatible with this device"},
               {tooNew.Bytes(), "Firmware version not compatible."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    device.SetItem(itInfo, 0, c.record);
    TForm1& f = StartConsole();
    // Removed after the start, so an init.ini afterwards can only have been written by the close.
    QFile::remove(IniPath());
    ConnectAndRead();
    ASSERT_EQ(dialogs_.size(), 1);
    EXPECT_EQ(dialogs_[0].text, c.message);
    EXPECT_EQ(dialogs_[0].type, TMsgDlgType::mtWarning);
    EXPECT_EQ(f.InfoAction, 1);
    EXPECT_EQ(f.pageGeneral->lbProcInfo->count(), 0);
    EXPECT_FALSE(TabShown(f.pcRDS, f.pageRDSGen));
    // Nothing but the information was read, and the window closed the normal way.
    EXPECT_EQ(device.Commands(), (QList<QByteArray>{LogIn(8162), Read(itInfo, 0)}));
    // The refusal ends the window through Halt, counted once.
    EXPECT_EQ(halts_, 1);
    EXPECT_TRUE(Ini().contains("IpPort="));
    dialogs_.clear();
    // Counters and connection are reset for the next case.
    halts_ = 0;
    form_.reset();
    device.ClearLog();
    device.Wire().Disconnect();
  }
}

TEST_F(DeviceModelTest, ANonChangeoverDeviceAfterAChangeoverOneClosesWithAMessage) {
  TForm1& f = GetInfo(simdata::ChangeoverMpx().Bytes());
  ASSERT_TRUE(f.State.IsChangeOver());
  // Removed so its content afterwards shows what the close wrote.
  QFile::remove(IniPath());
  // The device now reports another model, which is read again in the same window.
  device.SetItem(itInfo, 0, simdata::PresetProcessor().Bytes());
  f.pageGeneral->btInfo->click();
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_TRUE(dialogs_[0].text.startsWith("The window is laid out for another device model."));
  EXPECT_EQ(halts_, 1);
  // init.ini was written on the way out.
  EXPECT_TRUE(Ini().contains("IpAddress=127.0.0.1"));
  EXPECT_FALSE(f.GotInfo() && f.btPassCodeMnu->isVisible());
}

TEST_F(DeviceModelTest, ReadingAnMpxChangeoverAgainAddsNoSecondMpxInput) {
  TForm1& f = GetInfo(simdata::ChangeoverMpx().Bytes());
  // The second Get Info on the same MPX changeover must not append another "MPX Input" to any of
  // the three input lists.
  f.pageGeneral->btInfo->click();
  ASSERT_TRUE(dialogs_.isEmpty());
  for (QComboBox* list :
       {f.pgAudioProcessor->Setup->cbMainAudioInput, f.pgAudioProcessor->Setup->cbBackAudioInput,
        f.pgAudioProcessor->Setup->cbThirdInput}) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    EXPECT_EQ(items.count("MPX Input"), 1) << list->objectName().toStdString();
  }
}

TEST_F(DeviceModelTest, ForgettingTheDeviceEmptiesTheProcessorListsAndNetworkEditors) {
  TForm1& f = StartConsole();
  TSystemSetupPage& setup = *f.pgAudioProcessor->Setup;
  // Filled by hand with no device read, so only ResetDeviceView can empty them.
  for (QComboBox* list : {setup.cbAnalogProc, setup.cbDigitalProc, setup.cbNetworkProc})
    list->addItems({"1: Pop", "2: Talk"});
  for (QLineEdit* edit : {setup.edProcessorIp, setup.edNetMask, setup.edProcessorGateway})
    edit->setText("255.255.255.0");
  f.ResetDeviceView();
  for (QComboBox* list : {setup.cbAnalogProc, setup.cbDigitalProc, setup.cbNetworkProc})
    EXPECT_EQ(list->count(), 0);
  for (QLineEdit* edit : {setup.edProcessorIp, setup.edNetMask, setup.edProcessorGateway})
    EXPECT_EQ(edit->text(), "");
}

}  // namespace
