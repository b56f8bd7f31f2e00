/*
 * Sets up and drives the bridge's real main window for tests. SetUp points TRESSIK_HOME at a
 * temporary folder, and settings must be written before ShowWindow or ShowWindowTickedByHand
 * creates the window. WaitConnected then waits for both ends of the link. The hand-ticked variant
 * drops every connection of the main timer's timeout, so only Ticks and Seconds run its handler.
 * TearDown destroys the window before the environment and clock source are reset.
 */
#include "tests/rds_bridge/BridgeWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>

#include "device_comm/IPSerComm.h"
#include "rds_bridge/core/BridgeClock.h"
#include "tests/common/TestSupport.h"

using testsupport::WaitUntil;
using testsupport::WriteFile;

void BridgeWindowFixture::SetUp() {
  qputenv("TRESSIK_HOME", dir_.path().toLocal8Bit());
  ASSERT_TRUE(QDir(dir_.path()).mkdir("comports"));
  ASSERT_TRUE(WriteFile(dir_.filePath("notaport"), ""));
  // COM1 is a symbolic link to an empty regular file rather than a device.
  ASSERT_TRUE(QFile::link(dir_.filePath("notaport"), dir_.filePath("comports/COM1")));
}

void BridgeWindowFixture::TearDown() {
  form_.reset();
  qunsetenv("TRESSIK_HOME");
  bridgeclock::SetClockSource({});
}

void BridgeWindowFixture::WriteEncoderSettings(const QByteArray& extra) {
  // Listening first gives the port number that the settings line needs.
  ASSERT_TRUE(encoder_.Wire().ListenTcp());
  ASSERT_TRUE(WriteFile(Ini(), "[General]\r\nCommInterface=1\r\nIpCommAddress=127.0.0.1\r\nIpCommPort=" +
                                   QByteArray::number(encoder_.Wire().Port()) + "\r\n" + extra));
}

void BridgeWindowFixture::ShowWindow() {
  form_ = std::make_unique<TForm1>();
  form_->show();
  ASSERT_TRUE(WaitUntil([this] { return form_->fchangetimer->isActive(); }));
}

bool BridgeWindowFixture::WaitConnected() {
  return WaitUntil([this] { return form_->Vacomm1->Active() && encoder_.Wire().HasClient(); });
}

void BridgeWindowFixture::StartOnFeed(int fileType, const QByteArray& general, const QByteArray& sections) {
  // FilePath ends with a slash and FileName is np.xml, so the watched file is exactly Feed().
  const QByteArray feed = "FileType=" + QByteArray::number(fileType) +
                          "\r\nFilePath=" + dir_.path().toUtf8() + "/\r\nFileName=np.xml\r\nEnableRT=1\r\n";
  ASSERT_NO_FATAL_FAILURE(WriteEncoderSettings(feed + general + sections));
  ASSERT_NO_FATAL_FAILURE(ShowWindowTickedByHand());
  ASSERT_TRUE(WaitConnected());
}

void BridgeWindowFixture::ShowWindowTickedByHand() {
  form_ = std::make_unique<TForm1>();
  // A file the tests make unreadable is retried without the automation's pause.
  form_->FileRetryPauseMs = 1;
  // The window starts its timer again at every activation: only the tick's connection goes.
  QObject::disconnect(form_->Thdtimer, &QTimer::timeout, nullptr, nullptr);
  form_->show();
  ASSERT_TRUE(WaitUntil([this] { return form_->fchangetimer->isActive(); }));
}

void BridgeWindowFixture::WriteFeed(const QByteArray& bytes) {
  ASSERT_TRUE(WriteFile(Feed(), bytes));
  // Each write gets a modification time one second past the last one (1700000001, then 1700000002,
  // and so on), so a watch comparing times sees a change even for writes within the same real
  // second.
  const timespec t{1700000000 + ++feedVersion_, 0};
  const timespec times[2] = {t, t};
  // Sets both access and modification times; flags 0 follows symbolic links.
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Feed()).constData(), times, 0), 0);
}

void BridgeWindowFixture::Ticks(int n) {
  for (int i = 0; i < n; ++i) form_->ThdtimerTimer();
}

void BridgeWindowFixture::Seconds(int n) {
  for (int i = 0; i < n; ++i) {
    form_->SecondTickCounter = 0;
    form_->ThdtimerTimer();
  }
}

void BridgeWindowFixture::SetClock(const QDateTime& when) {
  now_ = when;
  // The lambda reads now_ at every call, so assigning now_ later moves the clock without calling
  // SetClockSource again.
  bridgeclock::SetClockSource([this] { return now_; });
}

QStringList BridgeWindowFixture::Log() const {
  QStringList lines;
  for (QTextBlock b = form_->Memo2->document()->begin(); b.isValid(); b = b.next())
    if (!b.text().isEmpty()) lines << b.text().mid(17);  // without the stamp
  return lines;
}
