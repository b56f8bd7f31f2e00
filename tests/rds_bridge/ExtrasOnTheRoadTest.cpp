// The word filter, the schedule's gate, the UECP idle text and instant PS messages on the running
// bridge against the simulated encoder over TCP. The main timer is ticked by hand only.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "rds_bridge/core/FeedReaders.h"
#include "rds_bridge/core/u_relay.h"
#include "rds_bridge/window/u_instmessage.h"
#include "tests/common/TestSupport.h"
#include "tests/rds_bridge/BridgeWindowFixture.h"

using testsupport::Spin;
using testsupport::WaitUntil;
using testsupport::WriteFile;

namespace {

// The instant PS rows of instPSN.ini from `first` to the last, with empty texts.
QByteArray EmptyPsRowsFrom(int first) {
  QByteArray rows;
  for (int i = first; i < TInstantPs::kRows; ++i) rows += "instPSN_String" + QByteArray::number(i) + "=\r\n";
  return rows;
}

class ExtrasOnTheRoad : public BridgeWindowFixture {
 protected:
  void SetUp() override {
    BridgeWindowFixture::SetUp();
    SetClock(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));  // a Monday
  }
  // The PS texts of the PS jobs received, in order, once every job's data has arrived.
  QList<QByteArray> PsTexts() {
    WaitUntil([this] {
      for (const auto& j : encoder_.Jobs())
        if (j.lastDataMs < 0) return false;
      return true;
    });
    QList<QByteArray> out;
    for (const auto& j : encoder_.Jobs())
      if (j.payload == "020801") out << j.data.left(8);
    return out;
  }
};

}  // namespace

TEST_F(ExtrasOnTheRoad, FilteredItemLosesTitleAndArtistButKeepsItsCommands) {
  ASSERT_TRUE(WriteFile(dir_.filePath("word_filter.txt"),
                        "news\xFFWhole Word\xFF\r\nfeat.\xFFReplace with\xFF"
                        "ft\r\n"));
  WriteFeed("<item><Title>NEWS</Title><Artist>Desk</Artist><CommandText>TA ON</CommandText></item>");
  StartOnFeed(ftXautomationXl, "UseFilter=1\r\nEnableTA=1\r\n");
  // TA on twice, then the RT+ stop of the emptied item; no RadioText.
  ASSERT_TRUE(WaitUntil([this] { return encoder_.Payloads().size() >= 3; }));
  Spin(200);
  EXPECT_EQ(encoder_.Payloads(), (QList<QByteArray>{"020740", "020740", "020502"}));
  EXPECT_TRUE(Log().contains(" Filtered Desk NEWS"));
  EXPECT_TRUE(Log().contains(" CMDS:TA ON;RT+ STOP"));

  // A replacing entry rewrites the item that goes on air.
  encoder_.ClearLog();
  WriteFeed("<item><Title>Song feat. Guest</Title><Artist>Band</Artist></item>");
  ASSERT_TRUE(
      WaitUntil([this] { return encoder_.Jobs().size() == 1 && encoder_.Jobs()[0].lastDataMs >= 0; }));
  EXPECT_TRUE(encoder_.Jobs()[0].data.startsWith("Band - Song ft Guest "));
}

TEST_F(ExtrasOnTheRoad, ScheduleGateHoldsThePassBackUntilTheScheduleIsOn) {
  ASSERT_TRUE(WriteFile(dir_.filePath("schedule.ini"),
                        "[Day_1]\r\nCount=2\r\nStartTime_0=08:00:00\r\nStatus_0=1\r\n"
                        "StartTime_1=20:00:00\r\nStatus_1=0\r\n"));
  now_ = QDateTime(QDate(2026, 1, 5), QTime(21, 0));
  StartOnFeed(ftRawText, "UseScheduler=1\r\n");
  Ticks(1);  // the gate closes: off at 21:00
  EXPECT_FALSE(form_->SchedulerGate);
  encoder_.ClearLog();
  WriteFeed("Summer Rain;Anna Blue\r\n");
  Spin(400);
  EXPECT_TRUE(encoder_.Jobs().isEmpty());

  now_ = QDateTime(QDate(2026, 1, 6), QTime(8, 0));  // Tuesday: no events, still off
  Ticks(1);
  EXPECT_FALSE(form_->SchedulerGate);
  now_ = QDateTime(QDate(2026, 1, 12), QTime(8, 0));  // next Monday 08:00
  Ticks(1);
  EXPECT_TRUE(form_->SchedulerGate);
  WriteFeed("Summer Rain;Anna Blue\r\n");
  ASSERT_TRUE(
      WaitUntil([this] { return encoder_.Jobs().size() == 1 && encoder_.Jobs()[0].lastDataMs >= 0; }));
  EXPECT_TRUE(encoder_.Jobs()[0].data.startsWith("Anna Blue - Summer Rain "));
}

TEST_F(ExtrasOnTheRoad, UecpIdleRadioTextWhileNothingIsOnAir) {
  StartOnFeed(ftRawText, {},
              "[UECP_relay]\r\nPage_Visible=1\r\nUse_UECP_protocol=1\r\nRtextIdleString=Radio\xFFUno\r\n");
  encoder_.ClearLog();
  Seconds(1);  // the first one-second step sends it
  const QByteArray idle = UecpRadioTextFrame("Radio Uno");
  ASSERT_TRUE(WaitUntil([&] { return encoder_.Wire().Received().size() >= idle.size(); }));
  Seconds(30);  // not yet
  Spin(50);
  EXPECT_EQ(encoder_.Wire().Received(), idle);
  Seconds(1);  // 31 s after the first
  ASSERT_TRUE(WaitUntil([&] { return encoder_.Wire().Received().size() >= 2 * idle.size(); }));
  EXPECT_EQ(encoder_.Wire().Received(), idle + idle);
}

TEST_F(ExtrasOnTheRoad, InstantPsSetGoesOutOnceWhileTheDynamicPsWaits) {
  ASSERT_TRUE(WriteFile(dir_.filePath("instPSN.ini"),
                        "[instant_psn]\r\ninstPSN_String0=NEWS\r\ninstPSN_Duration0=1\r\n"
                        "instPSN_String1=FLASH\xFFON\r\ninstPSN_Duration1=2\r\n" +
                            EmptyPsRowsFrom(2)));
  WriteFeed("Summer Rain;Anna Blue\r\n");
  StartOnFeed(ftRawText, "\r\n", "[DynPSN]\r\nSendRtToPSN=1\r\n");
  ASSERT_TRUE(
      WaitUntil([this] { return encoder_.Jobs().size() == 1 && encoder_.Jobs()[0].lastDataMs >= 0; }));
  Ticks(1);  // the first dynamic-PS step
  ASSERT_EQ(PsTexts(), QList<QByteArray>{"  Anna  "});

  encoder_.ClearLog();
  form_->frm_instamessage->findChild<QPushButton*>("btSendcurrentSet")->click();
  EXPECT_TRUE(form_->frm_instamessage->FsendingInstPs());
  Ticks(11);  // NEWS goes out, stays 1 s
  EXPECT_EQ(PsTexts(), QList<QByteArray>{"  NEWS  "});
  Ticks(22);  // FLASH ON goes out, stays 2 s, then the set ends
  EXPECT_FALSE(form_->frm_instamessage->FsendingInstPs());
  Spin(50);
  EXPECT_EQ(PsTexts(), (QList<QByteArray>{"  NEWS  ", "FLASH ON"}));
  // Duration bytes twice the seconds; the set ends with the PS stop, and the dynamic PS of the
  // title stays stopped until the next title.
  EXPECT_EQ(quint8(encoder_.Jobs()[0].data[8]), 2);
  EXPECT_EQ(quint8(encoder_.Jobs()[1].data[8]), 4);
  EXPECT_EQ(encoder_.Payloads().last(), "020802");
  Ticks(50);
  Spin(50);
  EXPECT_EQ(PsTexts().size(), 2);
}

TEST_F(ExtrasOnTheRoad, InstantPsAutoSendRepeatsTheSet) {
  ASSERT_TRUE(WriteFile(dir_.filePath("instPSN.ini"),
                        "[General]\r\nAutoPsSInterval=2\r\n"
                        "[instant_psn]\r\ninstPSN_String0=HELLO\r\ninstPSN_Duration0=1\r\n" +
                            EmptyPsRowsFrom(1)));
  StartOnFeed(ftRawText, {});
  encoder_.ClearLog();
  // Switched on while idle, auto send starts the set at once.
  form_->frm_instamessage->cbAutoSendEnable->click();
  EXPECT_TRUE(form_->frm_instamessage->FsendingInstPs());
  Ticks(1);
  EXPECT_FALSE(form_->lbPSAutoSend->isHidden());
  EXPECT_EQ(PsTexts(), QList<QByteArray>{" HELLO  "});
  Ticks(11);  // it stays 1 s, then the set ends with a PS stop and waits 2 s
  Spin(50);
  EXPECT_EQ(encoder_.Payloads(), (QList<QByteArray>{"020801", "020802"}));
  Ticks(19);
  Spin(50);
  EXPECT_EQ(PsTexts().size(), 1);
  Ticks(1);
  EXPECT_EQ(PsTexts(), (QList<QByteArray>{" HELLO  ", " HELLO  "}));
}
