// The firmware loader's two costs.
//
// BM_ReadHex1MB: reading a 1 MiB image given as Intel HEX (16 data bytes a record, 2.95 MB of
// text) into the segment list, beside srec_cat (Debian package srecord) converting the same file
// to binary in the same run where it is installed. Counters: our milliseconds, and srec_cat's and
// their ratio (ours over srec_cat's; below 1 is faster) where srec_cat ran.
//
// BM_Upload: an update of a 16 KiB image (1 KiB in the shortest form) over a pseudo-terminal with
// the simulated boot loader, its answers paced as a line of the argument's baud would carry them
// (0: unpaced). Counters:
// payload bytes per second of the block transfer and of the whole update, and the block
// transfer's rate over the line's 960 bytes per second at 9600 baud (8N1).
#include <benchmark/benchmark.h>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "device_comm/IPSerComm.h"
#include "firmware_loader/uploader.h"
#include "tests/common/BenchMain.h"
#include "tests/common/TestSupport.h"
#include "tests/sim/PeerThread.h"
#include "tests/sim/SimBootloader.h"
#include "tests/sim/SimFirmware.h"

namespace {

double Ms(const QElapsedTimer& t) {
  return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

void BM_ReadHex1MB(benchmark::State& state) {
  const QString srecCat = QStandardPaths::findExecutable(QStringLiteral("srec_cat"));
  QTemporaryDir dir;
  const QString hex = dir.filePath(QStringLiteral("image.hex"));
  testsupport::WriteFile(hex, simfw::HexText({{0, simfw::Pattern(1 << 20)}}));
  ClUploader uploader;
  double oursMs = 0;
  double srecMs = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    const bool loaded = uploader.LoadFile(hex);
    const double ms = Ms(t);
    if (!loaded || uploader.Segments().ByteSize() != (1u << 20)) {
      state.SkipWithError("the image did not load");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
    oursMs += ms;

    if (srecCat.isEmpty()) continue;
    QProcess srec;
    t.start();
    srec.start(srecCat, {hex, QStringLiteral("-intel"), QStringLiteral("-o"), dir.filePath("image.bin"),
                         QStringLiteral("-binary")});
    if (!srec.waitForFinished(60000) || srec.exitCode() != 0) {
      state.SkipWithError("srec_cat failed");
      return;
    }
    srecMs += Ms(t);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = oursMs / n;
  if (srecCat.isEmpty()) return;
  state.counters["srec_cat_ms"] = srecMs / n;
  state.counters["ratio"] = oursMs / srecMs;
}
BENCHMARK(BM_ReadHex1MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(BenchShortest() ? 1 : 5);

void BM_Upload(benchmark::State& state) {
  const int imageBytes = BenchShortest() ? 1024 : 16 * 1024;
  const int baud = static_cast<int>(state.range(0));
  QTemporaryDir dir;
  QDir(dir.path()).mkdir(QStringLiteral("comports"));
  PeerThread<SimBootloader> sim;
  bool opened = false;
  sim.Run([&](SimBootloader* s) {
    opened = s->Wire().OpenPty(dir.filePath(QStringLiteral("comports/COM3")));
    s->SetLineBaud(baud);
  });
  TMycomm comm;
  comm.SetPortsFolder(dir.path());
  comm.SetPortNum(3);
  comm.Open();
  if (!opened || !comm.Active()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  comm.SetMonitorEvents(commevent::kRxChar);

  ClUploader uploader;
  uploader.MyComm = &comm;
  QElapsedTimer clock;
  double blocksFrom = 0;
  double blocksTo = 0;
  uploader.ReportLines = [&](const QString& line) {
    if (line.contains(QLatin1String("Programming segment:"))) blocksFrom = Ms(clock);
    if (line.endsWith(QLatin1String("Starting application"))) blocksTo = Ms(clock);
  };
  QBuffer text;
  text.setData(simfw::HexText({{0, simfw::Pattern(imageBytes)}}));
  uploader.LoadFromStream(text);

  double blockMs = 0;
  double wholeMs = 0;
  for (auto _ : state) {
    clock.start();
    if (!uploader.DoPgm()) {
      state.SkipWithError("the update failed");
      return;
    }
    const double ms = Ms(clock);
    state.SetIterationTime(ms / 1000.0);
    wholeMs += ms;
    blockMs += blocksTo - blocksFrom;
  }
  const double bytes = static_cast<double>(imageBytes) * static_cast<double>(state.iterations());
  state.counters["payload_Bps"] = bytes / (blockMs / 1000.0);
  state.counters["whole_update_Bps"] = bytes / (wholeMs / 1000.0);
  state.counters["over_960_Bps"] = bytes / (blockMs / 1000.0) / 960.0;
}
BENCHMARK(BM_Upload)->Arg(9600)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
