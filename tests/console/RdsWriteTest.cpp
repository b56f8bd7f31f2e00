// The RDS write against the simulated device over TCP: "Program Coder" with every command, block
// and check byte in order, the page writes ("Write", "Write Modified", "Write Current"), the AF
// validation's question and warning, a NAKed block, an abort in the middle, and what is refused
// before anything is sent. Also the RDS answers shown on the RDS page.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "console/window/controls/StringGrid.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/blk_comm.h"
#include "device_comm/u_comm.h"
#include "tests/common/TestSupport.h"
#include "tests/console/DeviceFixture.h"
#include "tests/sim/SimDeviceData.h"

namespace {

// Blocks as the device must receive them (check byte last).
constexpr char kAfList1[] = "E30169CCCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDB8";  // 87.6, 98.0, 107.9
constexpr char kAfList3[] = "E100CDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCD1A";  // 87.5
constexpr char kEmptyAfList[] = "E0CDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDE6";
constexpr char kPs1[] = "4142432020202020050000006C";      // "ABC", 5 s
constexpr char kEmptyPs[] = "20202020202020200000000001";  // no text: duration 0
constexpr char kRt1[] =                                    // "Hello World", 3 min
    "48656C6C6F20576F726C64202020202020202020202020202020202020202020202020"
    "202020202020202020202020202020202020202020202020202020202003000000C0";
constexpr char kEmptyRt[] =
    "2020202020202020202020202020202020202020202020202020202020202020202020"
    "20202020202020202020202020202020202020202020202020202020200000000001";
// PI 5201; RDS, RadioText, music, TA, TP; PTY 9; stereo and compressed; "VONABEL TEST STN"; mute.
constexpr char kFlags[] = "0152E5090A564F4E4142454C20544553542053544E01000000000000000000000000000000C9";

QByteArray WriteCommand(int type, int index) {
  return FrameCommand("02" + HexByte(static_cast<quint8>(type)) + HexByte(static_cast<quint8>(index)));
}

class RdsWriteTest : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    // Questions take the queued answers first, then answer_.
    SetMessageDlgHook([this](const TMessageRequest& r) {
      dialogs_.append(r);
      return answers_.isEmpty() ? answer_ : answers_.takeFirst();
    });
  }

  // The console connected to the device, nothing read.
  TForm1& Connected() {
    TForm1& f = StartConsole();
    ConnectOnly();
    device.ClearLog();
    return f;
  }

  // A PS or RadioText row as the operator left it.
  static void SetRow(TStringGrid* grid, int row, const QString& text, const QString& duration,
                     bool marked = false) {
    grid->SetCells(1, row, text);
    grid->SetCells(2, row, duration);
    grid->SetRowModified(row, marked);
  }

  // The data set of the blocks above: lists 1 and 3 filled (3 with 87.5 MHz), PS and RadioText
  // rows 1 (PS row 2 a duration without text), the flags page.
  static void FillDataSet(TForm1& f) {
    TRdsEditorPage& rds = *f.pageRDSGen;
    TAfListRecord& list1 = f.State.AfLists[0];
    list1.AfCodes[0] = 1;
    list1.AfCodes[1] = 105;
    list1.AfCodes[2] = 204;
    list1.AfNames[0] = "never sent";
    f.State.AfLists[2].AfCodes[0] = 0;
    SetRow(rds.grPS, 1, "ABC", "5");
    SetRow(rds.grPS, 2, "", "7");
    SetRow(rds.grRT, 1, "Hello\rWorld", "3");
    rds.edStationID->setText("VONABEL TEST STN");
    rds.cbPTY->setCurrentIndex(9);
    rds.edPI->setText("5201");
    for (QCheckBox* box : {rds.cbTA, rds.cbTP, rds.cbMusicspeech, rds.cbRtEnabled, rds.cbStereo,
                           rds.cbCompressed, rds.cbRdsMute, f.pgAudioProcessor->Setup->cbRdsEnabled})
      box->setChecked(true);
  }

  QList<QByteArray> WriteCommands() const {
    QList<QByteArray> commands;
    for (const SimDevice::Write& w : device.Writes()) commands << w.command;
    return commands;
  }

  void ShowRdsPage(TForm1& f, QWidget* page) {
    f.pageRDSGen->pcRdsPages->setCurrentWidget(page);
    f.pageRDSGen->pcRdsPagesChange(nullptr);
  }

  // The window as every write leaves it.
  static void ExpectGivenBack(TForm1& f) {
    EXPECT_TRUE(f.pageRDSGen->btProgramCoder->isEnabled());
    EXPECT_TRUE(f.pageRDSGen->gbRdsPageCmds->isEnabled());
    EXPECT_EQ(f.Vacomm1->MonitorEvents(), commevent::kRxFlag);
    EXPECT_EQ(f.sBarText->text(), "");
    EXPECT_EQ(f.sBarProgress->value(), 0);
    EXPECT_FALSE(f.TransferRunning());
  }

  static constexpr char kEmptyListsQuestion[] =
      "Some empty frequency lists were found.\r\nSince is not allowed to send empty lists, they had been "
      "automatically removed.\r\nContinue anyway?\r\n";
  static constexpr char k875Warning[] =
      "One or more 87.5MHz AFs were found into the lists.\r\nAccording to the RDS standard, this frequency "
      "should not \r\nbe used, since the lowest frequency is 87.6MHz .\r\nThe RDS encoder will anyway send "
      "this non-standard code.";

  QList<TModalResult> answers_;
};

TEST_F(RdsWriteTest, ProgramCoderSendsTheWholeDataSetInOrder) {
  TForm1& f = Connected();
  FillDataSet(f);
  struct Seen {
    QString status;
    int progress;
    unsigned events;
    bool commandsEnabled;
    bool abortEnabled;
  };
  QMap<QByteArray, Seen> seen;
  QObject::connect(&device, &SimDevice::commandReceived, [&](const QByteArray& cmd) {
    seen.insert(cmd, {f.sBarText->text(), f.sBarProgress->value(), f.Vacomm1->MonitorEvents(),
                      f.pageRDSGen->btProgramCoder->isEnabled(), f.pageRDSGen->btAbort->isEnabled()});
  });

  f.pageRDSGen->btProgramCoder->click();

  // The commands, spelt out where each kind begins and ends.
  const QList<QByteArray> commands = WriteCommands();
  ASSERT_EQ(commands.size(), 73);
  const std::pair<int, const char*> literal[] = {{0, "[02010003]"},  {23, "[02011705]"}, {24, "[02020000]"},
                                                 {26, "[02020202]"}, {47, "[02021706]"}, {48, "[02030001]"},
                                                 {71, "[02031707]"}, {72, "[02040006]"}};
  for (const auto& [at, command] : literal) EXPECT_EQ(commands[at], command) << at;
  QList<QByteArray> expected;
  for (const int type : {itAfList, itPsName, itRadioText})
    for (int i = 0; i < 24; ++i) expected << WriteCommand(type, i);
  expected << WriteCommand(itFlags, 0);
  EXPECT_EQ(commands, expected);

  // The blocks: list 3 moved up to the second place, empty lists after it; the rows; the flags.
  QList<QByteArray> blocks;
  blocks << kAfList1 << kAfList3;
  for (int i = 2; i < 24; ++i) blocks << kEmptyAfList;
  blocks << kPs1;
  for (int i = 1; i < 24; ++i) blocks << kEmptyPs;
  blocks << kRt1;
  for (int i = 1; i < 24; ++i) blocks << kEmptyRt;
  blocks << kFlags;
  for (int i = 0; i < 73; ++i) {
    EXPECT_EQ(device.Writes()[i].block.toHex().toUpper().toStdString(), blocks[i].toStdString()) << i;
    EXPECT_TRUE(device.Writes()[i].acked) << i;
  }
  EXPECT_EQ(device.EscCount(), 0);

  // The questions and the warning, in this order; no error.
  EXPECT_EQ(DialogTexts(),
            (QStringList{"Transfer current dataset to RDS?", kEmptyListsQuestion, k875Warning}));
  EXPECT_EQ(dialogs_[0].type, TMsgDlgType::mtConfirmation);
  EXPECT_EQ(dialogs_[1].type, TMsgDlgType::mtInformation);
  EXPECT_EQ(dialogs_[2].type, TMsgDlgType::mtWarning);

  // Status and progress as each item left; block mode and disabled commands throughout.
  EXPECT_EQ(seen.value("[02010003]").status, "Writing AF List 1");
  EXPECT_EQ(seen.value("[02011705]").progress, 95);
  EXPECT_EQ(seen.value(WriteCommand(itPsName, 12)).status, "Writing PS 13");
  EXPECT_EQ(seen.value(WriteCommand(itPsName, 12)).progress, 50);
  EXPECT_EQ(seen.value("[02030100]").status, "Writing Radiotext 2");
  EXPECT_EQ(seen.value("[02040006]").status, "Writing Flags");
  for (const Seen& s : seen) {
    EXPECT_EQ(s.events, commevent::kRxChar);
    EXPECT_FALSE(s.commandsEnabled);
    EXPECT_TRUE(s.abortEnabled);
  }

  ExpectGivenBack(f);
  EXPECT_FALSE(f.State.TransferError);
  // The validation's count codes stay; the names never left the console.
  EXPECT_EQ(f.State.AfLists[0].CountCode, 227);
  EXPECT_EQ(f.State.AfLists[1].CountCode, 224);
  EXPECT_EQ(f.State.AfLists[2].CountCode, 225);
  EXPECT_EQ(f.State.AfListsCompact[1].AfCodes[0], 0);
  EXPECT_EQ(device.Item(itPsName, 0).toHex().toUpper(), kPs1);
}

TEST_F(RdsWriteTest, TheValidationAsksAboutEmptyListsAndWarnsOf875) {
  struct Case {
    const char* name;
    std::vector<int> filled;  // lists with one frequency
    bool with875;             // the last filled list holds 87.5 MHz
    bool saving;
    TModalResult answer;
    bool result;
    QStringList dialogs;
    std::vector<int> compact;  // which lists the compact copy holds in front
  };
  const Case cases[] = {
      {"gap, Yes", {0, 2}, true, false, mrYes, true, {kEmptyListsQuestion, k875Warning}, {0, 2}},
      {"gap, No", {0, 2}, true, false, mrNo, false, {kEmptyListsQuestion}, {0, 2}},
      {"gap, saving", {0, 2}, true, true, mrYes, true, {kEmptyListsQuestion}, {0, 2}},
      {"no gap", {0, 1}, false, false, mrYes, true, {}, {0, 1}},
      {"87.5 alone", {0}, true, false, mrYes, true, {k875Warning}, {0}},
      {"87.5 when saving", {0}, true, true, mrYes, true, {}, {0}},
      {"all empty", {}, false, false, mrYes, true, {}, {}},
  };
  TForm1& f = StartConsole();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (TAfListRecord& list : f.State.AfLists) ClearAfList(list);
    for (const int i : c.filled) f.State.AfLists[i].AfCodes[0] = static_cast<quint8>(50 + i);
    if (c.with875) f.State.AfLists[c.filled.back()].AfCodes[1] = 0;
    dialogs_.clear();
    answer_ = c.answer;
    EXPECT_EQ(f.Validate(c.saving), c.result);
    EXPECT_EQ(DialogTexts(), c.dialogs);
    for (size_t j = 0; j < 24; ++j) {
      const bool front = j < c.compact.size();
      EXPECT_EQ(f.State.AfListsCompact[j].AfCodes[0], front ? 50 + c.compact[j] : 205) << j;
      EXPECT_EQ(f.State.AfListsCompact[j].CountCode,
                front ? (c.with875 && j + 1 == c.compact.size() ? 226 : 225) : 224)
          << j;
    }
  }
}

TEST_F(RdsWriteTest, AnEmptyListQuestionAnsweredNoSendsNothingAtAll) {
  TForm1& f = Connected();
  FillDataSet(f);
  answers_ = {mrYes, mrNo};
  f.pageRDSGen->btProgramCoder->click();
  EXPECT_TRUE(device.Commands().isEmpty());
  EXPECT_EQ(DialogTexts(), (QStringList{"Transfer current dataset to RDS?", kEmptyListsQuestion}));
  ExpectGivenBack(f);

  // No to the first question: nothing is checked or sent.
  dialogs_.clear();
  answers_ = {mrNo};
  f.pageRDSGen->btProgramCoder->click();
  EXPECT_TRUE(device.Commands().isEmpty());
  EXPECT_EQ(DialogTexts(), QStringList{"Transfer current dataset to RDS?"});
}

TEST_F(RdsWriteTest, AFrequencyThatIsNoNumberIsRefusedBeforeAnythingIsSent) {
  TForm1& f = Connected();
  FillDataSet(f);
  TRdsEditorPage& rds = *f.pageRDSGen;
  rds.lbLists->setCurrentRow(2);
  rds.lbListsItemClick(2);
  rds.grAFS->SetCells(1, 5, "abc");
  f.State.AfLists[0].CountCode = 230;  // untouched by a refused validation

  rds.btProgramCoder->click();
  EXPECT_TRUE(device.Commands().isEmpty());
  EXPECT_EQ(DialogTexts(),
            (QStringList{"Transfer current dataset to RDS?",
                         "AF list 3, AF 5: \"abc\" is not a frequency.\r\nCorrect or clear it first."}));
  EXPECT_EQ(dialogs_[1].type, TMsgDlgType::mtError);
  EXPECT_EQ(f.State.AfLists[0].CountCode, 230);
  EXPECT_FALSE(f.State.TransferError);
  ExpectGivenBack(f);

  // The same refusal before a file is saved.
  dialogs_.clear();
  EXPECT_FALSE(f.Validate(true));
  EXPECT_EQ(dialogs_.size(), 1);
}

TEST_F(RdsWriteTest, ANakedBlockEndsProgramCoderWithTheItemNamed) {
  TForm1& f = Connected();
  f.State.AfLists[0].AfCodes[0] = 1;
  f.State.AfLists[1].AfCodes[0] = 2;
  device.SetNakItem(itAfList, 1);
  QStringList retries;
  QObject::connect(&device, &SimDevice::commandReceived,
                   [&](const QByteArray&) { retries << f.sBarText->text(); });

  f.pageRDSGen->btProgramCoder->click();

  // List 1 acknowledged, list 2 refused on all five attempts, then nothing more.
  const QList<QByteArray> commands = WriteCommands();
  EXPECT_EQ(commands, (QList<QByteArray>{"[02010003]", "[02010102]", "[02010102]", "[02010102]", "[02010102]",
                                         "[02010102]"}));
  EXPECT_TRUE(device.Writes()[0].acked);
  for (int i = 1; i < 6; ++i) EXPECT_FALSE(device.Writes()[i].acked) << i;
  EXPECT_EQ(device.EscCount(), 10);
  EXPECT_TRUE(retries.contains("Retry"));
  ASSERT_EQ(dialogs_.size(), 2);
  EXPECT_EQ(dialogs_[1].text, "Errors in sending AF list 2");
  EXPECT_EQ(dialogs_[1].type, TMsgDlgType::mtError);
  EXPECT_TRUE(f.State.TransferError);
  // The refused list keeps its bytes; the one the device took carries the check byte it was sent with.
  EXPECT_EQ(f.State.AfListsCompact[1].CheckByte, 0);
  EXPECT_EQ(f.State.AfListsCompact[0].CheckByte, static_cast<quint8>(device.Writes()[0].block.back()));
  EXPECT_EQ(f.State.AfLists[0].CheckByte, 0);
  ExpectGivenBack(f);
}

TEST_F(RdsWriteTest, AFailedPsLeavesTheMarksAndSaysWhichEntry) {
  TForm1& f = Connected();
  TRdsEditorPage& rds = *f.pageRDSGen;
  for (int r = 1; r <= 4; ++r) {
    SetRow(rds.grPS, r, "PS" + QString::number(r), "2", true);
  }
  device.SetNakItem(itPsName, 2);
  ShowRdsPage(f, rds.pagePS);

  rds.btWrite->click();

  EXPECT_EQ(WriteCommands().mid(0, 3), (QList<QByteArray>{"[02020000]", "[02020101]", "[02020202]"}));
  EXPECT_EQ(WriteCommands().size(), 7);  // the third entry five times
  EXPECT_EQ(DialogTexts(), (QStringList{"Write current parameters?", "Errors in sending PS 3"}));
  for (int r = 1; r <= 4; ++r) {
    EXPECT_TRUE(rds.grPS->RowModified(r)) << r;
    EXPECT_EQ(rds.grPS->Cells(1, r), "PS" + QString::number(r));
  }
  ExpectGivenBack(f);
}

TEST_F(RdsWriteTest, WriteModifiedSendsOnlyTheMarkedRows) {
  TForm1& f = Connected();
  TRdsEditorPage& rds = *f.pageRDSGen;
  SetRow(rds.grPS, 2, "TWO", "9", true);
  SetRow(rds.grPS, 5, "", "0", true);  // emptied by the operator: sent as an empty entry
  SetRow(rds.grPS, 7, "SEVEN", "1");   // not marked: stays
  SetRow(rds.grRT, 24, "last", "1", true);

  ShowRdsPage(f, rds.pagePS);
  rds.btWriteModified->click();
  EXPECT_EQ(WriteCommands(), (QList<QByteArray>{"[02020101]", "[02020404]"}));
  EXPECT_EQ(device.Writes()[0].block.toHex().toUpper(), "54574F202020202009000000A4");
  EXPECT_EQ(device.Writes()[1].block.toHex().toUpper(), kEmptyPs);
  EXPECT_FALSE(rds.grPS->RowModified(2));
  EXPECT_FALSE(rds.grPS->RowModified(5));
  EXPECT_TRUE(rds.grRT->RowModified(24));

  // Nothing marked any more: nothing sent, nothing said but the question.
  device.ClearLog();
  dialogs_.clear();
  rds.btWriteModified->click();
  EXPECT_TRUE(device.Commands().isEmpty());
  EXPECT_EQ(DialogTexts(), QStringList{"Write current parameters?"});

  ShowRdsPage(f, rds.pageRadioText);
  rds.btWriteModified->click();
  EXPECT_EQ(WriteCommands(), QList<QByteArray>{WriteCommand(itRadioText, 23)});
  EXPECT_EQ(device.Writes()[0].block.left(5), QByteArray("last "));
  EXPECT_FALSE(rds.grRT->RowModified(24));
  ExpectGivenBack(f);
}

// The rows go as they were when the write was asked for; one the operator edits while the write
// runs, sent already or not yet, keeps its mark for the next "Write Modified".
TEST_F(RdsWriteTest, ARowEditedWhileTheWriteRunsKeepsItsMark) {
  TForm1& f = Connected();
  TRdsEditorPage& rds = *f.pageRDSGen;
  for (int r = 1; r <= 3; ++r) SetRow(rds.grPS, r, "PS" + QString::number(r), "2", true);
  QObject::connect(&device, &SimDevice::commandReceived, [&](const QByteArray& cmd) {
    if (cmd == "[02020101]")
      QTimer::singleShot(0, rds.grPS, [&] {
        rds.grPS->EnterCell(1, 1, "NEW 1");
        rds.grPS->EnterCell(1, 3, "NEW 3");
      });
  });
  ShowRdsPage(f, rds.pagePS);
  rds.btWriteModified->click();

  EXPECT_EQ(WriteCommands(), (QList<QByteArray>{"[02020000]", "[02020101]", "[02020202]"}));
  ASSERT_EQ(device.Writes().size(), 3);
  EXPECT_EQ(device.Writes()[2].block.left(8), QByteArray("PS3     "));
  EXPECT_EQ(rds.grPS->Cells(1, 3), "NEW 3");
  EXPECT_TRUE(rds.grPS->RowModified(1));
  EXPECT_FALSE(rds.grPS->RowModified(2));
  EXPECT_TRUE(rds.grPS->RowModified(3));
  ExpectGivenBack(f);
}

TEST_F(RdsWriteTest, WriteCurrentSendsTheChosenListAtItsOwnPlace) {
  TForm1& f = Connected();
  f.State.AfLists[0].AfCodes[0] = 1;
  TRdsEditorPage& rds = *f.pageRDSGen;
  ShowRdsPage(f, rds.pageAF);
  ASSERT_EQ(rds.btWriteModified->text(), "Write Current");
  rds.lbLists->setCurrentRow(4);  // an empty list after a filled one: no question
  rds.btWriteModified->click();
  EXPECT_EQ(WriteCommands(), QList<QByteArray>{"[02010407]"});
  EXPECT_EQ(device.Writes()[0].block.toHex().toUpper(), kEmptyAfList);
  EXPECT_EQ(DialogTexts(), QStringList{"Write current parameters?"});
  ExpectGivenBack(f);
}

TEST_F(RdsWriteTest, AbortInTheMiddleStopsWithoutAMessage) {
  TForm1& f = Connected();
  QObject::connect(&device, &SimDevice::commandReceived, [&](const QByteArray& cmd) {
    if (cmd == "[02020404]") QTimer::singleShot(0, f.pageRDSGen->btAbort, &QPushButton::click);
  });
  f.pageRDSGen->btProgramCoder->click();

  // The entry on its way when Abort was clicked is finished; the abort is granted before the next.
  const QList<QByteArray> commands = WriteCommands();
  ASSERT_EQ(commands.size(), 29);
  EXPECT_EQ(commands.last(), "[02020404]");
  EXPECT_TRUE(device.Writes().last().acked);
  EXPECT_EQ(DialogTexts(), (QStringList{"Transfer current dataset to RDS?", "Abort operation ?"}));
  EXPECT_TRUE(f.State.TransferError);
  EXPECT_FALSE(f.State.Communicator->AbortRq());
  ExpectGivenBack(f);
}

// A write that fails before its block could be sent names its item, also when the write before
// it was aborted.
TEST_F(RdsWriteTest, AnItemLostWithTheConnectionIsNamedAfterAnEarlierAbort) {
  TForm1& f = Connected();
  QObject::connect(&device, &SimDevice::commandReceived, [&](const QByteArray& cmd) {
    if (cmd == "[02020404]") QTimer::singleShot(0, f.pageRDSGen->btAbort, &QPushButton::click);
  });
  f.pageRDSGen->btProgramCoder->click();
  ASSERT_EQ(f.State.Communicator->LastError(), TCommunicator::kAborted);

  // The device hangs up while the next write's question is open.
  FillDataSet(f);
  dialogs_.clear();
  device.ClearLog();
  SetMessageDlgHook([&](const TMessageRequest& r) {
    dialogs_.append(r);
    if (r.text == kEmptyListsQuestion) {
      device.Wire().Disconnect();
      EXPECT_TRUE(testsupport::WaitUntil([&] { return !f.Vacomm1->Active(); }));
    }
    return mrYes;
  });
  f.pageRDSGen->btProgramCoder->click();
  EXPECT_TRUE(device.Commands().isEmpty());
  EXPECT_EQ(DialogTexts(), (QStringList{"Transfer current dataset to RDS?", kEmptyListsQuestion, k875Warning,
                                        "Errors in sending AF list 1"}));
  EXPECT_TRUE(f.State.TransferError);
  ExpectGivenBack(f);
}

TEST_F(RdsWriteTest, FlagsGoOnlyWithAPiOfOneToFourHexDigits) {
  TForm1& f = Connected();
  TRdsEditorPage& rds = *f.pageRDSGen;
  ShowRdsPage(f, rds.pageFlags);
  const struct {
    const char* pi;
    const char* refusal;
  } cases[] = {{"", "PI code is empty."},
               // Five digits cannot stand in the PI editor; a text set past its filter can.
               {"5G00", "PI code must be one to four hexadecimal digits."},
               {" ", "PI code must be one to four hexadecimal digits."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pi);
    dialogs_.clear();
    rds.edPI->setText(c.pi);
    rds.btWrite->click();
    EXPECT_TRUE(device.Commands().isEmpty());
    EXPECT_EQ(DialogTexts(), (QStringList{"Write current parameters?", c.refusal}));
    EXPECT_EQ(dialogs_.last().type, TMsgDlgType::mtError);
    EXPECT_FALSE(f.State.TransferError);
    ExpectGivenBack(f);
  }

  // Two digits are a PI: low byte first.
  dialogs_.clear();
  rds.edPI->setText("12");
  rds.btWrite->click();
  EXPECT_EQ(WriteCommands(), QList<QByteArray>{"[02040006]"});
  EXPECT_EQ(device.Writes()[0].block.toHex().toUpper(),
            "1200000000202020202020202020202020202020200000000000000000000000000000000013");
  EXPECT_EQ(DialogTexts(), QStringList{"Write current parameters?"});
}

TEST_F(RdsWriteTest, DurationsThatAreNoNumber) {
  TForm1& f = Connected();
  TRdsEditorPage& rds = *f.pageRDSGen;
  // A PS entry goes with duration 0.
  SetRow(rds.grPS, 1, "ABC", "x", true);
  ShowRdsPage(f, rds.pagePS);
  rds.btWriteModified->click();
  EXPECT_EQ(device.Writes()[0].block.toHex().toUpper(), "41424320202020200000000067");
  EXPECT_EQ(DialogTexts(), QStringList{"Write current parameters?"});

  // A RadioText cannot be built: the pass stops there and names it.
  device.ClearLog();
  dialogs_.clear();
  SetRow(rds.grRT, 1, "one", "1");
  SetRow(rds.grRT, 2, "two", "two");
  ShowRdsPage(f, rds.pageRadioText);
  rds.btWrite->click();
  EXPECT_EQ(WriteCommands(), QList<QByteArray>{"[02030001]"});
  EXPECT_EQ(DialogTexts(), (QStringList{"Write current parameters?", "Errors in sending radiotext 2"}));
  EXPECT_TRUE(f.State.TransferError);
  ExpectGivenBack(f);
}

TEST_F(RdsWriteTest, OverASerialPortTheWindowDoesNotTakeBlockModeForADisconnect) {
  device.SetItem(itInfo, 0, simdata::CoderOnly().Bytes());
  TForm1& f = StartConsole();
  ConnectSerialAndRead();
  ASSERT_TRUE(f.GotInfo());
  device.ClearLog();
  ShowRdsPage(f, f.pageRDSGen->pageFlags);
  f.pageRDSGen->btWrite->click();
  ASSERT_EQ(WriteCommands(), QList<QByteArray>{"[02040006]"});
  // What was read goes back as it came.
  EXPECT_EQ(device.Writes()[0].block, simdata::FlagsItem());
  EXPECT_TRUE(device.Writes()[0].acked);
  EXPECT_EQ(DialogTexts(), QStringList{"Write current parameters?"});
  EXPECT_TRUE(f.GotInfo());
  EXPECT_TRUE(f.Vacomm1->Active());
  ExpectGivenBack(f);
}

TEST_F(RdsWriteTest, ClosedPortSendsNothing) {
  TForm1& f = StartConsole();
  f.pageRDSGen->btProgramCoder->click();
  EXPECT_EQ(DialogTexts(), QStringList{"Communication port is closed"});
  f.RdsWrite(itPsName, 1);
  EXPECT_EQ(DialogTexts(), (QStringList{"Communication port is closed", "Communication port is closed"}));
  EXPECT_EQ(f.Vacomm1->MonitorEvents(), commevent::kRxFlag);
  EXPECT_TRUE(f.pageRDSGen->btProgramCoder->isEnabled());
}

TEST_F(RdsWriteTest, ReadAnswersShowOnTheRdsPageAndAListGoesBackUnchanged) {
  // List 6 as a device may hold it: 87.6 MHz, a code that is no frequency, 91.5 MHz.
  QByteArray list6(27, static_cast<char>(205));
  list6[0] = static_cast<char>(227);
  list6[1] = 1;
  list6[2] = static_cast<char>(250);
  list6[3] = 40;
  list6[26] = static_cast<char>(BlockChecksum(list6));
  device.SetItem(itAfList, 5, list6);
  TForm1& f = StartConsole();
  ConnectAndRead();
  ASSERT_TRUE(f.GotInfo());
  TRdsEditorPage& rds = *f.pageRDSGen;

  // The flags answer on the flags page and the system page's RDS box.
  EXPECT_EQ(rds.cbPTY->currentIndex(), 10);
  EXPECT_EQ(rds.cbPTY->currentText(), "10: Pop");
  EXPECT_EQ(rds.edPI->text(), "5001");
  EXPECT_TRUE(rds.cbTP->isChecked() && rds.cbMusicspeech->isChecked() && rds.cbRtEnabled->isChecked());
  EXPECT_TRUE(rds.cbStereo->isChecked() && rds.cbRdsMute->isChecked());
  EXPECT_FALSE(rds.cbTA->isChecked() || rds.cbCompressed->isChecked() || rds.cbArtificialHead->isChecked());
  EXPECT_TRUE(f.pgAudioProcessor->Setup->cbRdsEnabled->isChecked());

  // A list in the grid: frequencies as their codes' texts, nothing for what is no frequency.
  rds.lbListsItemClick(3);
  EXPECT_EQ(rds.grAFS->Cells(1, 1), "88.4");
  EXPECT_EQ(rds.grAFS->Cells(1, 3), "89.2");
  EXPECT_EQ(rds.grAFS->Cells(1, 4), "");
  rds.lbLists->setCurrentRow(5);
  rds.lbListsItemClick(5);
  EXPECT_EQ(rds.grAFS->Cells(1, 1), "87.6");
  EXPECT_EQ(rds.grAFS->Cells(1, 2), "");
  EXPECT_EQ(rds.grAFS->Cells(1, 3), "91.5");

  // Written back as it came.
  device.ClearLog();
  dialogs_.clear();
  ShowRdsPage(f, rds.pageAF);
  rds.btWriteModified->click();
  EXPECT_EQ(WriteCommands(), QList<QByteArray>{"[02010506]"});
  EXPECT_EQ(device.Writes()[0].block.toHex(), list6.toHex());
  // The device's first list is empty, so the validation asks about it even here.
  EXPECT_EQ(DialogTexts(), (QStringList{"Write current parameters?", kEmptyListsQuestion}));
}

}  // namespace
