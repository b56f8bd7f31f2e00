// The bridge's main window, offscreen, with its settings in a temporary folder and the simulated
// encoder on TCP: start-up, lamps and pages, the log, the debug page's TA buttons, and the close.
#include <gtest/gtest.h>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTextBlock>
#include <QTimer>

#include "device_comm/IPSerComm.h"
#include "rds_bridge/core/u_relay.h"
#include "rds_bridge/window/controls/PathLabel.h"
#include "rds_bridge/window/controls/StatusLamp.h"
#include "rds_bridge/window/u_instmessage.h"
#include "tests/common/TestSupport.h"
#include "tests/rds_bridge/BridgeWindowFixture.h"

using testsupport::ReadFile;
using testsupport::Spin;
using testsupport::WaitUntil;
using testsupport::WriteFile;

namespace {

// Runs the real main window offscreen through the shared fixture and adds helpers that find its
// children by name and read its log memo.
class MainWindow : public BridgeWindowFixture {
 protected:
  void Start() {
    ASSERT_NO_FATAL_FAILURE(ShowWindow());
    // The main timer starting marks the end of the window's start-up, so each test begins after
    // activation.
    ASSERT_TRUE(WaitUntil([this] { return form_->Thdtimer->isActive(); }));
  }
  template <typename T>
  T* Find(const char* name) {
    // Looks children up by object name, so a renamed control gives nullptr and the test fails
    // there.
    return form_->findChild<T*>(name);
  }
  QStringList MemoLines() const {
    QStringList lines;
    // Walks the memo's text blocks, one per log line, so embedded control characters cannot hide a
    // split.
    for (QTextBlock b = form_->Memo2->document()->begin(); b.isValid(); b = b.next()) lines << b.text();
    return lines;
  }
};

// With no settings file, every lamp starts off and the debug page (tab 2) is hidden. The file menu
// lists the seven layouts with their file types in the "Tag" property.
TEST_F(MainWindow, FreshStartShowsItsPagesLampsAndMenusAndWritesBackOnlyTheRequiredKeys) {
  Start();
  EXPECT_EQ(form_->windowTitle(), "Tressik V:");
  ASSERT_NE(Find<QTabWidget>("AdvOfficePager1"), nullptr);
  EXPECT_EQ(form_->AdvOfficePager1->currentWidget(), form_->pgArtistTitle);
  EXPECT_EQ(form_->AdvOfficePager1->tabText(1), "Monitor");
  EXPECT_FALSE(form_->AdvOfficePager1->isTabVisible(2));
  EXPECT_EQ(Find<TPathLabel>("lbFileName")->FullText(), "FileName: ");
  EXPECT_EQ(Find<QLabel>("lbRt")->text(), "No dynamic Radiotext now");
  EXPECT_EQ(Find<QLabel>("lbPS")->text(), "No Dynamic PSN now");
  for (auto [name, caption] :
       {std::pair{"ldTA", "TA"}, {"ldCT", "CT"}, {"ldRTplus", "RT+"}, {"ldScheduler", "SCHED"}}) {
    TStatusLamp* lamp = Find<TStatusLamp>(name);
    ASSERT_NE(lamp, nullptr) << name;
    EXPECT_EQ(lamp->Caption(), caption);
    EXPECT_EQ(lamp->Color(), lampcolor::kOff);
  }
  EXPECT_FALSE(Find<QLabel>("lbPSAutoSend")->isVisible());
  // Each action name paired with the FileType it selects. For example, XmlNext is 6 and
  // RawTextFile1 is 2, the numbers the settings file stores.
  const std::pair<const char*, int> layouts[] = {
      {"SetXML1", 0},   {"XMLXautomationXL1", 4}, {"SetTXT1", 1},     {"XMLBitOnLive1", 3},
      {"_XMLDjPro", 5}, {"XmlNext", 6},           {"RawTextFile1", 2}};
  const QList<QAction*> fileMenu = form_->mnuFile->actions();
  ASSERT_EQ(fileMenu.size(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(fileMenu[i]->objectName(), layouts[i].first);
    EXPECT_EQ(fileMenu[i]->property("Tag").toInt(), layouts[i].second);
  }
  for (const char* name :
       {"Configuration1", "mnScheduler", "InstantPS1", "Show1", "Sendtitlenow1", "Exit1", "Clear1"})
    EXPECT_NE(Find<QAction>(name), nullptr) << name;
  // The whole file is compared, so any other key written back by a fresh start fails the test.
  EXPECT_EQ(ReadFile(Ini()),
            "[UECP_relay]\r\nPage_Visible=0\r\n[Debug]\r\nActive=0\r\n[OldXauto]\r\nCompatible=0\r\n"
            "RT+STOPCMD=-\r\nRT+PAUSECMD=*\r\nTAONCMD=TA ON\r\n[Connection]\r\nUnidirectional_Link=1\r\n"
            "Comm_Waits_Answer=0\r\nBaudrate=9600\r\nDataBits=8\r\nParity=N\r\nStopBits=1\r\n[General]\r\n"
            "OffsetMins=1\r\n");
}

// Debug active shows tab 2. SendCT makes the CT lamp green, and EnableRT makes the RT+ lamp and
// the RadioText caption blue. FileType=2 puts "Raw text" and the station id in the title.
TEST_F(MainWindow, SettingsShowTheirLampsCaptionAndDebugPage) {
  ASSERT_TRUE(
      WriteFile(Ini(),
                "[Debug]\r\nActive=1\r\n[General]\r\nMyId=Radio Uno\r\nFileType=2\r\n"
                "FilePath=/srv/feed/\r\nFileName=now.txt\r\nEnableRT=1\r\n[ClockTime]\r\nSendCT=1\r\n"));
  Start();
  EXPECT_EQ(form_->windowTitle(), "Tressik V: Raw text - Radio Uno");
  EXPECT_TRUE(form_->AdvOfficePager1->isTabVisible(2));
  EXPECT_EQ(form_->lbFileName->FullText(), "FileName: /srv/feed/now.txt");
  EXPECT_EQ(form_->ldCT->Color(), lampcolor::kGreen);
  EXPECT_EQ(form_->ldRTplus->Color(), lampcolor::kBlue);
  EXPECT_EQ(form_->lbRt->property("CaptionColor").toUInt(), lampcolor::kBlue);
}

// Activation (the edits cleared, among others) is the first showing and the focus coming from
// the program's instant PS window; the focus coming back from a dialog is none.
TEST_F(MainWindow, ActivationOnlyFromTheProgramsOwnNonModalWindows) {
  // Activates the main window first, so the edit typed into next is cleared only by a later
  // activation.
  Start();
  auto activate = [](QWidget* w) {
    w->activateWindow();
    ASSERT_TRUE(WaitUntil([w] { return w->isActiveWindow(); }));
    Spin(50);
  };
  activate(form_.get());
  form_->edArtist->setText("kept");

  // The dialog accepts itself after 50 ms, so exec returns without input. Focus then comes back
  // from a modal dialog, and the edit must keep its text.
  QDialog dialog(form_.get());
  QTimer::singleShot(50, &dialog, &QDialog::accept);
  dialog.exec();
  activate(form_.get());
  EXPECT_EQ(form_->edArtist->text(), "kept") << "after a dialog";

  // Opening the instant PS window moves focus to it. Coming back from it counts as activation and
  // clears the edits.
  form_->InstantPS1->trigger();
  ASSERT_TRUE(WaitUntil([this] { return form_->frm_instamessage->isActiveWindow(); }));
  activate(form_.get());
  EXPECT_EQ(form_->edArtist->text(), "") << "after the instant PS window";
}

// Hiding the log through UpdateControls must shrink the window by exactly 100 pixels and restore
// the same height when shown again.
TEST_F(MainWindow, SwitchingTheLogOffShrinksTheWindowByItsHeight) {
  Start();
  Spin(50);
  const int withLog = form_->height();
  form_->Settings.ShowLog = false;
  form_->UpdateControls();
  ASSERT_TRUE(WaitUntil([&] { return form_->height() != withLog; }));
  EXPECT_FALSE(form_->Memo2->isVisible());
  EXPECT_EQ(withLog - form_->height(), 100);
  form_->Settings.ShowLog = true;
  form_->UpdateControls();
  ASSERT_TRUE(WaitUntil([&] { return form_->height() == withLog; }));
}

TEST_F(MainWindow, LogKeepsTheNewest1023LinesAndTheDayLogAll) {
  ASSERT_TRUE(WriteFile(Ini(), "[General]\r\nSaveLog=1\r\n"));
  SetClock(QDateTime(QDate(2026, 3, 5), QTime(10, 11, 12)));
  Start();
  for (int i = 1; i <= 1024; ++i) form_->AddLogLine("line " + QString::number(i));
  const QStringList lines = MemoLines();
  ASSERT_EQ(lines.size(), 1023);
  EXPECT_EQ(lines.first(), "line 2");
  EXPECT_EQ(lines.last(), "line 1024");
  // The log is named by the set clock's date in day-month-year order. Each line ends in CRLF, so
  // splitting on '\n' leaves a '\r' on each line and one empty piece after the last: 1024 + 1 =
  // 1025.
  const QList<QByteArray> day = ReadFile(dir_.filePath("log_05-03-2026.txt")).split('\n');
  ASSERT_EQ(day.size(), 1025);
  EXPECT_EQ(day[0], "10:11:12: line 1\r");
  EXPECT_EQ(day[1023], "10:11:12: line 1024\r");

  // Clear empties the memo only; the next line is its first.
  form_->Clear1->trigger();
  EXPECT_TRUE(form_->Memo2->document()->isEmpty());
  // CR, LF and ESC each become a space, so the memo shows one line, "after  clear ".
  form_->AddLogLine("after\r\nclear\x1B");
  EXPECT_EQ(MemoLines(), QStringList{"after  clear "});
}

// A directory at the day log's path makes the write fail. Only one warning results for three
// lines, and it is added to the memo between them.
TEST_F(MainWindow, DayLogThatCannotBeWrittenCostsOneWarningLine) {
  ASSERT_TRUE(WriteFile(Ini(), "[General]\r\nSaveLog=1\r\n"));
  SetClock(QDateTime(QDate(2026, 3, 5), QTime(10, 11, 12)));
  ASSERT_TRUE(QDir(dir_.path()).mkdir("log_05-03-2026.txt"));
  Start();
  testsupport::WarningCapture warnings;
  for (int i = 1; i <= 3; ++i) form_->AddLogLine("line " + QString::number(i));
  const QString said = "Day log not written: " + dir_.filePath("log_05-03-2026.txt") + ": Is a directory";
  const QStringList lines = MemoLines();
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], "line 1");
  // The warning line carries the date and time stamp directly in front of its text.
  EXPECT_EQ(lines[1], "05/03/26 10:11:12" + said);
  EXPECT_EQ(lines[3], "line 3");
  EXPECT_EQ(warnings.Lines(), QStringList{said});
}

// The debug page's TA on (Button2) and off (Button3) buttons each send their frame twice, the
// second at least 500 ms after the click on the hand-moved tick count.
TEST_F(MainWindow, DebugPageTaButtonsSendTheirFrameTwiceHalfASecondApart) {
  WriteEncoderSettings("[Debug]\r\nActive=1\r\n");
  Start();
  ASSERT_TRUE(WaitConnected());
  // The TA countdown is the main timer's; it must not tick during the clicks.
  QObject::disconnect(form_->Thdtimer, &QTimer::timeout, nullptr, nullptr);
  // The half second is read on a tick count the test moves: the second frame of each pair goes
  // out only once the count is 500 ms past the click.
  testsupport::HandTicks clock;
  QList<quint32> sentBy;
  QObject::connect(&encoder_, &SimEncoder::frameReceived, [&] { sentBy.append(clock.Now()); });
  const quint32 on = clock.Now();
  Find<QPushButton>("Button2")->click();
  // TA on turns the lamp orange and starts the countdown at 600; TA off turns the lamp off and
  // zeroes the countdown.
  EXPECT_EQ(form_->ldTA->Color(), lampcolor::kOrange);
  EXPECT_EQ(form_->TaCountdown, 600);
  ASSERT_TRUE(WaitUntil([&] { return sentBy.size() == 2; }));
  const quint32 off = clock.Now();
  Find<QPushButton>("Button3")->click();
  EXPECT_EQ(form_->ldTA->Color(), lampcolor::kOff);
  EXPECT_EQ(form_->TaCountdown, 0);
  ASSERT_TRUE(WaitUntil([this] { return encoder_.Frames().size() == 4; }));
  EXPECT_EQ(encoder_.Payloads(), (QList<QByteArray>{"020740", "020740", "020700", "020700"}));
  ASSERT_EQ(sentBy.size(), 4);
  EXPECT_GE(sentBy[1] - on, 500u);
  EXPECT_GE(sentBy[3] - off, 500u);
}

// Closing while connected stops both timers, sends 020802 and then 020502, logs "RT+ STOP", and
// still saves the settings.
TEST_F(MainWindow, CloseWhileConnectedSendsTheStopFramesThenSavesTheSettings) {
  WriteEncoderSettings("MyId=Radio Tre\r\n");
  Start();
  ASSERT_TRUE(WaitConnected());
  testsupport::HandTicks clock;
  QList<quint32> sentBy;
  QObject::connect(&encoder_, &SimEncoder::frameReceived, [&] { sentBy.append(clock.Now()); });
  form_->close();
  EXPECT_FALSE(form_->Thdtimer->isActive());
  EXPECT_FALSE(form_->fchangetimer->isActive());
  ASSERT_TRUE(WaitUntil([this] { return encoder_.Frames().size() == 2; }));
  EXPECT_EQ(encoder_.Payloads(), (QList<QByteArray>{"020802", "020502"}));
  ASSERT_EQ(sentBy.size(), 2);
  // The second frame goes out at least 200 ticks after the clock began, which is the pause between
  // the two stop frames.
  EXPECT_GE(sentBy[1], 200u);  // the pause between the two stop frames, on the tick count
  EXPECT_TRUE(MemoLines().last().endsWith(" RT+ STOP"));
  const QByteArray saved = ReadFile(Ini());
  EXPECT_TRUE(saved.contains("MyId=Radio Tre\r\n"));
  EXPECT_TRUE(saved.contains("CommInterface=1\r\n"));
  EXPECT_TRUE(saved.contains("[DynPSN]\r\n"));
}

// With UECP on, the close sends the two stop frames and then the idle RadioText as a UECP frame.
// Saving keeps the UECP keys and adds Use_Native_protocol=1.
TEST_F(MainWindow, CloseWithUecpOnAlsoSendsTheIdleRadioTextAfterTheStopFrames) {
  WriteEncoderSettings(
      "[UECP_relay]\r\nPage_Visible=1\r\nUse_UECP_protocol=1\r\n"
      "RtextIdleString=Radio\xFFUno\r\n");
  Start();
  // The 0xFF in the stored idle text reads back as a space.
  EXPECT_EQ(form_->Settings.RtextIdleString, "Radio Uno");
  ASSERT_TRUE(WaitConnected());
  form_->close();
  const QByteArray expected = "[02080208][02050205]" + UecpRadioTextFrame("Radio Uno");
  ASSERT_TRUE(WaitUntil([&] { return encoder_.Wire().Received().size() >= expected.size(); }));
  EXPECT_EQ(encoder_.Wire().Received(), expected);
  EXPECT_TRUE(
      ReadFile(Ini()).contains("[UECP_relay]\r\nPage_Visible=1\r\nUse_UECP_protocol=1\r\n"
                               "RtextIdleString=Radio\xFFUno\r\nUse_Native_protocol=1\r\n"));
}

// In the customer mode with the scheduler lamp red, the watched path and name come from
// AltFileName. The label and the saved file keep the main path and name, and a schedule.ini is
// created.
TEST_F(MainWindow, CustomerModeWithTheScheduleOffWatchesTheAlternativeFile) {
  ASSERT_TRUE(WriteFile(Ini(),
                        "[General]\r\nCustom=VelmoraStendiqua\r\nUseScheduler=1\r\nFileType=2\r\n"
                        "FilePath=/srv/main/\r\nFileName=now.txt\r\nAltFileName=/srv/alt/other.txt\r\n"));
  Start();
  EXPECT_TRUE(form_->Settings.Velmorastendiqua);
  EXPECT_EQ(form_->Settings.FilePath, "/srv/alt/");
  EXPECT_EQ(form_->Settings.FileName, "other.txt");
  EXPECT_EQ(form_->lbFileName->FullText(), "FileName: /srv/main/now.txt");
  EXPECT_EQ(form_->ldScheduler->Color(), lampcolor::kRed);
  form_->close();
  const QByteArray saved = ReadFile(Ini());
  EXPECT_TRUE(
      saved.contains("FilePath=/srv/main/\r\nFileName=now.txt\r\nAltFileName=/srv/alt/other.txt\r\n"));
  EXPECT_TRUE(QFile::exists(dir_.filePath("schedule.ini")));
}

// Without a connection, the close sends no stop frames and logs no "RT+ STOP", but the settings
// are still written.
TEST_F(MainWindow, CloseWithoutConnectionSendsNothingAndStillSaves) {
  Start();
  ASSERT_FALSE(form_->Vacomm1->Active());
  form_->close();
  EXPECT_TRUE(ReadFile(Ini()).contains("[DynPSN]\r\n"));
  EXPECT_FALSE(MemoLines().join('\n').contains("RT+ STOP"));
}

// A reachable encoder ends the wait before the file watch as soon as the connection is up, well
// before the tick count reaches a second.
TEST_F(MainWindow, FileWatchStartsOnceTheConnectionIsUpOrAfterOneSecond) {
  WriteEncoderSettings();
  form_ = std::make_unique<TForm1>();
  testsupport::HandTicks clock(0, 1);  // a thousand passes of the wait before its second is over
  form_->show();
  ASSERT_TRUE(WaitUntil([this] { return form_->fchangetimer->isActive(); }));
  EXPECT_TRUE(form_->Vacomm1->Active());
  EXPECT_LT(clock.Now(), 1000u);  // the connection, not the second, ended the activation's wait
}

// The port is taken from a server that is then closed, so connecting to it is refused.
TEST_F(MainWindow, UnreachableEncoderDelaysTheFileWatchOneSecondAndLogsTcpErrorsToTheDayLogOnly) {
  // A port where nothing listens: the connection is refused.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 port = closed.serverPort();
  closed.close();
  SetClock(QDateTime(QDate(2026, 3, 5), QTime(10, 11, 12)));
  ASSERT_TRUE(
      WriteFile(Ini(), "[General]\r\nSaveLog=1\r\nCommInterface=1\r\nIpCommAddress=127.0.0.1\r\nIpCommPort=" +
                           QByteArray::number(port) + "\r\n"));
  form_ = std::make_unique<TForm1>();
  testsupport::HandTicks clock;
  form_->show();
  ASSERT_TRUE(WaitUntil([this] { return form_->fchangetimer->isActive(); }));
  // The refused connection makes the whole one-second wait run before the file watch starts. Tray
  // image 2 stays, and "TCP ERROR" goes to the day log only, never to the memo.
  EXPECT_GE(clock.Now(), 1000u);  // the whole second of the activation's wait, on the tick count
  EXPECT_FALSE(form_->Vacomm1->Active());
  EXPECT_EQ(form_->TrayImage(), 2);
  EXPECT_TRUE(ReadFile(dir_.filePath("log_05-03-2026.txt")).contains("10:11:12: TCP ERROR\r\n"));
  EXPECT_FALSE(MemoLines().join('\n').contains("TCP ERROR"));
}

// Each out-of-range TCP or serial port is logged by its key. The bridge then makes no connection
// and writes the value back as it was, rather than clamping it.
TEST_F(MainWindow, PortNumbersThatCannotBePortsAreLoggedAndKeptNotCutDown) {
  const char* const cases[] = {
      "CommInterface=1\r\nIpCommPort=-1",    "CommInterface=1\r\nIpCommPort=0",
      "CommInterface=2\r\nIpCommPort=65536", "CommInterface=1\r\nIpCommPort=70000",
      "CommInterface=0\r\nCommPort=0",       "CommInterface=0\r\nCommPort=256",
  };
  for (const char* settings : cases) {
    SCOPED_TRACE(settings);
    const QByteArray written = QByteArray("[General]\r\nIpCommAddress=127.0.0.1\r\n") + settings + "\r\n";
    ASSERT_TRUE(WriteFile(Ini(), written));
    form_ = std::make_unique<TForm1>();
    // Takes the text after the first line break, e.g. "IpCommPort=-1", which is both the logged
    // key and the line expected in the saved file.
    const QByteArray key = QByteArray(settings).mid(QByteArray(settings).indexOf('\n') + 1);
    EXPECT_TRUE(MemoLines().join('\n').contains(key + " is not a port number"))
        << MemoLines().join('\n').toStdString();
    // Zeroing the counter makes this direct call run the one-second step, whose reconnect must
    // also leave the socket closed.
    form_->SecondTickCounter = 0;
    form_->ThdtimerTimer();  // the reconnect of the one-second step tries nothing either
    EXPECT_FALSE(form_->Vacomm1->Active());
    EXPECT_EQ(form_->Vacomm1->SocketState(), commstate::kClosed);
    ASSERT_TRUE(form_->WriteConfig());
    EXPECT_TRUE(ReadFile(Ini()).contains(key + "\r\n"));
    form_.reset();
  }
}

// Each setting the bridge does not take as written: one line, naming the file, on the standard
// error and the same in the log.
TEST_F(MainWindow, SettingsNotTakenAsWrittenAreNamedOnTheStandardErrorAndInTheLog) {
  // Three settings that are not taken as written each give one line naming tressik.ini, both on
  // standard error and in the memo. The expected order is not the order of the keys in the file.
  SetClock(QDateTime(QDate(2026, 3, 5), QTime(10, 11, 12)));
  ASSERT_TRUE(WriteFile(Ini(),
                        "[General]\r\nEnableRT=yes\r\nCommInterface=7\r\nIpCommAddress=127.0.0.1\r\n"
                        "IpCommPort=70000\r\n"));
  const QStringList said = {
      "tressik.ini: CommInterface=7 is not an interface (0 serial, 1 TCP, 2 UDP): UDP is used",
      "tressik.ini: EnableRT=yes is not a number (0 off, 1 on): the default, 0, is used",
      "tressik.ini: IpCommPort=70000 is not a port number (1 to 65535): no connection is made",
  };
  testsupport::WarningCapture warnings;
  form_ = std::make_unique<TForm1>();
  QStringList onStandardError;
  for (const QString& line : warnings.Lines())
    if (line.startsWith("tressik.ini: ")) onStandardError << line;
  EXPECT_EQ(onStandardError, said);
  QStringList logged;
  for (const QString& line : said) logged << "05/03/26 10:11:12" + line;
  EXPECT_EQ(MemoLines().filter("tressik.ini: "), logged);
  // "yes" is not a number, so EnableRT falls back to its default of off.
  EXPECT_FALSE(form_->Settings.EnableRT);
}

// After the encoder drops the link, the main timer reconnects at the next one-second step. After
// that, the hold-off for the next attempt is 30.
TEST_F(MainWindow, LostTcpConnectionIsReopenedByTheMainTimer) {
  WriteEncoderSettings();
  Start();
  ASSERT_TRUE(WaitConnected());
  ASSERT_TRUE(WaitUntil([this] { return form_->TrayImage() != 2; }));
  encoder_.Wire().Disconnect();
  ASSERT_TRUE(WaitUntil([this] { return !form_->Vacomm1->Active(); }));
  // The first attempt comes at the next one-second step, since the hold-off is 0.
  ASSERT_TRUE(WaitUntil([this] { return form_->Vacomm1->Active(); }));
  EXPECT_EQ(form_->IPresetTime, 30);
}

}  // namespace
