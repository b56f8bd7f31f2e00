// Loading and saving INI files of the sizes the programs keep: the bridge's schedule.ini with
// 2000 events on each of the seven days, through TScheduler as start-up and the settings save use
// it, and a file of the size of a full .rds file (two sections, about 1,350 keys), through IniFile
// as a load and a save of the console's RDS settings use it.
#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "platform/IniFile.h"
#include "rds_bridge/core/uschedule.h"
#include "tests/common/TestSupport.h"

using testsupport::WriteFile;

namespace {

constexpr int kEventsPerDay = 2000;

QByteArray ScheduleFile() {
  QByteArray file;
  for (int d = 0; d < TScheduler::kDays; ++d) {
    file += "[Day_" + QByteArray::number(d) + "]\r\ncount=" + QByteArray::number(kEventsPerDay) + "\r\n";
    for (int i = 0; i < kEventsPerDay; ++i) {
      const QByteArray n = QByteArray::number(i);
      file += "StartTime_" + n + "=" + ScheduleTimeText(i * 43000).toLatin1() + "\r\nStatus_" + n + "=" +
              QByteArray::number(i % 2) + "\r\n";
    }
  }
  return file;
}

// The keys of a .rds file in the order its save writes them, with a value of a typical length.
struct Key {
  QString name;
  QString value;
};

QList<Key> RdsKeys() {
  QList<Key> keys{{"FileVersionMaj", "0"}, {"FileVersionMin", "1"}, {"StationID", "Radio"}};
  for (int i = 0; i < 24; ++i) {
    keys.append(Key{QStringLiteral("PSN_String%1").arg(i), "RADIO  1"});
    keys.append(Key{QStringLiteral("PSN_Duration%1").arg(i), "5"});
  }
  for (int i = 0; i < 24; ++i) {
    keys.append(Key{QStringLiteral("AF_List_%1_FreqsCount").arg(i), "25"});
    keys.append(Key{QStringLiteral("AF_List_%1_ListName").arg(i), QStringLiteral("List %1").arg(i)});
    for (int j = 0; j < 25; ++j) {
      keys.append(Key{QStringLiteral("AF_List_%1_Freq_%2").arg(i).arg(j), QString::number(100 + j)});
      keys.append(Key{QStringLiteral("AF_List_%1_Name_%2").arg(i).arg(j), QStringLiteral("Town %1").arg(j)});
    }
  }
  keys.append(Key{"PTY", "10"});
  keys.append(Key{"PI", "D3A1"});
  for (int i = 0; i < 24; ++i) {
    keys.append(Key{QStringLiteral("Rtext%1").arg(i), QString(64, 'r')});
    keys.append(Key{QStringLiteral("RT%1").arg(i), "5"});
  }
  for (const char* flag :
       {"TP", "TA", "Music", "Stereo", "ArtificialHead", "Compressed", "RadioTextEnabled", "RdsAudioMute"})
    keys.append(Key{flag, "1"});
  return keys;
}

QString RdsSection(int index) {
  return index < 2 ? QStringLiteral("Version") : QStringLiteral("RDSSettings");
}

void BM_ScheduleFileLoad(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("schedule.ini");
  WriteFile(path, ScheduleFile());
  for (auto _ : state) {
    auto scheduler = std::make_unique<TScheduler>();
    scheduler->LoadFromFile(path);
    benchmark::DoNotOptimize(scheduler->Day(6).Count());
  }
  state.counters["events"] = TScheduler::kDays * kEventsPerDay;
}
BENCHMARK(BM_ScheduleFileLoad)->Unit(benchmark::kMillisecond);

// Over a file that holds the same week, as each settings save finds it; and into a new file.
void BM_ScheduleFileSave(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("schedule.ini");
  WriteFile(path, ScheduleFile());
  TScheduler scheduler;
  scheduler.LoadFromFile(path);
  const bool fresh = state.range(0) != 0;
  for (auto _ : state) {
    if (fresh) {
      state.PauseTiming();
      QFile::remove(path);
      state.ResumeTiming();
    }
    if (!scheduler.SaveToFile(path).isEmpty()) state.SkipWithError("not written");
  }
  state.SetLabel(fresh ? "new file" : "over the same week");
}
BENCHMARK(BM_ScheduleFileSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RdsSizedFileLoad(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("full.rds");
  const auto keys = RdsKeys();
  {
    IniFile ini(path);
    for (int i = 0; i < keys.size(); ++i) ini.WriteString(RdsSection(i), keys[i].name, keys[i].value);
    ini.UpdateFile();
  }
  for (auto _ : state) {
    const IniFile ini(path);
    qsizetype total = 0;
    for (int i = 0; i < keys.size(); ++i) total += ini.ReadString(RdsSection(i), keys[i].name, {}).size();
    benchmark::DoNotOptimize(total);
  }
  state.counters["keys"] = keys.size();
}
BENCHMARK(BM_RdsSizedFileLoad)->Unit(benchmark::kMillisecond);

void BM_RdsSizedFileSave(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("full.rds");
  const auto keys = RdsKeys();
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(path);
    state.ResumeTiming();
    IniFile ini(path);
    for (int i = 0; i < keys.size(); ++i) ini.WriteString(RdsSection(i), keys[i].name, keys[i].value);
    if (!ini.UpdateFile()) state.SkipWithError("not written");
  }
  state.counters["keys"] = keys.size();
}
BENCHMARK(BM_RdsSizedFileSave)->Unit(benchmark::kMillisecond);

}  // namespace
