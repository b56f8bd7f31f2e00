// Read Coder against the simulated device: the log-in and every read in order, progress and
// status while it runs, the window afterwards; a silent device, an abort, a refused passcode, a
// second command during a read, and the serial path.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "console/window/controls/StringGrid.h"
#include "device_comm/u_comm.h"
#include "tests/common/TestSupport.h"
#include "tests/console/DeviceFixture.h"
#include "tests/sim/SimDeviceData.h"

namespace {

bool TabShown(QTabWidget* tabs, QWidget* page) {
  return tabs->isTabVisible(tabs->indexOf(page));
}

class ReadCoderTest : public DeviceFixture {};

// The connect makes the console log in with 8162, the passcode `LogIn` is given here, and then
// read everything; `FullReadCoder()` is the reference order the whole log must match.
TEST_F(ReadCoderTest, ConnectLogsInAndReadsEverythingInOrder) {
  TForm1& f = StartConsole();
  // What the status bar shows when each request leaves, and every position of the progress bar.
  QMap<QByteArray, QString> statusAt;
  QObject::connect(&device, &SimDevice::commandReceived,
                   [&](const QByteArray& cmd) { statusAt.insert(cmd, f.sBarText->text()); });
  QList<int> progress;
  QObject::connect(f.sBarProgress, &QProgressBar::valueChanged, [&](int v) { progress << v; });
  // This starts true, so the expectation below also fails if the third AF list is never requested.
  bool enabledDuringRead = true;
  QObject::connect(&device, &SimDevice::commandReceived, [&](const QByteArray& cmd) {
    // The third AF list is well inside the read, so both command areas should be disabled at that
    // moment.
    if (cmd == Read(itAfList, 3))
      enabledDuringRead =
          f.pageRDSGen->btReadCoder->isEnabled() || f.pgAudioProcessor->gbProcCmds->isEnabled();
  });

  ConnectAndRead();

  // Equality with the whole log proves the order, not just that each request was sent.
  EXPECT_EQ(device.Commands(), FullReadCoder());
  EXPECT_EQ(statusAt.value(Read(itInfo, 0)), "Reading Infos");
  EXPECT_EQ(statusAt.value(Read(itAfList, 10)), "Reading AF Lists");
  EXPECT_EQ(statusAt.value(Read(itRadioText, 0)), "Reading Radiotext");
  EXPECT_EQ(statusAt.value(Read(itPsName, 23)), "Reading PS names");
  EXPECT_EQ(statusAt.value(Read(itFlags, 0)), "Reading Flags");
  EXPECT_EQ(statusAt.value(Read(itPreset, 19)), "Reading presets");
  // The last request of a full read is the processor setup.
  EXPECT_EQ(statusAt.value(FullReadCoder().last()), "Reading Processor Setup");
  EXPECT_FALSE(enabledDuringRead);
  // The bar counts down as the AF lists arrive (23 of 24 left: 95), and rests at 0.
  ASSERT_GE(progress.size(), 3);
  // The values are truncated, not rounded: 23/24 is 95.83 and shows as 95, 22/24 is 91.67 and
  // shows as 91, and 21/24 is 87.5 and shows as 87.
  EXPECT_EQ(progress.mid(0, 3), (QList<int>{95, 91, 87}));
  EXPECT_TRUE(progress.contains(5));  // presets: 1 of 20 left

  // The window afterwards.
  EXPECT_TRUE(dialogs_.isEmpty());
  EXPECT_TRUE(f.GotInfo());
  EXPECT_EQ(f.State.AcceptedPassCode, 8162);
  // Seven information lines are listed, and the second one (index 1) carries the system firmware.
  EXPECT_EQ(f.pageGeneral->lbProcInfo->count(), 7);
  EXPECT_EQ(f.pageGeneral->lbProcInfo->item(1)->text(), "System Fw:3.2.1.4");
  EXPECT_TRUE(TabShown(f.pcRDS, f.pageRDSGen));
  EXPECT_TRUE(TabShown(f.pgAudioProcessor->pcProcessor, f.pgAudioProcessor->pgProcPresets));
  EXPECT_TRUE(f.btRdsMnu->isVisible());
  EXPECT_TRUE(f.btPassCodeMnu->isVisible());
  EXPECT_EQ(f.pageRDSGen->grPS->Cells(1, 1), "RADIO 1 ");
  EXPECT_EQ(f.pageRDSGen->grPS->Cells(2, 24), "6");
  // A radiotext cell is padded with spaces to 64 characters.
  EXPECT_EQ(f.pageRDSGen->grRT->Cells(1, 2),
            QString("Now on air: programme 2 - news, music and traffic").leftJustified(64));
  EXPECT_EQ(f.pageRDSGen->edPI->text(), "5001");
  EXPECT_EQ(f.pageRDSGen->edStationID->text(), "VX RADIO 101.7  ");
  // All 24 AF lists are compared; `<< i` names the failing index.
  for (int i = 0; i < 24; ++i) EXPECT_EQ(ToBytes(f.State.AfLists[i].Item()), simdata::AfListItem(i)) << i;
  EXPECT_EQ(ToBytes(f.State.Presets[7]), simdata::PresetItem(7));
  EXPECT_EQ(ToBytes(f.State.SystemSetup), simdata::SetupItem());
  // After the read the status and progress are cleared and the controls come back. The timer
  // stopped during the read runs again, and no abort is possible.
  EXPECT_EQ(f.sBarText->text(), "");
  EXPECT_EQ(f.sBarProgress->value(), 0);
  EXPECT_TRUE(f.pageRDSGen->btReadCoder->isEnabled());
  EXPECT_TRUE(f.pageRDSGen->gbRdsPageCmds->isEnabled());
  EXPECT_TRUE(f.procTimer->isActive());
  EXPECT_FALSE(f.State.Getter->CanBeAborted());
  EXPECT_FALSE(f.TransferRunning());
}

// `features = 0` makes the simulated device report no RDS coder.
TEST_F(ReadCoderTest, OperatorsReadCoderAsksFirstAndADeviceWithoutRdsCoderGivesOnlyItsFlags) {
  simdata::InfoRecord plain = simdata::PresetProcessor();
  plain.features = 0;
  device.SetItem(itInfo, 0, plain.Bytes());
  TForm1& f = StartConsole();
  ConnectOnly();
  // The first click is declined: the question is asked and nothing is sent.
  answer_ = mrNo;
  f.pageRDSGen->btReadCoder->click();
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text, "Read all parameters ?\r\nAll not saved data will be lost");
  EXPECT_TRUE(device.Commands().isEmpty());

  answer_ = mrYes;
  // The handler is called directly, with yes as the answer.
  f.btReadCoderClick(f.pageRDSGen->btReadCoder);
  // The AF, radiotext and PS name reads are skipped; only the flags, the 20 presets and the
  // processor setup follow the information read.
  const QList<QByteArray> expected = QList<QByteArray>{LogIn(8162), Read(itInfo, 0), Read(itFlags, 0)} +
                                     Reads(itPreset, 20) + QList<QByteArray>{FullReadCoder().last()};
  EXPECT_EQ(device.Commands(), expected);
  EXPECT_FALSE(TabShown(f.pcRDS, f.pageRDSGen));
  // Without the RDS page the station identifier sits on the Connection page.
  EXPECT_TRUE(f.pageGeneral->isAncestorOf(f.pageRDSGen->edStationID));
  EXPECT_TRUE(f.pageGeneral->btUpdateSID->isVisibleTo(f.pageGeneral));
}

// A silent device answers nothing, so the information read is sent five times in all and then the
// read stops with an error.
TEST_F(ReadCoderTest, SilentDeviceGetsFiveTriesAndTheReadEnds) {
  device.SetSilent(true);
  TForm1& f = StartConsole();
  ConnectAndRead();
  EXPECT_EQ(device.Commands(), (QList<QByteArray>{LogIn(8162), Read(itInfo, 0), Read(itInfo, 0),
                                                  Read(itInfo, 0), Read(itInfo, 0), Read(itInfo, 0)}));
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text, "Communication error getting info");
  EXPECT_EQ(dialogs_[0].type, TMsgDlgType::mtError);
  EXPECT_FALSE(f.GotInfo());
  EXPECT_TRUE(f.State.TransferError);
  EXPECT_TRUE(f.pageRDSGen->btReadCoder->isEnabled());
  EXPECT_TRUE(f.procTimer->isActive());
  EXPECT_EQ(f.sBarText->text(), "");
}

TEST_F(ReadCoderTest, ItemThatNeverAnswersEndsTheSequenceWithItsMessage) {
  // Only radiotext item 4 goes unanswered. It gets five tries, and neither the next radiotext item
  // nor any PS name is requested.
  device.SetUnanswered(itRadioText, 4);
  TForm1& f = StartConsole();
  ConnectAndRead();
  const QList<QByteArray> sent = device.Commands();
  EXPECT_EQ(sent.count(Read(itRadioText, 4)), 5);
  EXPECT_FALSE(sent.contains(Read(itRadioText, 5)));
  EXPECT_FALSE(sent.contains(Read(itPsName, 0)));
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text, "Communication error getting RadioText");
  EXPECT_FALSE(f.GotInfo());
  EXPECT_FALSE(TabShown(f.pcRDS, f.pageRDSGen));
}

TEST_F(ReadCoderTest, AbortMidReadAsksAndStopsSilently) {
  TForm1& f = StartConsole();
  const QMetaObject::Connection first =
      QObject::connect(&device, &SimDevice::commandReceived, [&](const QByteArray& cmd) {
        // The click is queued with a zero timer, so it runs from the event loop after this request
        // has gone out, not inside the signal.
        if (cmd == Read(itAfList, 5)) QTimer::singleShot(0, f.pageRDSGen->btAbort, &QPushButton::click);
      });
  ConnectAndRead();
  // The abort takes effect when the running try has ended: after list 5, or list 6 when the
  // answer to 5 came first.
  const QList<QByteArray> sent = device.Commands();
  // Either request may be last, depending on whether the answer to list 5 arrived before the abort
  // was handled.
  EXPECT_TRUE(sent.last() == Read(itAfList, 5) || sent.last() == Read(itAfList, 6))
      << sent.last().constData();
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text, "Abort operation ?");
  EXPECT_FALSE(f.GotInfo());
  EXPECT_FALSE(f.Fcanabort);
  EXPECT_TRUE(f.pageRDSGen->btReadCoder->isEnabled());

  // Refused: the read goes on to the end.
  QObject::disconnect(first);
  answer_ = mrNo;
  dialogs_.clear();
  device.ClearLog();
  QObject::connect(&device, &SimDevice::commandReceived, [&](const QByteArray& cmd) {
    // This abort comes through the menu action, during the PS names; it is refused, so the full
    // read goes on.
    if (cmd == Read(itPsName, 2)) QTimer::singleShot(0, f.btMnuAbort, &QAction::trigger);
  });
  f.btReadCoderClick(nullptr);
  EXPECT_EQ(device.Commands(), FullReadCoder());
  // The single dialog is the abort question.
  EXPECT_EQ(dialogs_.size(), 1);
  EXPECT_TRUE(f.GotInfo());
}

TEST_F(ReadCoderTest, RefusedPassCodeResetsTheViewAndEndsTheRead) {
  // The device wants 1234 and answers nothing before a log-in, while the console still sends 8162.
  device.SetPassCode(1234);
  device.SetRequireLogIn(true);
  // The read of the information, unanswered before a log-in, waits until the refusal has been
  // taken, and no longer.
  skipUnanswered_ = false;
  // The hook records each request, ends the pending wait, and gives the preset answer.
  SetMessageDlgHook([this](const TMessageRequest& r) {
    dialogs_.append(r);
    SkipWait();
    return answer_;
  });
  TForm1& f = StartConsole();
  ConnectAndRead();
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text, "Invalid PassCode!\r\n");
  EXPECT_EQ(dialogs_[0].type, TMsgDlgType::mtError);
  // The abort is granted without a question; the running try ends and nothing more is read.
  EXPECT_EQ(device.Commands(), (QList<QByteArray>{LogIn(8162), Read(itInfo, 0)}));
  EXPECT_FALSE(f.GotInfo());
  // A refused passcode leaves no accepted passcode, shown as -1.
  EXPECT_EQ(f.State.AcceptedPassCode, -1);
  EXPECT_FALSE(f.State.AbortSilently);
  EXPECT_FALSE(f.btPassCodeMnu->isVisible());
  EXPECT_EQ(f.pageGeneral->lbProcInfo->count(), 0);

  // With the right passcode the same device reads.
  skipUnanswered_ = true;
  dialogs_.clear();
  device.ClearLog();
  // The next read logs in with the passcode typed on the Connection page.
  f.pageGeneral->edPassCode->setText("1234");
  f.btReadCoderClick(nullptr);
  EXPECT_EQ(device.Commands(), FullReadCoder(1234));
  EXPECT_TRUE(dialogs_.isEmpty());
  EXPECT_EQ(f.State.AcceptedPassCode, 1234);
}

TEST_F(ReadCoderTest, ASecondCommandDuringAReadDoesNothing) {
  TForm1& f = StartConsole();
  ConnectOnly();
  bool tried = false;
  QObject::connect(&device, &SimDevice::commandReceived, [&](const QByteArray& cmd) {
    // `tried` makes the burst of commands run only once, at the third AF list.
    if (cmd != Read(itAfList, 3) || tried) return;
    tried = true;
    // The commands are queued so they run from the event loop while the transfer is still marked
    // running.
    QTimer::singleShot(0, &f, [&] {
      EXPECT_TRUE(f.TransferRunning());
      f.btReadCoderClick(f.pageRDSGen->btReadCoder);
      f.btReadCoderClick(nullptr);
      f.btReadClick(f.pageGeneral->btInfo);
      f.btReadProcessorClick(f.pgAudioProcessor->btReadProcessor);
      f.mnuChangePasscodeClick(f.btChangePasscodeC);
      f.btUpdateOnair(f.pgAudioProcessor->cxButton9);
      f.btSaveProcOnairClick(f.pgAudioProcessor->btSaveProcOnair);
      f.lvPresetNameDblClick(f.pgAudioProcessor->pgProcPresets->lvPresetName);
    });
  });
  f.btReadCoderClick(nullptr);
  EXPECT_TRUE(tried);
  // The log is exactly one full read, so none of the commands above sent anything or opened a
  // dialog.
  EXPECT_EQ(device.Commands(), FullReadCoder());
  EXPECT_TRUE(dialogs_.isEmpty());
  EXPECT_TRUE(f.GotInfo());
}

TEST_F(ReadCoderTest, SerialPathOverAPseudoTerminal) {
  device.SetItem(itInfo, 0, simdata::CoderOnly().Bytes());
  TForm1& f = StartConsole();
  ConnectSerialAndRead();
  QList<QByteArray> expected = FullReadCoder();
  // This removes the 20 preset reads that sit just before the final processor setup read.
  expected.erase(expected.end() - 21, expected.end() - 1);  // a coder-only device has no presets
  EXPECT_EQ(device.Commands(), expected);
  EXPECT_TRUE(dialogs_.isEmpty());
  EXPECT_TRUE(f.GotInfo());
  // The first information line is the device name, indented by three spaces.
  EXPECT_EQ(f.pageGeneral->lbProcInfo->item(0)->text(), "   VX-RDS 2");
  EXPECT_EQ(f.pageRDSGen->grPS->Cells(1, 3), "RADIO 3 ");
  EXPECT_EQ(ToBytes(f.State.AfLists[23].Item()), simdata::AfListItem(23));
}

TEST_F(ReadCoderTest, PageChangesSetTheCommandCaptions) {
  TForm1& f = StartConsole();
  // An empty caption stands for a button that must be hidden on that page.
  const struct {
    QWidget* page;
    const char* clearAll;
    const char* clearSelected;
    const char* writeModified;
  } cases[] = {
      {f.pageRDSGen->pageAF, "Clear All", "", "Write Current"},
      {f.pageRDSGen->pagePS, "Clear All", "Clear Selected", "Write Modified"},
      {f.pageRDSGen->pageRadioText, "Clear All", "Clear Selected", "Write Modified"},
      {f.pageRDSGen->pageFlags, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page->objectName().toStdString());
    f.pageRDSGen->pcRdsPages->setCurrentWidget(c.page);
    // The page-change handler is run after switching page, so the captions are set before they are
    // checked.
    f.pageRDSGen->pcRdsPagesChange(nullptr);
    const std::pair<QPushButton*, const char*> buttons[] = {{f.pageRDSGen->btClearAll, c.clearAll},
                                                            {f.pageRDSGen->btClearSelected, c.clearSelected},
                                                            {f.pageRDSGen->btWriteModified, c.writeModified}};
    for (const auto& [button, caption] : buttons) {
      EXPECT_EQ(button->text(), caption);
      // A button is hidden exactly when its caption is empty.
      EXPECT_EQ(button->isHidden(), QString(caption).isEmpty());
    }
  }
  // "Save Onair" belongs to the presets page.
  f.pgAudioProcessor->pcProcessor->setCurrentWidget(f.pgAudioProcessor->Setup->pgProgAudioIO);
  // Switching the processor tabs alone shows or hides "Save Onair"; no handler is called here.
  EXPECT_TRUE(f.pgAudioProcessor->btSaveProcOnair->isHidden());
  f.pgAudioProcessor->pcProcessor->setCurrentWidget(f.pgAudioProcessor->pgProcPresets);
  EXPECT_FALSE(f.pgAudioProcessor->btSaveProcOnair->isHidden());
}

}  // namespace
