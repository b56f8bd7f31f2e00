// The weekly schedule and the instant PS window on the running main window: the status change
// holding RDS back and letting it through (and, in the customer mode, switching the watched
// file), the Tools menu's "Scheduler" and "Instant PS".
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include "rds_bridge/AppSettings.h"
#include "rds_bridge/StatusLamp.h"
#include "rds_bridge/u_instmessage.h"
#include "rds_bridge/ufrmSchedule.h"
#include "tests/common/TestSupport.h"
#include "tests/rds_bridge/BridgeWindowFixture.h"

using testsupport::ReadFile;
using testsupport::Spin;
using testsupport::WaitUntil;
using testsupport::WriteFile;

namespace {

// Monday 5 January 2026.
QDateTime Monday(int h, int m) {
  return QDateTime(QDate(2026, 1, 5), QTime(h, m));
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
    ASSERT_NO_FATAL_FAILURE(ShowWindow());
    ASSERT_TRUE(WaitConnected());
  }
  // The schedule's status at `when`, as the main timer asks for it.
  bool CheckAt(const QDateTime& when) {
    now_ = when;
    return form_->Scheduler->CheckState();
  }
  quint32 CaptionColour() const { return form_->lbRt->property("CaptionColor").toUInt(); }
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
  EXPECT_EQ(AppSettings::FilePath, "/srv/main/");
  EXPECT_EQ(AppSettings::FileName, "now.txt");
  EXPECT_FALSE(CheckAt(Monday(20, 0)));
  EXPECT_EQ(AppSettings::FilePath, "/srv/alt/");
  EXPECT_EQ(AppSettings::FileName, "other.txt");
  EXPECT_EQ(form_->ldScheduler->Color(), lampcolor::kRed);
  EXPECT_EQ(CaptionColour(), lampcolor::kBlue);
  Spin(100);
  EXPECT_TRUE(encoder_.Frames().isEmpty());
  EXPECT_TRUE(CheckAt(Monday(8, 30)));
  EXPECT_EQ(AppSettings::FilePath + AppSettings::FileName, "/srv/main/now.txt");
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
