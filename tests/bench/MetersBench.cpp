// What the console's meters cost while they run: the window connected over loopback TCP to the
// simulated device, which runs as a process of its own and answers every poll with moving levels,
// for 60 s of the window's own event loop (1 s in the shortest form). Arguments: the model (0 a preset
// processor: inputs, outputs, limiters, AGC; 1 an MPX changeover model: eight inputs, outputs, limiters and
// the MPX decoder's bars, four polls a turn) and the page shown (0 the connection page, where only the
// polling timer runs: the baseline; 1 the processor page with every bar moving).
//
// Counters: cpu_pct, the console's processor time (user and system) over the wall time, in
// percent of one core; rss_mb and peak_rss_mb, its resident memory at the end and at most;
// polls_per_s, the meter polls the device received (the timer's cadence on this machine);
// paints_per_s and passes_per_s, the widgets painted and the window's repaint passes;
// wakeups_per_s, the times the console's threads went to sleep and woke again (on an idle
// machine each costs more than most of the work done after it).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTabWidget>
#include <QTcpServer>
#include <QTimer>

#include <cstdio>

#include "console/XcbRepaints.h"
#include "console/window/ProcessorPage.h"
#include "console/window/Unit1.h"
#include "device_comm/IPSerComm.h"
#include "tests/bench/BenchConsole.h"
#include "tests/common/BenchMain.h"

namespace {

// As the console's main does, before the benchmarks' main makes the application object.
const bool kRepaintsAsInTheConsole = (PreferRepaintsWithoutXSharedMemory(), true);

double CpuSeconds() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
         static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// Voluntary context switches: a thread waited and was woken.
long Sleeps() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_nvcsw;
}

// A "Vm...:" line of /proc/self/status, in MiB.
double StatusMb(const char* key) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(key))
      return line.mid(static_cast<qsizetype>(qstrlen(key))).trimmed().split(' ')[0].toDouble() / 1024.0;
  return 0;
}

// Counts the paint events of widgets and the window's repaint passes.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  int passes = 0;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    if (e->type() == QEvent::UpdateRequest && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
      ++passes;
    return false;
  }
};

void RunLoop(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Starts the simulated device on a TCP port of loopback that no socket holds now (the simulator
// takes no port 0); another program may take that port before the device does, and the device
// then refuses it and ends, so a few ports are tried. Its port, or 0 where it did not start.
int StartDevice(QProcess& device, const QStringList& options) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost)) return 0;
    const QString port = QString::number(probe.serverPort());
    probe.close();
    device.start(QStringLiteral(SIMDEVICE_EXE), QStringList{"--tcp", port} + options);
    // "TCP 127.0.0.1:<port>", once it listens.
    while (!device.canReadLine() && device.waitForReadyRead(5000)) {
    }
    if (device.readLine().trimmed() == "TCP 127.0.0.1:" + port.toLatin1()) return port.toInt();
    device.kill();
    device.waitForFinished();
  }
  return 0;
}

void BM_Meters(benchmark::State& state) {
  const bool changeover = state.range(0) == 1;
  const bool processorPage = state.range(1) == 1;
  const int seconds = BenchShortest() ? 1 : 60;
  TBenchConsole console;

  QProcess device;
  const int port = StartDevice(device, {"--model", changeover ? "changeover" : "processor", "--moving"});
  if (port == 0) {
    state.SkipWithError("the simulated device did not start");
    return;
  }

  TForm1 form;
  TBenchConsole::ConnectTcp(form, port);
  form.btReadCoderClick(nullptr);
  if (!form.Vacomm1->Active() || !form.GotInfo() || console.Dialogs() != 0) {
    state.SkipWithError("not connected");
    return;
  }
  form.pcRDS->setCurrentWidget(processorPage ? static_cast<QWidget*>(form.pgAudioProcessor)
                                             : form.pageGeneral);
  RunLoop(1000);
  device.readAllStandardOutput();

  double cpuPct = 0;
  double pollsPerS = 0;
  double wakeupsPerS = 0;
  PaintCounter counter;
  qApp->installEventFilter(&counter);
  for (auto _ : state) {
    QElapsedTimer wall;
    const double cpu0 = CpuSeconds();
    const long sleeps0 = Sleeps();
    wall.start();
    RunLoop(seconds * 1000);
    const double wallS = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    const double cpuS = CpuSeconds() - cpu0;
    state.SetIterationTime(wallS);
    cpuPct = 100.0 * cpuS / wallS;
    wakeupsPerS = static_cast<double>(Sleeps() - sleeps0) / wallS;
    // The device logs every command it receives, one line each.
    pollsPerS = static_cast<double>(device.readAllStandardOutput().count("010BFFFFFFFF")) / wallS;
  }
  state.counters["cpu_pct"] = cpuPct;
  state.counters["rss_mb"] = StatusMb("VmRSS:");
  state.counters["peak_rss_mb"] = StatusMb("VmHWM:");
  state.counters["polls_per_s"] = pollsPerS;
  state.counters["paints_per_s"] = counter.paints / static_cast<double>(seconds);
  state.counters["passes_per_s"] = counter.passes / static_cast<double>(seconds);
  state.counters["wakeups_per_s"] = wakeupsPerS;
  qApp->removeEventFilter(&counter);
  device.kill();
  device.waitForFinished();
}
BENCHMARK(BM_Meters)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
