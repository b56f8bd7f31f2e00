// From a now-playing file being replaced to the RadioText frame on the wire: the bridge's real
// window and road (file watch, reader, pass, native RadioText job) against the simulated encoder
// over loopback TCP. The watch looks at the file every 100 ms, so that poll is the floor of the
// worst case and half of it the expected median; the counters give median and worst of 20 items
// in milliseconds beside the poll interval.
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "device_comm/IPSerComm.h"
#include "rds_bridge/window/Unit1.h"
#include "tests/common/BenchMain.h"
#include "tests/common/TestSupport.h"
#include "tests/sim/SimEncoder.h"

using testsupport::WriteFile;

namespace {

constexpr int kItems = 20;
constexpr int kPollMs = 100;

// Unlike the tests' wait, no pause between looks: the pause would add to the latency measured.
bool SpinUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

void BM_NowPlayingToRadioTextFrame(benchmark::State& state) {
  QTemporaryDir home;
  qputenv("TRESSIK_HOME", home.path().toLocal8Bit());
  QDir(home.path()).mkdir("comports");
  WriteFile(home.filePath("notaport"), "");
  QFile::link(home.filePath("notaport"), home.filePath("comports/COM1"));

  SimEncoder encoder;
  if (!encoder.Wire().ListenTcp()) {
    state.SkipWithError("no loopback listener");
    return;
  }
  const QString feed = home.filePath("np.txt");
  WriteFile(home.filePath("tressik.ini"),
            "[General]\r\nCommInterface=1\r\nIpCommAddress=127.0.0.1\r\nIpCommPort=" +
                QByteArray::number(encoder.Wire().Port()) + "\r\nFileType=2\r\nFilePath=" +
                home.path().toUtf8() + "/\r\nFileName=np.txt\r\nEnableRT=1\r\nCopyRdsFile=1\r\n");

  auto form = std::make_unique<TForm1>();
  form->show();
  if (!SpinUntil([&] { return form->fchangetimer->isActive() && encoder.Wire().HasClient(); }, 5000)) {
    state.SkipWithError("the bridge did not connect");
    return;
  }

  QElapsedTimer clock;
  clock.start();
  qint64 frameAtNs = -1;
  QObject::connect(&encoder, &SimEncoder::frameReceived, [&](const QByteArray& payload) {
    if (payload == "020501" && frameAtNs < 0) frameAtNs = clock.nsecsElapsed();
  });

  std::vector<double> latenciesMs;
  QRandomGenerator random(20260305);
  int item = 0;
  for (auto _ : state) {
    const int jobsBefore = static_cast<int>(encoder.Jobs().size());
    // The automation's way: a new file written aside and renamed over the old one.
    const QString temp = feed + ".new";
    WriteFile(temp, "Song " + QByteArray::number(++item) + ";Artist\r\n");
    frameAtNs = -1;
    const qint64 replacedAtNs = clock.nsecsElapsed();
    QFile::remove(feed);
    QFile::rename(temp, feed);
    if (!SpinUntil([&] { return frameAtNs >= 0; }, 5000)) {
      state.SkipWithError("no RadioText frame");
      break;
    }
    const double ms = (frameAtNs - replacedAtNs) / 1e6;
    latenciesMs.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
    // Let the job's data phase end before the next item, so the encoder is free; then wait a
    // while, so the items fall at every phase of the 100 ms watch.
    SpinUntil([&] { return encoder.Jobs().size() > jobsBefore && encoder.Jobs().back().lastDataMs >= 0; },
              5000);
    const int settleMs = static_cast<int>(random.bounded(2 * kPollMs));
    SpinUntil([] { return false; }, settleMs);
  }
  if (latenciesMs.empty()) return;
  std::sort(latenciesMs.begin(), latenciesMs.end());
  const std::size_t n = latenciesMs.size();
  const double median = n % 2 ? latenciesMs[n / 2] : (latenciesMs[n / 2 - 1] + latenciesMs[n / 2]) / 2;
  state.counters["median_ms"] = median;
  state.counters["worst_ms"] = latenciesMs.back();
  state.counters["best_ms"] = latenciesMs.front();
  state.counters["poll_ms"] = kPollMs;
  form.reset();
  qunsetenv("TRESSIK_HOME");
}

}  // namespace

BENCHMARK(BM_NowPlayingToRadioTextFrame)
    ->Iterations(BenchShortest() ? 1 : kItems)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
