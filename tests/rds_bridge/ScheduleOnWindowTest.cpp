// The weekly schedule and the instant PS window on the running main window: the status change
// holding RDS back and letting it through (and, in the customer mode, switching the watched
// file), also inside a now-playing pass's waits, the Tools menu's "Scheduler" and "Instant PS",
// and the schedule editor's controls.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "device_comm/IPSerComm.h"
#include "rds_bridge/core/u_relay.h"
#include "rds_bridge/window/controls/PathLabel.h"
#include "rds_bridge/window/controls/StatusLamp.h"
#include "rds_bridge/window/u_instmessage.h"
#include "rds_bridge/window/ufrmSchedule.h"
#include "tests/common/TestSupport.h"
#include "tests/rds_bridge/BridgeWindowFixture.h"
#include "widgets/RadioGroup.h"

using testsupport::ReadFile;
using testsupport::Spin;
using testsupport::WaitUntil;
using testsupport::WriteFile;

namespace {

// Monday 5 January 2026.
QDateTime Monday(int h, int m, int s = 0) {
  return QDateTime(QDate(2026, 1, 5), QTime(h, m, s));
}

class ScheduleOnWindow : public BridgeWindowFixture {
 protected:
  void SetUp() override {
    BridgeWindowFixture::SetUp();
    SetClock(Monday(9, 0));
    // Monday: on from 08:00, off from 20:00.
    ASSERT_TRUE(WriteFile(dir_.filePath("schedule.ini"),
                          "[Day_1]\r\nCount=2\r\nStartTime_0=08:00:00\r\nStatus_0=1\r\n"
                          "StartTime_1=20:00:00\r\nStatus_1=0\r\n"));
  }
  void Start(const QByteArray& general) {
    ASSERT_NO_FATAL_FAILURE(WriteEncoderSettings("UseScheduler=1\r\n" + general));
    ASSERT_NO_FATAL_FAILURE(ShowWindowTickedByHand());
    ASSERT_TRUE(WaitConnected());
  }
  // The schedule's status at `when`, as the main timer asks for it.
  bool CheckAt(const QDateTime& when) {
    now_ = when;
    return form_->Scheduler->CheckState();
  }
  quint32 CaptionColour() const { return form_->lbRt->property("CaptionColor").toUInt(); }
};

// Where, inside a now-playing pass, the schedule turns off.
enum class PassWait : int { TaPair, AfterUecp, Handshake, UnansweredTry, DataPhase };

struct OffEdge {
  const char* name;
  PassWait wait;
  QByteArray settings;  // the encoder's link, UECP
  QByteArray command;   // the item's command text
  QByteArray before;    // all the encoder receives before the stop frames
  QByteArray after;     // and after them
};

void PrintTo(const OffEdge& c, std::ostream* os) {
  *os << c.name;
}

const QByteArray kItemText = QByteArray("Anna Blue - Summer Rain").leftJustified(64, ' ');

// The RadioText job's frame and data: the text, the tags (toggle 1: artist at 0, 9 long; title
// at 12, 11 long) and their XOR, as hex pairs.
QByteArray ItemJob() {
  QByteArray data = kItemText + QByteArray("\x8A\x09\x10\x80\x18", 5);
  quint8 x = 0;
  for (char c : data) x ^= static_cast<quint8>(c);
  return "[02050106]" + (data + char(x)).toHex().toUpper();
}

std::vector<OffEdge> OffEdges() {
  const QByteArray uecp = "[UECP_relay]\r\nPage_Visible=1\r\nUse_UECP_protocol=1\r\n";
  // The idle text goes out at the first one-second step, while nothing is on air.
  const QByteArray idle = UecpRadioTextFrame(QString(64, ' '));
  // The encoder answers job frames only when the test does.
  const QByteArray twoWay = "[Connection]\r\nUnidirectional_Link=0\r\nComm_Waits_Answer=1\r\n";
  return {
      {"InsideTheTaPair", PassWait::TaPair, {}, "TA ON", "[02074001]", {}},
      {"InsideTheWaitAfterTheUecpRadioText",
       PassWait::AfterUecp,
       uecp,
       {},
       idle + UecpRadioTextFrame(QString::fromLatin1(kItemText)),
       idle},
      {"InsideTheHandshake", PassWait::Handshake, twoWay, {}, "[02050106]", {}},
      {"InsideAHandshakeTryLeftUnanswered", PassWait::UnansweredTry, twoWay, {}, "[02050106]", {}},
      {"InsideTheDataPhase", PassWait::DataPhase, {}, {}, ItemJob(), {}},
  };
}

// A pass begun while the schedule is on; the schedule turns off inside one of its waits.
class ScheduleOffInsideAPass : public ScheduleOnWindow, public ::testing::WithParamInterface<OffEdge> {
 protected:
  bool InTheWait() {
    const QByteArray wire = encoder_.Wire().Received();
    switch (GetParam().wait) {
      case PassWait::TaPair:
        return wire.contains("[02074001]");
      case PassWait::AfterUecp:
        return wire.contains(UecpRadioTextFrame(QString::fromLatin1(kItemText)));
      case PassWait::Handshake:
      case PassWait::UnansweredTry:
        return wire.contains("[02050106]");
      case PassWait::DataPhase:
        // The label shows the text once the handshake is over, just before the first data byte.
        return form_->lbRt->text() == QString::fromLatin1(kItemText);
    }
    return false;
  }
};

// Monday's schedule turns off at 20:00:00 and on again at 20:05:00; a TA title is written around
// the off edge. The bridge's waits run on a tick count the test moves, so a pass can begin inside
// any of them however slow the machine is.
class TaTitleAtAnOffEdge : public ScheduleOnWindow {
 protected:
  void SetUp() override {
    ScheduleOnWindow::SetUp();
    ASSERT_TRUE(WriteFile(dir_.filePath("schedule.ini"),
                          "[Day_1]\r\nCount=3\r\nStartTime_0=08:00:00\r\nStatus_0=1\r\n"
                          "StartTime_1=20:00:00\r\nStatus_1=0\r\nStartTime_2=20:05:00\r\nStatus_2=1\r\n"));
    now_ = Monday(19, 59, 59);
    ASSERT_NO_FATAL_FAILURE(StartOnFeed(2,
                                        "UseScheduler=1\r\nEnableTA=1\r\nTaTrigger=TRAFFIC\r\nSaveLog=1\r\n",
                                        "[DynPSN]\r\nSendRtToPSN=1\r\n"));
    Ticks(1);
    ASSERT_TRUE(form_->SchedulerGate);
  }
  // The automation puts an item on air; its pass begins at once.
  void OnAir(const QByteArray& line) {
    WriteFeed(line);
    form_->fchangetimerTimer();
  }
  void At(int h, int m) {
    now_ = Monday(h, m);
    Ticks(1);
  }
  // All the bridge has written, once a marker written after it has arrived.
  std::string Wire() {
    form_->Vacomm1->WriteText("|");
    EXPECT_TRUE(WaitUntil([this] { return encoder_.Wire().Received().endsWith("|"); }));
    return encoder_.Wire().Received().toStdString();
  }
  // The day log's lines stamped `from` or later and before `to`, each ended by CR LF.
  std::string DayLog(const QByteArray& from, const QByteArray& to) const {
    std::string lines;
    for (const QByteArray& line : ReadFile(dir_.filePath("log_05-01-2026.txt")).split('\n'))
      if (!line.isEmpty() && line.left(8) >= from && line.left(8) < to) lines += (line + '\n').toStdString();
    return lines;
  }

  testsupport::HandTicks ticks_{0, 100};
};

const QByteArray kTaTitle = "Traffic;Radio Uno\r\n";
// TA off twice, the PS stop and the RT+ stop.
const std::string kOffEdgeFrames = "[02070005][02070005][02080208][02050205]";

// When the TA title's pass begins.
enum class TaPassBegins : int { JustBeforeTheEdge, InTheFirstTaOffWait, InTheSecondTaOffWait };

struct TaRace {
  const char* name;
  TaPassBegins begins;
  std::string wireBefore;    // what the encoder hears of the pass before the edge
  std::string dayLogBefore;  // and what the day log says of it
};

void PrintTo(const TaRace& c, std::ostream* os) {
  *os << c.name;
}

class TaTitleRacingAnOffEdge : public TaTitleAtAnOffEdge, public ::testing::WithParamInterface<TaRace> {};

// The schedule editor shown on the running window; its questions answered by the test.
class ScheduleEditor : public ScheduleOnWindow {
 protected:
  void Open(const QByteArray& general = {}) {
    ASSERT_NO_FATAL_FAILURE(Start(general));
    editor_ = form_->frmSchedule;
    editor_->Confirm = [this](const QString& t) {
      asked_.append(t);
      return answer_;
    };
    editor_->Inform = [this](const QString& t) { told_.append(t); };
    editor_->show();
  }
  void Pick(int day) { QTest::mouseClick(editor_->grDays->Button(day), Qt::LeftButton); }
  void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  void ClickRow(int row) {
    QTreeWidget* list = editor_->lvSchedule;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(row)).center());
  }
  void Enter(const QTime& start, bool on) {
    editor_->tpStartTime->setTime(start);
    editor_->cbEnabled->setChecked(on);
  }
  QStringList Rows() const {
    QStringList rows;
    for (int i = 0; i < editor_->lvSchedule->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* r = editor_->lvSchedule->topLevelItem(i);
      rows.append(r->text(0) + " " + r->text(1) + " " + r->text(2));
    }
    return rows;
  }
  int SelectedRow() const {
    const QList<QTreeWidgetItem*> s = editor_->lvSchedule->selectedItems();
    return s.isEmpty() ? -1 : editor_->lvSchedule->indexOfTopLevelItem(s.first());
  }
  int Count(int day) const { return form_->Scheduler->Day(day).Count(); }

  TfrmSchedule* editor_ = nullptr;
  QStringList asked_, told_;
  bool answer_ = true;
};

}  // namespace

TEST_F(ScheduleOnWindow, OffHoldsRdsBackAndOnLetsItThrough) {
  Start("EnableRT=1\r\nEnableTA=1\r\n");
  EXPECT_TRUE(CheckAt(Monday(9, 0)));
  EXPECT_EQ(form_->ldScheduler->Color(), lampcolor::kGreen);
  EXPECT_EQ(form_->ldRTplus->Color(), lampcolor::kBlue);
  EXPECT_EQ(CaptionColour(), lampcolor::kBlue);
  Spin(100);
  EXPECT_TRUE(encoder_.Frames().isEmpty());

  form_->LastArtist = "Anna Blue";
  form_->LastTitle = "Summer Rain";
  form_->LastCommands = "TA ON";
  EXPECT_FALSE(CheckAt(Monday(20, 0)));
  // TA off twice, the PS stop and the RT+ stop.
  ASSERT_TRUE(WaitUntil([this] { return encoder_.Frames().size() >= 4; }));
  EXPECT_EQ(encoder_.Payloads(), (QList<QByteArray>{"020700", "020700", "020802", "020502"}));
  EXPECT_EQ(form_->ldScheduler->Color(), lampcolor::kRed);
  EXPECT_EQ(form_->ldRTplus->Color(), lampcolor::kOff);
  EXPECT_EQ(CaptionColour(), lampcolor::kGrey);
  EXPECT_EQ(form_->lbPS->property("CaptionColor").toUInt(), lampcolor::kGrey);
  EXPECT_TRUE(form_->LastArtist.isEmpty());
  EXPECT_TRUE(form_->LastTitle.isEmpty());
  EXPECT_TRUE(form_->LastCommands.isEmpty());

  // Unchanged status: nothing more. On again: colours back, nothing sent.
  encoder_.ClearLog();
  EXPECT_FALSE(CheckAt(Monday(21, 0)));
  EXPECT_TRUE(CheckAt(QDateTime(QDate(2026, 1, 12), QTime(8, 0))));
  Spin(100);
  EXPECT_TRUE(encoder_.Frames().isEmpty());
  EXPECT_EQ(form_->ldScheduler->Color(), lampcolor::kGreen);
  EXPECT_EQ(form_->ldRTplus->Color(), lampcolor::kBlue);
  EXPECT_EQ(CaptionColour(), lampcolor::kBlue);
}

TEST_F(ScheduleOnWindow, CustomerModeOnlySwitchesTheWatchedFile) {
  Start(
      "Custom=velmorastendiqua\r\nFileType=2\r\nFilePath=/srv/main/\r\nFileName=now.txt\r\n"
      "AltFileName=/srv/alt/other.txt\r\n");
  EXPECT_TRUE(CheckAt(Monday(9, 0)));
  EXPECT_EQ(form_->Settings.FilePath, "/srv/main/");
  EXPECT_EQ(form_->Settings.FileName, "now.txt");
  EXPECT_FALSE(CheckAt(Monday(20, 0)));
  EXPECT_EQ(form_->Settings.FilePath, "/srv/alt/");
  EXPECT_EQ(form_->Settings.FileName, "other.txt");
  EXPECT_EQ(form_->ldScheduler->Color(), lampcolor::kRed);
  EXPECT_EQ(CaptionColour(), lampcolor::kBlue);
  Spin(100);
  EXPECT_TRUE(encoder_.Frames().isEmpty());
  EXPECT_TRUE(CheckAt(Monday(8, 30)));
  EXPECT_EQ(form_->Settings.FilePath + form_->Settings.FileName, "/srv/main/now.txt");
}

INSTANTIATE_TEST_SUITE_P(Waits, ScheduleOffInsideAPass, ::testing::ValuesIn(OffEdges()),
                         [](const auto& info) { return std::string(info.param.name); });

// The stop frames are the last the encoder hears of the pass, and the day log shows no RadioText
// after its stop.
TEST_P(ScheduleOffInsideAPass, StopFramesEndThePass) {
  SetClock(Monday(19, 59));
  ASSERT_NO_FATAL_FAILURE(Start("FileType=4\r\nFilePath=" + dir_.path().toUtf8() +
                                "/\r\nFileName=np.xml\r\nEnableRT=1\r\nEnableTA=1\r\nSaveLog=1\r\n"
                                "[DynPSN]\r\nSendRtToPSN=1\r\nSyncStart=1\r\n" +
                                GetParam().settings));
  Ticks(1);
  ASSERT_TRUE(form_->SchedulerGate);

  bool edge = false;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (edge || !InTheWait()) return;
    edge = true;
    now_ = Monday(20, 0);
    Ticks(1);
    // The answer to the job frame comes only now, so the edge is inside the handshake's wait.
    if (GetParam().wait == PassWait::Handshake) encoder_.Wire().Send(SimEncoder::AnswerFrame("020501"));
  });
  watch.start();
  WriteFeed("<item><Title>Summer Rain</Title><Artist>Anna Blue</Artist><CommandText>" + GetParam().command +
            "</CommandText></item>");

  const QByteArray stops = "[02070005][02070005][02080208][02050205]";
  ASSERT_TRUE(WaitUntil([&] { return edge && encoder_.Wire().Received().contains(stops); }));
  EXPECT_FALSE(form_->SchedulerGate);
  // Whatever the pass still wrote has arrived once this has.
  form_->Vacomm1->WriteText("|");
  ASSERT_TRUE(WaitUntil([this] { return encoder_.Wire().Received().endsWith("|"); }));
  const QByteArray wire = encoder_.Wire().Received();
  const qsizetype at = wire.indexOf(stops);
  EXPECT_EQ(wire.left(at), GetParam().before);
  EXPECT_EQ(wire.mid(at), stops + GetParam().after + "|");

  const QByteArray dayLog = ReadFile(dir_.filePath("log_05-01-2026.txt"));
  const qsizetype stop = dayLog.indexOf(" RT+ STOP");
  ASSERT_GE(stop, 0) << dayLog.constData();
  EXPECT_EQ(dayLog.indexOf(" RT+:", stop), -1) << dayLog.constData();
  EXPECT_FALSE(dayLog.contains("Timeout")) << dayLog.constData();

  EXPECT_FALSE(form_->RtActive);
  EXPECT_FALSE(form_->TaOn);
  EXPECT_EQ(form_->ldTA->Color(), lampcolor::kOff);
  // The first pass after the schedule turns on again sends the item.
  EXPECT_TRUE(form_->LastArtist.isEmpty());
  EXPECT_TRUE(form_->LastTitle.isEmpty());
}

TEST_F(ScheduleOnWindow, SchedulerMenuOpensTheWindowModallyAndSavesOnClose) {
  Start("");
  EXPECT_EQ(form_->frmSchedule->scheduler, form_->Scheduler.get());
  QFile::remove(dir_.filePath("schedule.ini"));
  bool wasModal = false;
  QTimer::singleShot(50, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    wasModal = modal && modal->objectName() == "frmSchedule" && modal->windowTitle() == "Scheduler";
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->accept();
  });
  form_->findChild<QAction*>("mnScheduler")->trigger();
  EXPECT_TRUE(wasModal);
  // The live schedule went to schedule.ini with the settings.
  EXPECT_TRUE(
      ReadFile(dir_.filePath("schedule.ini")).contains("[Day_1]\r\ncount=2\r\nStartTime_0=08:00:00\r\n"));
  EXPECT_TRUE(ReadFile(dir_.filePath("tressik.ini")).contains("UseScheduler=1\r\n"));
}

TEST_F(ScheduleOnWindow, InstantPsMenuShowsItsWindowAndTheCloseSavesIt) {
  Start("");
  Tfrm_instamessage* w = form_->findChild<Tfrm_instamessage*>("frm_instamessage");
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->isVisible());
  form_->findChild<QAction*>("InstantPS1")->trigger();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  form_->close();
  EXPECT_TRUE(ReadFile(dir_.filePath("instPSN.ini"))
                  .contains("instPSN_String23=\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\r\n"));
}

TEST_F(ScheduleEditor, AddingSortsTheDayAndEachDayKeepsItsSelectedRow) {
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(editor_->windowTitle(), "Scheduler");
  EXPECT_EQ(editor_->grDays->ItemIndex(), 0);
  EXPECT_FALSE(editor_->pnlAltDir->isVisibleTo(editor_));
  EXPECT_EQ(editor_->lvSchedule->headerItem()->text(2), "Status");

  Pick(2);
  Enter(QTime(8, 0), true);
  Click(editor_->btAdd);
  Enter(QTime(6, 0, 30), false);
  Click(editor_->btAdd);
  EXPECT_EQ(Rows(), (QStringList{"06:00:30 08:00:00 OFF", "08:00:00 23:59:59 ON"}));
  EXPECT_EQ(SelectedRow(), 1);
  EXPECT_TRUE(asked_.isEmpty());
  EXPECT_TRUE(form_->Scheduler->StatusAt(2, QTime(7, 0).msecsSinceStartOfDay()) == false);
  EXPECT_TRUE(form_->Scheduler->StatusAt(2, QTime(8, 0).msecsSinceStartOfDay()));

  Pick(1);
  EXPECT_EQ(Rows(), (QStringList{"08:00:00 20:00:00 ON", "20:00:00 23:59:59 OFF"}));
  ClickRow(0);
  EXPECT_EQ(editor_->tpStartTime->time(), QTime(8, 0));
  EXPECT_TRUE(editor_->cbEnabled->isChecked());
  Pick(2);
  EXPECT_EQ(SelectedRow(), 1);
  Pick(1);
  EXPECT_EQ(SelectedRow(), 0);
}

TEST_F(ScheduleEditor, UpdateMovesTheSelectionWithTheEventAndRemoveAsksFirst) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Click(editor_->btRemove);  // Sunday is empty: nothing, and no question
  EXPECT_TRUE(asked_.isEmpty());

  Pick(1);
  ClickRow(0);
  Enter(QTime(21, 15, 5), true);
  answer_ = false;
  Click(editor_->btUpdate);
  EXPECT_EQ(Rows(), (QStringList{"08:00:00 20:00:00 ON", "20:00:00 23:59:59 OFF"}));
  answer_ = true;
  Click(editor_->btUpdate);
  EXPECT_EQ(Rows(), (QStringList{"20:00:00 21:15:05 OFF", "21:15:05 23:59:59 ON"}));
  EXPECT_EQ(SelectedRow(), 1) << "the selection follows the updated event";
  EXPECT_EQ(asked_, QStringList(2, "Update current event?"));

  asked_.clear();
  answer_ = false;
  Click(editor_->btRemove);
  EXPECT_EQ(Count(1), 2);
  answer_ = true;
  Click(editor_->btRemove);
  EXPECT_EQ(Rows(), QStringList{"20:00:00 23:59:59 OFF"});
  EXPECT_EQ(asked_, QStringList(2, "Remove current event?"));
}

TEST_F(ScheduleEditor, SameForAllDaysClearAndClearAll) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Pick(1);
  Click(editor_->btCopyOnOther);
  for (int day = 0; day < TScheduler::kDays; ++day) {
    ASSERT_EQ(Count(day), 2) << day;
    EXPECT_EQ(form_->Scheduler->Day(day)[1]->StartTime(), QTime(20, 0).msecsSinceStartOfDay());
  }
  Click(editor_->btClearCurrent);
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_EQ(Count(1), 0);
  EXPECT_EQ(Count(2), 2);
  answer_ = false;
  Click(editor_->btClearAll);
  EXPECT_EQ(Count(2), 2);
  answer_ = true;
  Click(editor_->btClearAll);
  for (int day = 0; day < TScheduler::kDays; ++day) EXPECT_EQ(Count(day), 0) << day;
  EXPECT_EQ(asked_,
            (QStringList{"Copy current day events on all other days?", "Clear all events for current day?",
                         "Clear all events for all days?", "Clear all events for all days?"}));
}

// A click while the scheduler is busy returns at once; its edit follows once the scheduler is
// free. A second Remove of the same event finds it gone and removes nothing else.
TEST_F(ScheduleEditor, ClicksWhileTheSchedulerIsBusyNeverWait) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Pick(1);
  ClickRow(1);
  {
    const TScheduler::BusyScope busy(*form_->Scheduler);
    Enter(QTime(12, 0), true);
    Click(editor_->btAdd);
    Click(editor_->btRemove);
    Click(editor_->btRemove);
    Spin(50);
    EXPECT_EQ(Count(1), 2);
  }
  const QStringList expected{"08:00:00 12:00:00 ON", "12:00:00 23:59:59 ON"};
  ASSERT_TRUE(WaitUntil([&] { return Rows() == expected; })) << qPrintable(Rows().join(" | "));
  Spin(100);
  EXPECT_EQ(Rows(), expected);
}

// Edits in the editor opened from the menu change the live schedule at once: the main timer's
// next check turns RDS off at the encoder, and closing the window saves schedule.ini.
TEST_F(ScheduleEditor, EditsReachTheSchedulerTheEncoderAndScheduleIni) {
  ASSERT_NO_FATAL_FAILURE(Start("EnableRT=1\r\n"));
  EXPECT_TRUE(CheckAt(Monday(9, 0)));
  editor_ = form_->frmSchedule;
  editor_->Confirm = [](const QString&) { return true; };
  QTimer::singleShot(0, form_.get(), [this] {
    EXPECT_EQ(QApplication::activeModalWidget(), editor_);
    Pick(1);
    ClickRow(0);
    editor_->cbEnabled->setChecked(false);
    Click(editor_->btUpdate);
    Ticks(1);
    EXPECT_FALSE(form_->Scheduler->CurrentStatus());
    EXPECT_TRUE(WaitUntil([this] { return encoder_.Frames().size() >= 4; }));
    Click(editor_->Button1);
  });
  form_->mnScheduler->trigger();
  EXPECT_EQ(encoder_.Payloads(), (QList<QByteArray>{"020700", "020700", "020802", "020502"}));
  EXPECT_EQ(form_->ldScheduler->Color(), lampcolor::kRed);
  EXPECT_TRUE(ReadFile(dir_.filePath("schedule.ini"))
                  .contains("[Day_1]\r\nCount=2\r\nStartTime_0=08:00:00\r\nStatus_0=0\r\n"));
}

TEST_F(ScheduleEditor, AlternativeFileIsChosenInTheCustomerModeUnlessTheSettingsCannotHoldIt) {
  ASSERT_NO_FATAL_FAILURE(Open("Custom=Velmorastendiqua\r\nAltFileName=/srv/alt/other.txt\r\n"));
  EXPECT_TRUE(editor_->pnlAltDir->isVisibleTo(editor_));
  EXPECT_EQ(editor_->edAltFile->FullText(), "/srv/alt/other.txt");

  editor_->OpenDialog1 = [] { return QString::fromUtf8("/srv/alt/caf\xE2\x86\x92.txt"); };
  Click(editor_->Button2);
  ASSERT_EQ(told_.size(), 1);
  EXPECT_EQ(form_->Settings.AltFileName, "/srv/alt/other.txt");
  EXPECT_EQ(editor_->edAltFile->FullText(), "/srv/alt/other.txt");

  editor_->OpenDialog1 = [] { return QString::fromUtf8("/srv/alt/caf\xC3\xA9.txt"); };
  Click(editor_->Button2);
  EXPECT_EQ(told_.size(), 1);
  EXPECT_EQ(form_->Settings.AltFileName, QString::fromUtf8("/srv/alt/caf\xC3\xA9.txt"));
  EXPECT_EQ(editor_->edAltFile->FullText(), form_->Settings.AltFileName);
  EXPECT_TRUE(ReadFile(Ini()).contains("AltFileName=/srv/alt/caf\xE9.txt\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Passes, TaTitleRacingAnOffEdge,
    ::testing::Values(TaRace{"BegunJustBeforeTheEdge", TaPassBegins::JustBeforeTheEdge, "[02074001]",
                             "19:59:59: 05/01/26 19:59:59 CMDS:;TA ON\r\n"
                             "19:59:59: 05/01/26 19:59:59 TA ON\r\n"},
                      TaRace{"BegunInTheFirstTaOffWait", TaPassBegins::InTheFirstTaOffWait, {}, {}},
                      TaRace{"BegunInTheSecondTaOffWait", TaPassBegins::InTheSecondTaOffWait, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// From the off edge to the on edge the encoder hears the edge's frames and nothing else: no TA on,
// RadioText, RT+ or PS, whenever the pass began; TA off is the last TA frame. At the on edge the
// title on air decides again.
TEST_P(TaTitleRacingAnOffEdge, TaStaysOffAndNothingGoesOutUntilTheOnEdge) {
  const auto taOffFrames = [this] { return encoder_.Wire().Received().count("[02070005]"); };
  int step = 0;
  QElapsedTimer bound;
  bound.start();
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    // A frame that never comes is a fault: the waits are let go, so the test fails, not stalls.
    if (bound.elapsed() > testsupport::kEventBoundMs) ticks_.Hold(false);
    switch (GetParam().begins) {
      case TaPassBegins::JustBeforeTheEdge:
        // The pass's first TA on frame has gone: its wait holds it while the edge comes.
        if (step == 0 && encoder_.Wire().Received().contains("[02074001]")) {
          step = 1;
          At(20, 0);
          ticks_.Hold(false);
        }
        break;
      case TaPassBegins::InTheFirstTaOffWait:
        if (step == 0 && taOffFrames() == 1) {
          step = 1;
          OnAir(kTaTitle);
          ticks_.Hold(false);
        }
        break;
      case TaPassBegins::InTheSecondTaOffWait:
        if (step == 0 && taOffFrames() == 1) {
          step = 1;
          ticks_.Move(500);  // the first wait is over, the second holds
        } else if (step == 1 && taOffFrames() == 2) {
          step = 2;
          OnAir(kTaTitle);
          ticks_.Hold(false);
        }
        break;
    }
  });
  watch.start();
  ticks_.Hold(true);
  if (GetParam().begins == TaPassBegins::JustBeforeTheEdge)
    OnAir(kTaTitle);
  else
    At(20, 0);
  watch.stop();
  ASSERT_EQ(step, GetParam().begins == TaPassBegins::InTheSecondTaOffWait ? 2 : 1);

  // The off period: seconds of the main timer and looks at the file.
  now_ = Monday(20, 2);
  Seconds(3);
  form_->fchangetimerTimer();
  EXPECT_FALSE(form_->TaOn);
  EXPECT_EQ(form_->ldTA->Color(), lampcolor::kOff);
  At(20, 5);
  ASSERT_TRUE(form_->SchedulerGate);
  EXPECT_EQ(Wire(), GetParam().wireBefore + kOffEdgeFrames + "|");
  EXPECT_EQ(DayLog("00:00:00", "20:05:00"),
            GetParam().dayLogBefore + "20:00:00: 05/01/26 20:00:00 RT+ STOP\r\n");

  // On again, the TA title the automation writes next switches TA on and goes out as RadioText.
  encoder_.ClearLog();
  encoder_.Wire().ClearReceived();
  OnAir(kTaTitle);
  EXPECT_EQ(Wire().substr(0, 30), "[02074001][02074001][02050106]");
  EXPECT_TRUE(form_->TaOn);
}

// An off edge that nothing races sends what it always did, byte for byte: TA off twice, half a
// second apart on the waits' count, then the PS stop and the RT+ stop; the item on air stops.
TEST_F(TaTitleAtAnOffEdge, AnEdgeNothingRacesSendsItsFramesAsAlways) {
  OnAir("Summer Rain;Anna Blue\r\n");
  ASSERT_TRUE(form_->RtActive);
  ASSERT_NE(Wire().find("[02050106]"), std::string::npos);
  encoder_.Wire().ClearReceived();
  QList<quint32> arrivals;
  const QObject listening;
  QObject::connect(&encoder_, &SimEncoder::frameReceived, &listening, [&] { arrivals.append(ticks_.Now()); });
  const quint32 edge = ticks_.Now();
  At(20, 0);
  EXPECT_EQ(Wire(), kOffEdgeFrames + "|");
  ASSERT_EQ(arrivals.size(), 4);
  EXPECT_GE(arrivals[1] - edge, 500u);
  EXPECT_GE(arrivals[2] - edge, 1000u);
  EXPECT_FALSE(form_->RtActive);
  EXPECT_EQ(DayLog("20:00:00", "24"), "20:00:00: 05/01/26 20:00:00 RT+ STOP\r\n");
}
