// The now-playing road on the real main window, offscreen, against the simulated encoder over
// TCP: the file watch, the pass, RadioText with RT+, commands, the dynamic PS, clock time and TA.
// The main timer is stopped and ticked by hand (ten ticks a second) with a set clock.
#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "rds_bridge/core/FeedReaders.h"
#include "rds_bridge/core/u_relay.h"
#include "rds_bridge/window/controls/StatusLamp.h"
#include "tests/common/TestSupport.h"
#include "tests/rds_bridge/BridgeWindowFixture.h"

using testsupport::ReadFile;
using testsupport::Spin;
using testsupport::WaitUntil;
using testsupport::WriteFile;

namespace {

QByteArray Hex(const QByteArray& bytes) {
  return bytes.toHex().toUpper();
}

QByteArray WithXor(const QByteArray& data) {
  quint8 x = 0;
  for (char c : data) x ^= static_cast<quint8>(c);
  return data + char(x);
}

class NowPlayingPass : public BridgeWindowFixture {
 protected:
  bool WaitJobs(int n) {
    return WaitUntil([&] { return encoder_.Jobs().size() >= n && encoder_.Jobs()[n - 1].lastDataMs >= 0; });
  }
  QList<QByteArray> JobPayloads() const {
    QList<QByteArray> out;
    for (const auto& j : encoder_.Jobs()) out << j.payload;
    return out;
  }
};

const QByteArray kAnnaText = QByteArray("Anna Blue - Summer Rain").leftJustified(64, ' ');

}  // namespace

TEST_F(NowPlayingPass, NewItemGoesOutAsRadioTextWithRtPlusOnceUntilSentAgain) {
  WriteFeed("Summer Rain;Anna Blue\r\n");
  StartOnFeed(ftRawText, "FileName=np.xml\r\n");
  ASSERT_TRUE(WaitJobs(1));
  // Frame, 64 text bytes, the tags (toggle 1: artist at 0, 9 long; title at 12, 11 long), check.
  const QByteArray data = WithXor(kAnnaText + QByteArray("\x8A\x09\x10\x80\x18", 5));
  EXPECT_EQ(encoder_.Wire().Received(), "[02050106]" + Hex(data));
  EXPECT_EQ(encoder_.Jobs()[0].data, data);
  EXPECT_TRUE(WaitUntil([this] { return Log().contains(" RT+:Anna Blue Summer Rain"); }));
  EXPECT_EQ(form_->edArtist->text(), "Anna Blue");
  EXPECT_EQ(form_->edTitle->text(), "Summer Rain");
  EXPECT_EQ(form_->lbRt->text(), QString::fromLatin1(kAnnaText));
  EXPECT_EQ(ReadFile(dir_.filePath("Cpy_np.xml")), "Summer Rain;Anna Blue\r\n");

  // The same item again: nothing goes out, nothing is logged.
  WriteFeed("Summer Rain;Anna Blue\r\n");
  Spin(500);
  EXPECT_EQ(encoder_.Jobs().size(), 1);
  EXPECT_EQ(Log().count(" RT+:Anna Blue Summer Rain"), 1);

  // "Send title now" sends it anyway, with the item toggle flipped.
  form_->Sendtitlenow1->trigger();
  ASSERT_TRUE(WaitJobs(2));
  EXPECT_EQ(encoder_.Jobs()[1].data, WithXor(kAnnaText + QByteArray("\x8A\x09\x10\x80\x08", 5)));
}

TEST_F(NowPlayingPass, TitleOnlyItemIsUntaggedAndTransliterated) {
  WriteFeed("<Item><Title>Perch\xC3\xA9 \xE2\x80\x9Cs\xC3\xAC\xE2\x80\x9D</Title></Item>");
  StartOnFeed(ftXautomationXl, "SendUpperCase=1\r\n");
  ASSERT_TRUE(WaitJobs(1));
  EXPECT_EQ(encoder_.Jobs()[0].data,
            WithXor(QByteArray("Perche' si'").leftJustified(64, ' ') + QByteArray(5, '\0')));
  // The toggle did not move: the next tagged item carries 1.
  WriteFeed("<Item><Title>T</Title><Artist>A</Artist></Item>");
  ASSERT_TRUE(WaitJobs(2));
  EXPECT_EQ(static_cast<quint8>(encoder_.Jobs()[1].data[68]) >> 4 & 1, 1);
  EXPECT_TRUE(encoder_.Jobs()[1].data.startsWith("A - T "));
}

TEST_F(NowPlayingPass, CommandsSwitchTaAndHoldOrStopRadioText) {
  WriteFeed("<item><Title>News</Title><Artist>Desk</Artist><CommandText>TA ON</CommandText></item>");
  StartOnFeed(ftXautomationXl, "EnableTA=1\r\n");
  ASSERT_TRUE(WaitJobs(1));
  EXPECT_EQ(encoder_.Payloads().mid(0, 2), (QList<QByteArray>{"020740", "020740"}));
  EXPECT_EQ(form_->ldTA->Color(), lampcolor::kOrange);
  EXPECT_TRUE(form_->TaOn);
  EXPECT_TRUE(Log().contains(" CMDS:TA ON"));
  EXPECT_TRUE(Log().contains(" TA ON"));

  encoder_.ClearLog();
  WriteFeed("<item><Title>Song</Title><Artist>Band</Artist><CommandText>TA OFF</CommandText></item>");
  ASSERT_TRUE(WaitJobs(1));
  EXPECT_EQ(encoder_.Payloads(), (QList<QByteArray>{"020700", "020700", "020501"}));
  EXPECT_FALSE(form_->TaOn);

  // "RT+ PAUSE" holds the new item; it is remembered, so the same item later sends nothing.
  encoder_.ClearLog();
  WriteFeed("<item><Title>Held</Title><Artist>Band</Artist><CommandText>RT+ PAUSE</CommandText></item>");
  ASSERT_TRUE(WaitUntil([this] { return form_->edTitle->text() == "Held"; }));
  WriteFeed("<item><Title>Held</Title><Artist>Band</Artist></item>");
  ASSERT_TRUE(WaitUntil([this] { return form_->edCommand->text().isEmpty(); }));
  Spin(300);
  EXPECT_TRUE(encoder_.Payloads().isEmpty());

  // "RT+ STOP" sends the stop frame and holds the item.
  WriteFeed("<item><Title>Other</Title><Artist>Band</Artist><CommandText>RT+ STOP</CommandText></item>");
  ASSERT_TRUE(WaitUntil([this] { return encoder_.Payloads().size() == 1; }));
  Spin(300);
  EXPECT_EQ(encoder_.Payloads(), QList<QByteArray>{"020502"});
  EXPECT_EQ(form_->LastTitle, "Other");
  EXPECT_TRUE(Log().contains(" RT+ STOP"));

  // With TA switched off in the settings, the file's TA commands do nothing.
  form_->Settings.EnableTA = false;
  encoder_.ClearLog();
  WriteFeed("<item><Title>A</Title><Artist>B</Artist><CommandText>TA ON</CommandText></item>");
  ASSERT_TRUE(WaitJobs(1));
  EXPECT_EQ(encoder_.Payloads(), QList<QByteArray>{"020501"});
}

TEST_F(NowPlayingPass, EmptyItemStopsRtPlusOncePerChangeOfTheCommands) {
  WriteFeed("<palinsesto><onair><title></title><interprete/></onair></palinsesto>");
  StartOnFeed(ftNetworks2000, {});
  ASSERT_TRUE(WaitUntil([this] { return encoder_.Payloads().size() == 1; }));
  EXPECT_EQ(encoder_.Payloads(), QList<QByteArray>{"020502"});
  EXPECT_EQ(form_->edCommand->text(), "");  // the page keeps its texts when no RadioText is due
  WriteFeed("<palinsesto><onair><title/><interprete></interprete></onair></palinsesto>");
  ASSERT_TRUE(WaitUntil([this] { return Log().count(" CMDS:RT+ STOP") == 2; }));
  // An item with a title follows: its RadioText comes right after the one stop frame.
  WriteFeed("<palinsesto><onair><title>Song</title><interprete>Band</interprete></onair></palinsesto>");
  ASSERT_TRUE(WaitJobs(1));
  EXPECT_EQ(encoder_.Payloads(), (QList<QByteArray>{"020502", "020501"}));
}

TEST_F(NowPlayingPass, DynamicPsFollowsTheRadioText) {
  WriteFeed("<R><SONG TITLE=\"AB\">CD EFGHIJKLM</SONG></R>");
  StartOnFeed(ftNext, {}, "[DynPSN]\r\nSendRtToPSN=1\r\nScrollSpeed=1\r\nWordSpeed=1\r\n");
  ASSERT_TRUE(WaitJobs(1));
  Ticks(50);
  ASSERT_TRUE(WaitJobs(5));
  EXPECT_EQ(JobPayloads(), (QList<QByteArray>{"020501", "020801", "020801", "020801", "020801"}));
  const QByteArray steps[] = {" AB-CD  ", "EFGHIJKL", "FGHIJKLM"};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(encoder_.Jobs()[i + 1].data, WithXor(steps[i] + QByteArray("\x02\x00", 2))) << i;
  EXPECT_EQ(encoder_.Jobs()[4].data, WithXor(QByteArray(8, ' ') + QByteArray("\x02\x01", 2)));
  EXPECT_EQ(form_->lbPS->text(), "No Dynamic PSN now");
}

TEST_F(NowPlayingPass, ClockTimeOncePerMinuteAtSecondFiftyNine) {
  SetClock(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 57)));
  StartOnFeed(ftNone, {}, "[ClockTime]\r\nSendCT=1\r\nOffsetValue=1\r\n");
  for (int s = 0; s < 5; ++s) {  // 23:59:57 .. 00:00:01
    Ticks(10);
    now_ = now_.addSecs(1);
  }
  ASSERT_TRUE(WaitJobs(1));
  Spin(200);
  ASSERT_EQ(encoder_.Jobs().size(), 1);
  EXPECT_EQ(encoder_.Jobs()[0].payload, "020600");
  EXPECT_EQ(encoder_.Jobs()[0].data, WithXor(QByteArray("\x7E\x01\x01\x00\x00\x3B\x02\xFF", 8)));

  now_ = QDateTime(QDate(2026, 1, 1), QTime(0, 0, 59));
  Ticks(10);
  ASSERT_TRUE(WaitJobs(2));
  EXPECT_EQ(encoder_.Jobs()[1].data.left(6), QByteArray("\x7E\x01\x01\x00\x01\x3B", 6));
}

TEST_F(NowPlayingPass, TaTimeLimitEndsEveryTaAndTheCloseEndsARunningOne) {
  StartOnFeed(ftNone, "TAMaxDuration=3\r\n");  // TA switching itself is off in the settings
  form_->SendTa(true);
  EXPECT_EQ(form_->TaCountdown, 3);
  encoder_.ClearLog();
  Seconds(2);  // 3 -> 2 -> 1
  ASSERT_TRUE(WaitUntil([this] { return encoder_.Frames().size() == 2; }));
  EXPECT_EQ(encoder_.Payloads(), (QList<QByteArray>{"020700", "020700"}));
  EXPECT_FALSE(form_->TaOn);

  // A limit of a second or less still ends it, at the next one-second step.
  form_->Settings.TAMaxDuration = 1;
  form_->SendTa(true);
  encoder_.ClearLog();
  Seconds(1);
  ASSERT_TRUE(WaitUntil([this] { return encoder_.Frames().size() == 2; }));
  EXPECT_FALSE(form_->TaOn);

  form_->Settings.TAMaxDuration = 600;
  form_->SendTa(true);
  encoder_.ClearLog();
  form_->close();
  ASSERT_TRUE(WaitUntil([this] { return encoder_.Frames().size() == 4; }));
  EXPECT_EQ(encoder_.Payloads(), (QList<QByteArray>{"020700", "020700", "020802", "020502"}));
}

TEST_F(NowPlayingPass, KeepAliveAndTheTitlesTimeOnAir) {
  WriteFeed("S;A");
  StartOnFeed(ftRawText, "MaxJobTime=20\r\n");
  ASSERT_TRUE(WaitJobs(1));
  encoder_.ClearLog();
  Seconds(9);
  Spin(100);
  EXPECT_TRUE(encoder_.Frames().isEmpty());
  Seconds(1);  // the countdown is at 10
  ASSERT_TRUE(WaitUntil([this] { return encoder_.Frames().size() == 1; }));
  EXPECT_EQ(encoder_.Payloads(), QList<QByteArray>{"020500"});
  Seconds(9);  // the countdown meets 1: the title's time is over
  ASSERT_TRUE(WaitUntil([this] { return encoder_.Frames().size() == 3; }));
  EXPECT_EQ(encoder_.Payloads(), (QList<QByteArray>{"020500", "020802", "020502"}));
  EXPECT_FALSE(form_->RtActive);
  Seconds(20);
  Spin(100);
  EXPECT_EQ(encoder_.Frames().size(), 3);
}

// The one-second steps come every tenth tick: the periods below count 100 ms ticks by hand.
TEST_F(NowPlayingPass, OneSecondStepsComeEveryTenTicks) {
  WriteFeed("S;A");
  StartOnFeed(ftRawText, "MaxJobTime=20\r\nTAMaxDuration=3\r\n");
  ASSERT_TRUE(WaitJobs(1));
  encoder_.ClearLog();
  const auto keepAlives = [this] { return encoder_.Payloads().count("020500"); };

  Ticks(1);  // tick 1 is a one-second step: the title's countdown 20 -> 19
  form_->SendTa(true);
  Ticks(19);  // tick 11: the TA countdown 3 -> 2
  EXPECT_TRUE(form_->TaOn);
  Ticks(1);  // tick 21: 2 -> 1, TA off 2 s after TA on
  EXPECT_FALSE(form_->TaOn);

  Ticks(69);  // tick 90: the title's countdown is at 11
  Spin(100);
  EXPECT_EQ(keepAlives(), 0);
  Ticks(1);  // tick 91, 10 s into the title
  ASSERT_TRUE(WaitUntil([&] { return keepAlives() == 1; }));
  const qsizetype framesSoFar = encoder_.Frames().size();
  Ticks(89);
  Spin(100);
  EXPECT_EQ(encoder_.Frames().size(), framesSoFar);
  EXPECT_TRUE(form_->RtActive);
  Ticks(1);  // tick 181, 19 s into the title: its time is over
  ASSERT_TRUE(WaitUntil([&] { return encoder_.Frames().size() == framesSoFar + 2; }));
  EXPECT_EQ(encoder_.Payloads().mid(framesSoFar), (QList<QByteArray>{"020802", "020502"}));
  EXPECT_FALSE(form_->RtActive);
}

TEST_F(NowPlayingPass, KeepAliveWithoutATimeLimitEveryTenSeconds) {
  WriteFeed("S;A");
  StartOnFeed(ftRawText, {});
  ASSERT_TRUE(WaitJobs(1));
  encoder_.ClearLog();
  Ticks(40);
  Spin(100);
  EXPECT_TRUE(encoder_.Frames().isEmpty());
  Ticks(1);  // tick 41, the fifth one-second step after the pass
  ASSERT_TRUE(WaitUntil([this] { return encoder_.Frames().size() == 1; }));
  Ticks(99);
  Spin(100);
  EXPECT_EQ(encoder_.Frames().size(), 1);
  Ticks(1);  // tick 141, 10 s later
  ASSERT_TRUE(WaitUntil([this] { return encoder_.Frames().size() == 2; }));
  EXPECT_EQ(encoder_.Payloads(), (QList<QByteArray>{"020500", "020500"}));
}

TEST_F(NowPlayingPass, ReplacementsThatWouldGrowTheTitleTooFarAreLoggedNotApplied) {
  const QByteArray rule = "a\xFFReplace with\xFF" + QByteArray(255, 'a') + "\r\n";
  ASSERT_TRUE(WriteFile(dir_.filePath("word_filter.txt"), rule + rule + rule + rule));
  WriteFeed("a;B");
  StartOnFeed(ftRawText, "UseFilter=1\r\n");
  ASSERT_TRUE(WaitJobs(1));
  EXPECT_EQ(form_->edTitle->text(), QString(255, 'a'));
  EXPECT_EQ(Log().count(" Not replaced: a (the text would pass 4096 characters)"), 3);
  EXPECT_TRUE(encoder_.Jobs()[0].data.startsWith("B - aaaa"));
}

TEST_F(NowPlayingPass, RadioTextThatFailedIsSentByTheNextPass) {
  StartOnFeed(ftRawText, {}, "[Connection]\r\nUnidirectional_Link=0\r\nComm_Waits_Answer=1\r\n");
  // An encoder that does not answer, and a handshake that gives up after one short try.
  form_->Native->Tries = 1;
  form_->Native->TryIntervalMs = 100;
  WriteFeed("S;A");
  ASSERT_TRUE(WaitUntil([this] { return Log().contains("Timeout sending RT"); }));
  EXPECT_TRUE(encoder_.Jobs().isEmpty() || encoder_.Jobs()[0].data.isEmpty());
  EXPECT_TRUE(form_->LastTitle.isEmpty());

  encoder_.SetAnswering(true);
  WriteFeed("S;A");
  ASSERT_TRUE(WaitUntil([this] { return Log().contains(" RT+:A S"); }));
}

TEST_F(NowPlayingPass, RadioTextRefusedByABusyEncoderFollowsWhenItIsFree) {
  StartOnFeed(ftRawText, {});
  {
    TEncoderHold hold(*form_->Native);
    WriteFeed("S;A");
    ASSERT_TRUE(WaitUntil([this] { return form_->edTitle->text() == "S"; }));
    Spin(300);
    EXPECT_TRUE(encoder_.Jobs().isEmpty());
  }
  ASSERT_TRUE(WaitJobs(1));
  EXPECT_TRUE(encoder_.Jobs()[0].data.startsWith("A - S "));
}

TEST_F(NowPlayingPass, UnreadableFileIsRetriedThenLoggedAndRadioTextReset) {
  WriteFeed("<item><Title>S</Title><Artist>A</Artist></item>");
  StartOnFeed(ftXautomationXl, {});
  ASSERT_TRUE(WaitJobs(1));
  encoder_.ClearLog();
  WriteFeed("<item><Title>broken");
  ASSERT_TRUE(WaitUntil([this] { return encoder_.Frames().size() == 2; }));
  EXPECT_EQ(encoder_.Payloads(), (QList<QByteArray>{"020502", "020802"}));
  const QStringList log = Log();
  ASSERT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& l) {
    return l.startsWith("EXmlParseErrorraised ");
  })) << log.join('\n').toStdString();
  EXPECT_EQ(form_->FileRetries, 0);
  // The reset forgets the item: the same item again goes out.
  WriteFeed("<item><Title>S</Title><Artist>A</Artist></item>");
  ASSERT_TRUE(WaitJobs(1));
}

TEST_F(NowPlayingPass, FileMenuChoosesLayoutAndFileAndReadsItAtOnce) {
  StartOnFeed(ftRawText, "MyId=Radio Uno\r\n");
  const QString other = dir_.filePath("next.xml");
  ASSERT_TRUE(WriteFile(other, "<N><SONG TITLE=\"Band\">Song</SONG></N>"));
  QString filter;
  form_->OpenDialog1 = [&](const QString& f) {
    filter = f;
    return QString();
  };
  form_->RawTextFile1->trigger();
  EXPECT_TRUE(filter.startsWith("Text Files"));
  EXPECT_EQ(form_->Settings.FileType, ftRawText);  // cancelled: nothing changed

  form_->OpenDialog1 = [&](const QString& f) {
    filter = f;
    return other;
  };
  form_->XmlNext->trigger();
  EXPECT_TRUE(filter.startsWith("Xml Files"));
  ASSERT_TRUE(WaitJobs(1));
  EXPECT_TRUE(encoder_.Jobs()[0].data.startsWith("Band - Song "));
  EXPECT_EQ(form_->Settings.FileType, ftNext);
  EXPECT_EQ(form_->Settings.FileName, "next.xml");
  EXPECT_EQ(form_->windowTitle(), "Tressik V: Xml-Next - Radio Uno");
  EXPECT_TRUE(ReadFile(dir_.filePath("tressik.ini")).contains("FileType=6\r\n"));
}

TEST_F(NowPlayingPass, DebugTestButtonTakesItsItemFromTheEdits) {
  StartOnFeed(ftRawText, {});
  form_->Edit1->setText("Band");
  form_->Edit2->setText("Song");
  form_->Button1Click();  // the debug page is hidden: nothing
  Spin(200);
  EXPECT_TRUE(encoder_.Jobs().isEmpty());
  form_->AdvOfficePager1->setTabVisible(form_->AdvOfficePager1->indexOf(form_->pgDebug), true);
  form_->Button1->click();
  ASSERT_TRUE(WaitJobs(1));
  EXPECT_TRUE(encoder_.Jobs()[0].data.startsWith("Band - Song "));
}

TEST_F(NowPlayingPass, ScheduleThatHoldsRdsBackStopsThePass) {
  WriteFeed("S;A");
  StartOnFeed(ftRawText, "UseScheduler=1\r\n");  // an empty schedule is off all week
  Ticks(3);
  Spin(300);
  EXPECT_FALSE(form_->SchedulerGate);
  EXPECT_TRUE(encoder_.Jobs().isEmpty());
  EXPECT_TRUE(form_->edTitle->text().isEmpty());
}

TEST_F(NowPlayingPass, UecpRadioTextGoesOutBeforeTheNativeJob) {
  WriteFeed("S;A");
  StartOnFeed(ftRawText, {}, "[UECP_relay]\r\nPage_Visible=1\r\nUse_UECP_protocol=1\r\n");
  ASSERT_TRUE(WaitJobs(1));
  const QByteArray uecp = UecpRadioTextFrame(QString(QByteArray("A - S").leftJustified(64, ' ')));
  EXPECT_TRUE(encoder_.Wire().Received().startsWith(uecp + "[02050106]"));
}

TEST_F(NowPlayingPass, ChangeDuringAJobIsReadAfterItNotInsideIt) {
  StartOnFeed(ftRawText, {});
  bool replaced = false;
  QObject::connect(&encoder_, &SimEncoder::frameReceived, [&](const QByteArray& payload) {
    if (payload != "020501" || replaced) return;
    replaced = true;
    WriteFeed("Second;B");  // while the first job's data is still going out
  });
  WriteFeed("First;A");
  ASSERT_TRUE(WaitJobs(2));
  EXPECT_TRUE(encoder_.Jobs()[0].data.startsWith("A - First "));
  EXPECT_TRUE(encoder_.Jobs()[1].data.startsWith("B - Second "));
  for (const auto& job : encoder_.Jobs()) EXPECT_EQ(job.data, WithXor(job.data.left(69)));
  // On the wire, the second job's frame follows the whole data of the first.
  const QByteArray wire = encoder_.Wire().Received();
  const QByteArray firstData = Hex(encoder_.Jobs()[0].data);
  const qsizetype firstFrame = wire.indexOf("[02050106]");
  EXPECT_GE(wire.indexOf("[02050106]", firstFrame + 1), wire.indexOf(firstData) + firstData.size());
}

TEST_F(NowPlayingPass, PassAskedForDuringAPassKeepsToTheScheduleGate) {
  StartOnFeed(ftRawText, {});
  bool asked = false;
  QObject::connect(&encoder_, &SimEncoder::frameReceived, [&](const QByteArray& payload) {
    if (payload != "020501" || asked) return;
    asked = true;
    // While the job goes out: "Send title now", and the schedule holds RDS back.
    form_->Sendtitlenow1->trigger();
    form_->SchedulerGate = false;
  });
  WriteFeed("First;A");
  ASSERT_TRUE(WaitJobs(1));
  Spin(1500);
  EXPECT_TRUE(asked);
  EXPECT_EQ(encoder_.Jobs().size(), 1);

  // With the gate open the pass asked for follows the one that runs.
  asked = false;
  form_->SchedulerGate = true;
  QObject::disconnect(&encoder_, &SimEncoder::frameReceived, nullptr, nullptr);
  QObject::connect(&encoder_, &SimEncoder::frameReceived, [&](const QByteArray& payload) {
    if (payload != "020501" || asked) return;
    asked = true;
    form_->Sendtitlenow1->trigger();
  });
  WriteFeed("Second;B");
  ASSERT_TRUE(WaitJobs(3));
  EXPECT_TRUE(encoder_.Jobs()[1].data.startsWith("B - Second "));
  EXPECT_TRUE(encoder_.Jobs()[2].data.startsWith("B - Second "));
}

TEST_F(NowPlayingPass, PassAskedForWhileARefusedRadioTextFollowsRunsAfterIt) {
  StartOnFeed(ftRawText, "EnableTA=1\r\nTaTrigger=Traffic\r\n");
  {
    TEncoderHold hold(*form_->Native);
    WriteFeed("First;A");
    ASSERT_TRUE(WaitUntil([this] { return form_->edTitle->text() == "First"; }));
  }
  bool replaced = false;
  QObject::connect(&encoder_, &SimEncoder::frameReceived, [&](const QByteArray& payload) {
    if (payload != "020501" || replaced) return;
    replaced = true;
    // While the item the encoder was busy for goes out: a new item and "Send title now".
    WriteFeed("Traffic;B");
    form_->Sendtitlenow1->trigger();
  });
  ASSERT_TRUE(WaitUntil([this] { return Log().contains(" CMDS:;TA ON"); }));
  const QStringList log = Log();
  ASSERT_TRUE(log.contains(" RT+:A First"));
  EXPECT_LT(log.indexOf(" RT+:A First"), log.indexOf(" CMDS:;TA ON")) << log.join('\n').toStdString();
  ASSERT_TRUE(WaitJobs(2));
  EXPECT_TRUE(encoder_.Jobs()[1].data.startsWith("B - Traffic "));
}
