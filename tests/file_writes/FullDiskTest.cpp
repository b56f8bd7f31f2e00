// Every file either program writes, on a disk that fills while it is written: the write fails
// with the system's reason, and every file of the folder stays byte for byte (and mode for mode)
// as it was, with no temporary file left behind. The disk is made full without root: each writer
// runs in a child process whose files may not grow past a few bytes more than the file it
// writes held, so the write fails part of the way, or at once.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <optional>

#include "console/core/device/InitIni.h"
#include "console/core/processor/PresetFile.h"
#include "console/core/processor/SystemFile.h"
#include "console/core/rds/RdsFile.h"
#include "console/window/controls/Tscale.h"
#include "rds_bridge/core/BridgeClock.h"
#include "rds_bridge/core/BridgeConfig.h"
#include "rds_bridge/core/BridgeLog.h"
#include "rds_bridge/core/InstantPsSet.h"
#include "rds_bridge/core/NowPlayingFile.h"
#include "rds_bridge/core/WordFilter.h"
#include "rds_bridge/core/uschedule.h"
#include "tests/common/TestSupport.h"

namespace {

using testsupport::ReadFile;
using testsupport::WithFileSizeLimit;
using testsupport::WriteFile;

// How much the full disk lets a file grow past the one written held.
constexpr qint64 kRoom = 8;

struct FileState {
  QByteArray bytes;
  QFileDevice::Permissions permissions;
  friend bool operator==(const FileState&, const FileState&) = default;
};

// Every file of the folder.
std::map<QString, FileState> FolderState(const QString& folder) {
  std::map<QString, FileState> files;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
    const QString path = QDir(folder).filePath(name);
    files[name] = {ReadFile(path), QFile::permissions(path)};
  }
  return files;
}

struct Writer {
  const char* what;
  const char* file;                // the file written, in the row's folder
  std::optional<QByteArray> held;  // what it holds before; none: it is not there
  std::map<QString, QByteArray> others;
  // Writes, given the folder with its trailing "/"; what the writer tells of the failure.
  std::function<QString(const QString& folder)> write;
  const char* told;  // what the failure's report holds
  // The file's mode before; init.ini is always narrowed to its owner, so it is kept so.
  QFileDevice::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
};

constexpr QFileDevice::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

constexpr char kTooLarge[] = "File too large";

const QByteArray kInitIniWithoutPassCode =
    "; the station's console\r\n[General]\r\nIpAddress=10.0.0.7\r\nIpPort=54000\r\nCommInterface=1\r\n";
const QByteArray kInitIni = kInitIniWithoutPassCode + "PassCode=ded4abfa\r\n";
const QByteArray kTressikIni =
    "[General]\r\nCommInterface=1\r\nIpCommAddress=10.0.0.9\r\nIpCommPort=54001\r\nFileType=2\r\n"
    "FilePath=/srv/feeds/\r\nFileName=nowplaying.txt\r\n";

TSetupModel PresetModel() {
  TSetupModel model;
  model.HasPresets = true;
  return model;
}

// A line of the day log of 5 March 2026, at noon.
QString AppendDayLogLine(const QString& folder) {
  bridgeclock::SetClockSource([] { return QDateTime(QDate(2026, 3, 5), QTime(12, 0, 1)); });
  return AppendDayLog(folder + "log_", "05/03/26 12:00:01 RT+:Anna Blue Summer Rain");
}

const Writer kWriters[] = {
    {"init.ini at start, writing back the keys it lacks",
     "init.ini",
     kInitIni,
     {},
     [](const QString& f) { return initini::ReadInitSettings(f + "init.ini", 0, 0).WriteError; },
     kTooLarge,
     kOwnerOnly},
    {"init.ini after a connect and at close",
     "init.ini",
     kInitIni,
     {},
     [](const QString& f) {
       initini::TSavedConnection c;
       c.IpAddress = "10.0.0.8";
       c.WindowPos = QPoint(40, 30);
       return initini::WriteConnection(f + "init.ini", c);
     },
     kTooLarge,
     kOwnerOnly},
    {"init.ini, Store PassCode to disk",
     "init.ini",
     kInitIniWithoutPassCode,
     {},
     [](const QString& f) { return initini::WritePassCode(f + "init.ini", "4321"); },
     kTooLarge,
     kOwnerOnly},
    {"init.ini made at the first start",
     "init.ini",
     std::nullopt,
     {},
     [](const QString& f) { return initini::ReadInitSettings(f + "init.ini", 0, 0).WriteError; },
     kTooLarge},
    {"tressik.ini at start, writing back the keys it lacks",
     "tressik.ini",
     kTressikIni,
     {},
     [](const QString& f) {
       TBridgeSettings settings;
       QStringList invalid;
       return ReadSettings(f + "tressik.ini", settings, invalid);
     },
     kTooLarge},
    {"tressik.ini saved",
     "tressik.ini",
     kTressikIni,
     {},
     [](const QString& f) { return WriteSettings(f + "tressik.ini", TBridgeSettings()); },
     kTooLarge},
    {"schedule.ini (and the editor's scheduler.ini)",
     "schedule.ini",
     "[Day_1]\r\ncount=0\r\n",
     {},
     [](const QString& f) {
       TScheduler week;
       week.Day(1).Add()->SetStartTime(8 * 3600 * 1000);
       return week.SaveToFile(f + "schedule.ini");
     },
     kTooLarge},
    {"schedule.ini made at the first close",
     "schedule.ini",
     std::nullopt,
     {},
     [](const QString& f) { return TScheduler().SaveToFile(f + "schedule.ini"); },
     kTooLarge},
    {"instPSN.ini made at the first close",
     "instPSN.ini",
     std::nullopt,
     {},
     [](const QString& f) { return TInstantPs().SaveConfig(f + "instPSN.ini"); },
     kTooLarge},
    {"instPSN.ini saved",
     "instPSN.ini",
     "[General]\r\nAutoPsSend=1\r\n",
     {},
     [](const QString& f) { return TInstantPs().SaveConfig(f + "instPSN.ini"); },
     kTooLarge},
    {"word_filter.txt from the configuration window",
     "word_filter.txt",
     "news\xFFWhole Word\xFF\r\n",
     {},
     [](const QString& f) {
       return SaveWordFilter(f, {{"news", {"Whole Word", {}}}, {"feat.", {"Replace with", "ft"}}});
     },
     kTooLarge},
    {"word_filter.txt converted from wordfilter.txt, which stays",
     "word_filter.txt",
     "gone\xFFWhole Word\xFF\r\n",
     {{"wordfilter.txt",
       "news\xA7Whole Word\r\nfeat.\xA7"
       "Any Occurrence\r\n"}},
     [](const QString& f) {
       QString notWritten;
       LoadWordFilter(f, &notWritten);
       return notWritten;
     },
     kTooLarge},
    {"day log, a line that goes part of the way",
     "log_05-03-2026.txt",
     "12:00:00: 05/03/26 12:00:00 TA ON\r\n",
     {},
     AppendDayLogLine,
     kTooLarge},
    {"day log, the day's first line", "log_05-03-2026.txt", std::nullopt, {}, AppendDayLogLine, kTooLarge},
    {"Cpy_ copy of the now-playing file",
     "Cpy_nowplaying.txt",
     "Rain;Anna\r\n",
     {{"nowplaying.txt", "Summer Rain;Anna Blue\r\n"}},
     [](const QString& f) { return CopyNowPlayingFile(f + "nowplaying.txt", f + "Cpy_nowplaying.txt"); },
     kTooLarge},
    {".rds file saved",
     "station.rds",
     "[Version]\r\nFileVersionMaj=0\r\n",
     {},
     [](const QString& f) { return SaveRdsFile(f + "station.rds", TRdsDataSet(), {}); },
     kTooLarge},
    {"preset file saved",
     "rock.kvan3",
     "[ProcInfo]\r\nDSP_VERSION=2\r\n",
     {},
     [](const QString& f) { return SavePresetFile(f + "rock.kvan3", TPresetSlot()).Error; },
     "rock.kvan3 could not be saved (File too large); the file on disk was not changed."},
    {"preset pack saved",
     "user.kvan3pack",
     "[ProcInfo_0]\r\nDSP_VERSION=2\r\n",
     {},
     [](const QString& f) { return SavePresetPack(f + "user.kvan3pack", TPresets()).Error; },
     "user.kvan3pack could not be saved (File too large); the file on disk was not changed."},
    {"system file saved",
     "site.kvansys",
     "[SetupInfo]\r\nSYS_MAJ=1\r\n",
     {},
     [](const QString& f) {
       return SaveSystemFile(f + "site.kvansys", TSetupRecord(), PresetModel(), {1, 0}).Error;
     },
     "site.kvansys could not be saved (File too large); the file on disk was not changed."},
    {"level scale picture",
     "scale.bmp",
     "an earlier picture",
     {},
     [](const QString& f) {
       TVgl_Scale scale;
       scale.resize(30, 100);
       // The control says only whether it saved.
       return scale.SaveToFile(f + "scale.bmp") ? QString() : QStringLiteral("not saved");
     },
     "not saved"},
};

TEST(FullDisk, EveryWriterLeavesEveryFileAsItWasAndSaysWhy) {
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.what);
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    if (w.held) {
      ASSERT_TRUE(WriteFile(folder + w.file, *w.held));
      // A failed write changes no mode either.
      ASSERT_TRUE(QFile::setPermissions(folder + w.file, w.mode));
    }
    for (const auto& [name, bytes] : w.others) ASSERT_TRUE(WriteFile(folder + name, bytes));
    const auto before = FolderState(dir.path());

    const QString told =
        WithFileSizeLimit(w.held.value_or(QByteArray()).size() + kRoom, [&] { return w.write(folder); });

    EXPECT_TRUE(told.contains(w.told)) << qPrintable(told);
    EXPECT_TRUE(FolderState(dir.path()) == before)
        << "now: " << qPrintable(QDir(dir.path()).entryList(QDir::Files).join(", "));
  }
}

}  // namespace
