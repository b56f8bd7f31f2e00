// The Tressik program itself: one copy per user, and SIGTERM closing it as its window's close
// would (stop frames, settings saved). Also the single-instance stand-in on its own.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/stat.h>

#include "platform/SingleInstance.h"
#include "tests/common/TestSupport.h"
#include "tests/sim/SimEncoder.h"

using testsupport::ReadFile;
using testsupport::Spin;
using testsupport::WaitUntil;
using testsupport::WriteFile;

namespace {

TEST(SingleInstanceLock, SecondHolderIsRefusedAndRaisesTheFirst) {
  QTemporaryDir runtime;
  SingleInstance first("Probe", runtime.path());
  ASSERT_TRUE(first.TryLock());
  int raised = 0;
  first.OnRaiseRequested = [&raised] { ++raised; };

  SingleInstance second("Probe", runtime.path());
  EXPECT_FALSE(second.TryLock());
  EXPECT_TRUE(second.RaiseRunningCopy());
  EXPECT_TRUE(WaitUntil([&raised] { return raised == 1; }));
}

TEST(SingleInstanceLock, LockOfACopyThatDiedIsTakenOver) {
  QTemporaryDir runtime;
  // What a copy that was killed leaves behind: its lock file naming a process that is gone.
  QProcess gone;
  gone.start("true");
  ASSERT_TRUE(gone.waitForFinished());
  const qint64 deadPid = gone.processId() > 0 ? gone.processId() : 999999;
  ASSERT_TRUE(
      WriteFile(QDir(runtime.path()).filePath("Probe.lock"),
                QByteArray::number(deadPid) + "\nProbe\n" + QSysInfo::machineHostName().toUtf8() + "\n"));
  SingleInstance next("Probe", runtime.path());
  EXPECT_TRUE(next.TryLock());
}

TEST(SingleInstanceLock, NoPlaceForTheLockIsNoCopyRunning) {
  QTemporaryDir runtime;
  ASSERT_TRUE(WriteFile(QDir(runtime.path()).filePath("plain"), ""));
  const QString folder = QDir(runtime.path()).filePath("plain/run");
  SingleInstance first("Probe", folder);
  EXPECT_TRUE(first.TryLock());
  SingleInstance second("Probe", folder);
  EXPECT_TRUE(second.TryLock());
}

#ifdef TRESSIK_EXE
class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(encoder_.Wire().ListenTcp());
    ASSERT_TRUE(WriteFile(Ini(), "[General]\r\nCommInterface=1\r\nIpCommAddress=127.0.0.1\r\nIpCommPort=" +
                                     QByteArray::number(encoder_.Wire().Port()) +
                                     "\r\nMyId=Radio Quattro\r\n"));
  }
  void TearDown() override {
    for (QProcess* p : {&first_, &second_}) {
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished();
      }
    }
  }
  QString Ini() const { return QDir(home_.path()).filePath("tressik.ini"); }
  // In the settings folder `folder`, the fixture's by default.
  void Launch(QProcess& p, const QString& folder = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TRESSIK_HOME", folder.isEmpty() ? home_.path() : folder);
    env.insert("XDG_RUNTIME_DIR", runtime_.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(TRESSIK_EXE, {});
    ASSERT_TRUE(p.waitForStarted());
  }
  // Runs the started first copy until its standard error holds `text`, then closes it with
  // SIGTERM; `err` gets all it wrote there.
  void CloseOnceSaid(const QString& text, QString& err) {
    ASSERT_TRUE(WaitUntil([&] {
      err += QString::fromLocal8Bit(first_.readAllStandardError());
      return err.contains(text) || first_.state() == QProcess::NotRunning;
    }));
    ASSERT_EQ(first_.state(), QProcess::Running) << qPrintable(err);
    ::kill(static_cast<pid_t>(first_.processId()), SIGTERM);
    ASSERT_TRUE(Ended(first_));
    err += QString::fromLocal8Bit(first_.readAllStandardError());
    EXPECT_EQ(first_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first_.exitCode(), 0);
  }
  // Runs the event loop (the encoder lives on it) until the process has ended; a bound shorter
  // than the generous one is for a process that must not end.
  static bool Ended(QProcess& p, int ms = testsupport::kEventBoundMs) {
    return WaitUntil([&p] { return p.state() == QProcess::NotRunning; }, ms);
  }

  QTemporaryDir home_;
  QTemporaryDir runtime_;
  SimEncoder encoder_;
  QProcess first_;
  QProcess second_;
};

TEST_F(Program, SecondCopyIsRefusedAndLeavesTheSettingsAlone) {
  Launch(first_);
  ASSERT_TRUE(WaitUntil([this] { return encoder_.Wire().HasClient(); }));
  const QByteArray settings = ReadFile(Ini());

  Launch(second_);
  ASSERT_TRUE(Ended(second_));
  EXPECT_EQ(second_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second_.exitCode(), 0);
  EXPECT_TRUE(second_.readAllStandardError().contains("Tressik is already running"));
  EXPECT_EQ(ReadFile(Ini()), settings);
  EXPECT_EQ(first_.state(), QProcess::Running);
}

TEST_F(Program, SigtermSendsTheStopFramesAndSavesTheSettings) {
  Launch(first_);
  ASSERT_TRUE(WaitUntil([this] { return encoder_.Wire().HasClient(); }));
  // The listener accepts before the program has seen its connection come up; once its first
  // activation (which waits up to a second for the connection) is over, it has.
  Spin(1500);
  ASSERT_FALSE(ReadFile(Ini()).contains("[DynPSN]"));
  ::kill(static_cast<pid_t>(first_.processId()), SIGTERM);
  ASSERT_TRUE(Ended(first_));
  EXPECT_EQ(first_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first_.exitCode(), 0);
  ASSERT_TRUE(WaitUntil([this] { return encoder_.Frames().size() >= 2; }));
  // In this order; the pause between them is counted in the window's close test.
  EXPECT_EQ(encoder_.Payloads(), (QList<QByteArray>{"020802", "020502"}));
  const QByteArray saved = ReadFile(Ini());
  EXPECT_TRUE(saved.contains("MyId=Radio Quattro\r\n"));
  EXPECT_TRUE(saved.contains("[DynPSN]\r\n"));

  // The lock went with the process: the next start runs.
  Launch(second_);
  EXPECT_FALSE(Ended(second_, 1500));
}

TEST_F(Program, SigintClosesTheSameWay) {
  Launch(first_);
  ASSERT_TRUE(WaitUntil([this] { return encoder_.Wire().HasClient(); }));
  ::kill(static_cast<pid_t>(first_.processId()), SIGINT);
  ASSERT_TRUE(Ended(first_));
  EXPECT_EQ(first_.exitCode(), 0);
  EXPECT_TRUE(ReadFile(Ini()).contains("[DynPSN]\r\n"));
}
// A settings folder that cannot be written: every settings file the close cannot write is named,
// as tressik.ini is at the start, and the bridge ends as usual.
TEST_F(Program, SettingsFilesThatCannotBeWrittenAreNamed) {
  ASSERT_EQ(::chmod(QFile::encodeName(home_.path()).constData(), 0555), 0);
  testsupport::BindPermissions(first_);
  Launch(first_);
  QString err;
  // The start writes back the keys tressik.ini lacks, which fails.
  CloseOnceSaid("Unable to write to " + Ini(), err);
  ::chmod(QFile::encodeName(home_.path()).constData(), 0700);
  for (const char* file : {"schedule.ini", "instPSN.ini"})
    EXPECT_TRUE(err.contains("Unable to write to " + QDir(home_.path()).filePath(file))) << qPrintable(err);
}

// A settings folder that cannot be made: each file is named with the folder and why, not with
// the missing folder of the file.
TEST_F(Program, SettingsFolderThatCannotBeMadeIsNamedWithWhy) {
  ASSERT_TRUE(WriteFile(QDir(home_.path()).filePath("plain"), ""));
  const QString folder = QDir(home_.path()).filePath("plain/settings");
  Launch(first_, folder);
  const QString why = ": the folder " + folder + " could not be made (Not a directory)\n";
  QString err;
  ASSERT_NO_FATAL_FAILURE(CloseOnceSaid("tressik.ini", err));
  for (const char* file : {"tressik.ini", "schedule.ini", "instPSN.ini"})
    EXPECT_TRUE(err.contains("Unable to write to " + folder + "/" + file + why)) << qPrintable(err);
}

// On a full disk no settings file loses a byte, none is made empty, and each is named with why;
// the bridge ends as usual.
TEST_F(Program, FullDiskLeavesTheSettingsFilesAsTheyWere) {
  const QByteArray held = ReadFile(Ini());
  // No file grows past what tressik.ini holds: the keys the start writes back do not fit, nor do
  // the schedule and the instant PS set the close writes.
  testsupport::LimitFileSize(first_, held.size());
  Launch(first_);
  QString err;
  ASSERT_NO_FATAL_FAILURE(CloseOnceSaid("tressik.ini", err));
  for (const char* file : {"tressik.ini", "schedule.ini", "instPSN.ini"})
    EXPECT_TRUE(
        err.contains("Unable to write to " + QDir(home_.path()).filePath(file) + ": File too large\n"))
        << qPrintable(err);
  EXPECT_EQ(ReadFile(Ini()), held);
  EXPECT_EQ(QDir(home_.path()).entryList(QDir::Files), QStringList{"tressik.ini"});
}
#endif

}  // namespace
