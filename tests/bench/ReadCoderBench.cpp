// A full Read Coder of the console's window (log-in, information, all AF lists, RadioTexts, PS
// names and flags, the setup record) against the simulated device answering at once over
// loopback TCP. The item reader pauses a fixed 50 ms after every item, so the items read times
// 50 ms is the floor; the counter "ratio" is the time taken over that floor.
#include <benchmark/benchmark.h>
#include <QElapsedTimer>

#include "console/window/Unit1.h"
#include "device_comm/IPSerComm.h"
#include "device_comm/u_comm.h"
#include "tests/bench/BenchConsole.h"
#include "tests/common/BenchMain.h"
#include "tests/sim/SimDevice.h"
#include "tests/sim/SimDeviceData.h"

namespace {

void BM_ReadCoder(benchmark::State& state) {
  TBenchConsole console;
  SimDevice device;
  simdata::Fill(device, simdata::CoderOnly().Bytes());
  if (!device.Wire().ListenTcp()) {
    state.SkipWithError("no loopback listener");
    return;
  }
  TForm1 form;
  TBenchConsole::ConnectTcp(form, device.Wire().Port());
  if (!form.Vacomm1->Active()) {
    state.SkipWithError("not connected");
    return;
  }

  qint64 items = 0;
  double totalMs = 0;
  for (auto _ : state) {
    device.ClearLog();
    QElapsedTimer t;
    t.start();
    form.btReadCoderClick(nullptr);
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    state.SetIterationTime(ms / 1000.0);
    totalMs += ms;
    // Every request but the log-in is one item of the reader.
    items = device.Commands().size() - 1;
  }
  if (console.Dialogs() != 0 || !form.GotInfo()) state.SkipWithError("the read did not complete");
  const double floorMs = static_cast<double>(items) * 50.0;
  state.counters["items"] = static_cast<double>(items);
  state.counters["floor_ms"] = floorMs;
  state.counters["ratio"] = totalMs / static_cast<double>(state.iterations()) / floorMs;
}
BENCHMARK(BM_ReadCoder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(BenchShortest() ? 1 : 5);

}  // namespace
