// Benchmark programs run with a real application object (offscreen unless a platform is set), so
// sockets, timers and windows behave as in the programs. A program whose benchmarks reported an
// error (SkipWithError: it did not start or complete), or that ran none, ends with exit code 1.
#include "tests/common/BenchMain.h"

#include <benchmark/benchmark.h>
#include <QApplication>

#include <string>
#include <vector>

namespace {

// Passes every report on to the display the command line chose, counting the runs and the errors.
class CountingReporter : public benchmark::BenchmarkReporter {
 public:
  explicit CountingReporter(benchmark::BenchmarkReporter* display) : display_(display) {}
  bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      ++ran;
      if (run.error_occurred) ++failed;
    }
    display_->ReportRuns(runs);
  }
  void Finalize() override { display_->Finalize(); }

  int ran = 0;
  int failed = 0;

 private:
  benchmark::BenchmarkReporter* display_;  // the library's own
};

}  // namespace

bool BenchShortest() {
  return !qEnvironmentVariableIsEmpty("BENCH_SHORTEST");
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The shortest form: a benchmark without fixed iterations stops after its first pass.
  std::vector<char*> args(argv, argv + argc);
  std::string onePass = "--benchmark_min_time=0.000000001";
  if (BenchShortest()) args.insert(args.begin() + 1, onePass.data());
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  CountingReporter reporter(benchmark::CreateDefaultDisplayReporter());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.failed > 0 || reporter.ran == 0 ? 1 : 0;
}
