// Months of running in seconds: the bridge's real window driven day after day on a hand-moved
// clock, against the simulated encoder over loopback TCP. Each day has an on edge at 08:00 and an
// off edge at 20:00 of the weekly schedule; titles and TA titles before, at and after the edges,
// one of them begun inside the clock-time job's wait and one inside the off edge's TA-off pair;
// TA's time limit, the dynamic PS with its repetition, UECP, the RadioText keep-alive, a day log
// of its own, and one of five encoder behaviours in turn: one-way, answering, late (answers from
// the third try on, after the bridge has given the job up, so they land between jobs), silent
// (every job times out) and dropped (the connection lost and made again). The waits run on a tick
// count that moves a second at each look, so they pass at once but for an answer that comes.
//
// The figures are what the run leaves behind per thousand schedule edges once past a warm-up:
// the heap in use (the slope of a line fitted to it day by day), Qt objects and open descriptors;
// beside them the heap's range over the run and what the full log memo costs, which is the bound
// of what the first days add. The log memo's text buffer keeps the lines it dropped until they
// are a good share of it, then compacts: the heap rises and falls by about a quarter of a
// megabyte over some sixty days, so the heap figure of the short form is that swing; the long
// form's is the one to read. The object and descriptor counts are exact in both.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>
#include <algorithm>
#include <memory>
#include <vector>

#include "device_comm/IPSerComm.h"
#include "rds_bridge/core/BridgeClock.h"
#include "rds_bridge/window/Unit1.h"
#include "tests/common/BenchMain.h"
#include "tests/common/TestSupport.h"
#include "tests/sim/PeerThread.h"
#include "tests/sim/SimEncoder.h"

using testsupport::WaitUntil;
using testsupport::WriteFile;

namespace {

constexpr int kWarmUpDays = 10;
constexpr int kEdgesPerDay = 2;
constexpr int kLogLines = 1023;
// Each look at the waits' tick count moves it this far: a wait of up to a second is one pass of
// the message loop, a handshake try (2 s) two, the second of which sleeps until the answer comes.
constexpr quint32 kLookMs = 1000;
constexpr quint32 kTryMs = 2000;

enum class EncoderFault : int { None = 0, Answering = 1, Late = 2, Silent = 3, Dropped = 4 };
constexpr int kFaults = 5;

qint64 HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<qint64>(m.uordblks + m.hblkhd);
}

int OpenDescriptors() {
  return static_cast<int>(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

// The slope of the least-squares line through (i, values[i]).
double Slope(const std::vector<qint64>& values) {
  const double n = static_cast<double>(values.size());
  if (n < 2) return 0;
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double x = static_cast<double>(i);
    const double y = static_cast<double>(values[i]);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

class LongRun {
 public:
  // False when the bridge did not reach the encoder.
  bool Start() {
    qputenv("TRESSIK_HOME", home_.path().toLocal8Bit());
    QDir(home_.path()).mkdir("comports");
    WriteFile(home_.filePath("notaport"), "");
    QFile::link(home_.filePath("notaport"), home_.filePath("comports/COM1"));
    WriteFile(home_.filePath("schedule.ini"), Schedule());
    const int port =
        encoder_.Get<int>([](SimEncoder* e) { return e->Wire().ListenTcp() ? e->Wire().Port() : 0; });
    if (port == 0) return false;
    WriteFile(home_.filePath("tressik.ini"),
              "[General]\r\nCommInterface=1\r\nIpCommAddress=127.0.0.1\r\nIpCommPort=" +
                  QByteArray::number(port) + "\r\nFileType=2\r\nFilePath=" + home_.path().toUtf8() +
                  "/\r\nFileName=np.txt\r\nEnableRT=1\r\nEnableTA=1\r\nTaTrigger=TRAFFIC\r\n"
                  "TAMaxDuration=4\r\nUseScheduler=1\r\nSaveLog=1\r\nMaxJobTime=-1\r\n"
                  "[ClockTime]\r\nSendCT=1\r\n[DynPSN]\r\nSendRtToPSN=1\r\nRepetitionDelay=2\r\n"
                  "[UECP_relay]\r\nPage_Visible=1\r\nUse_UECP_protocol=1\r\n");
    now_ = QDateTime(QDate(2026, 1, 5), QTime(7, 0));
    bridgeclock::SetClockSource([this] { return now_; });
    form_ = std::make_unique<TForm1>();
    // Both timers tick by hand: each day is a known sequence, whatever the machine's speed.
    QObject::disconnect(form_->Thdtimer, &QTimer::timeout, nullptr, nullptr);
    QObject::disconnect(form_->fchangetimer, &QTimer::timeout, nullptr, nullptr);
    form_->show();
    if (!WaitUntil([this] { return form_->fchangetimer->isActive() && Connected(); })) return false;
    ticks_ = std::make_unique<testsupport::HandTicks>(0, kLookMs);
    // The log memo full from the start, as after the first days (lines of a usual length); from
    // then on it keeps its size.
    const qint64 before = HeapInUse();
    for (int i = 0; i < kLogLines; ++i)
      form_->Memo2->appendPlainText(QStringLiteral("05/01/26 08:00:00 RT+:Anna Blue Morning %1").arg(i));
    fullLogBytes_ = HeapInUse() - before;
    return true;
  }

  ~LongRun() {
    form_.reset();
    ticks_.reset();
    bridgeclock::SetClockSource({});
    qunsetenv("TRESSIK_HOME");
  }

  // One day; false when the encoder could not be reached again after a drop.
  bool Day() {
    const QDate date = QDate(2026, 1, 5).addDays(day_);
    const auto fault = static_cast<EncoderFault>(day_ % kFaults);
    const QByteArray n = QByteArray::number(++day_);
    SetFault(fault);
    // The clock time of the minute (sent at second 59, once a second other than 0 or 59 has been
    // seen), into a new day log.
    At(date, QTime(7, 59, 30));
    At(date, QTime(7, 59, 59));
    At(date, QTime(8, 0));
    OnAir("Morning " + n + ";Anna Blue");
    Seconds(4);
    OnAir("Traffic;Radio Uno");
    Seconds(4);  // TA's time limit
    if (fault == EncoderFault::Dropped && !DropAndReconnect()) return false;
    OnAir("Evening " + n + ";Carl Green");
    // The keep-alive's plain 50 ms pause is the one wait no tick count shortens: a day in five.
    Seconds(fault == EncoderFault::None ? 12 : 2);
    At(date, QTime(19, 59, 30));
    // Just before the off edge, a title comes while the clock-time job holds the encoder; its
    // RadioText follows at the next look, once the encoder is free.
    OnAirInTheNextWait(day_ % 2 ? "Traffic;Radio Uno" : "Night " + n + ";Anna Blue");
    At(date, QTime(19, 59, 59));
    form_->fchangetimerTimer();
    // A TA title inside the off edge's TA-off pair, and a title just after the edge.
    OnAirInTheNextWait("Traffic;Radio Uno");
    At(date, QTime(20, 0));
    OnAir("Late " + n + ";Carl Green");
    Seconds(2);
    // What the encoder recorded is counted and let go: it is the simulator's, not the bridge's.
    encoder_.Run([this](SimEncoder* e) {
      for (const QByteArray& payload : e->Payloads()) {
        radioTexts_ += payload == nativeframe::kRadioTextJob;
        taOns_ += payload == nativeframe::kTaOn;
      }
      e->ClearLog();
    });
    return true;
  }

  int Days() const { return day_; }
  int QtObjects() {
    return static_cast<int>(form_->findChildren<QObject*>().size() + QApplication::allWidgets().size()) +
           encoder_.Get<int>(
               [](SimEncoder* e) { return static_cast<int>(e->findChildren<QObject*>().size()); });
  }
  int LogLines() const { return form_->Memo2->document()->blockCount(); }
  qint64 FullLogBytes() const { return fullLogBytes_; }
  // What reached the encoder, so a run that went wrong shows: RadioText job frames (with their
  // tries) and TA-on frames.
  int RadioTexts() const { return radioTexts_; }
  int TaOns() const { return taOns_; }

 private:
  static QByteArray Schedule() {
    QByteArray ini;
    for (int d = 0; d < 7; ++d)
      ini += "[Day_" + QByteArray::number(d) +
             "]\r\ncount=2\r\nStartTime_0=08:00:00\r\nStatus_0=1\r\nStartTime_1=20:00:00\r\nStatus_1=0\r\n";
    return ini;
  }

  bool Connected() {
    return form_->Vacomm1->Active() &&
           encoder_.Get<bool>([](SimEncoder* e) { return e->Wire().HasClient(); });
  }

  void SetFault(EncoderFault fault) {
    const bool twoWay =
        fault == EncoderFault::Answering || fault == EncoderFault::Late || fault == EncoderFault::Silent;
    form_->Settings.Unidirectional_Link = !twoWay;
    form_->Settings.Comm_Waits_Answer = twoWay;
    encoder_.Run([fault](SimEncoder* e) {
      e->SetAnswering(fault != EncoderFault::Silent);
      e->SetAnswerOnTry(fault == EncoderFault::Late ? 3 : 1);
    });
    // Tries that go unanswered are one pass each, so that they cost no real time: their
    // spacing is one look.
    const bool unanswered = fault == EncoderFault::Late || fault == EncoderFault::Silent;
    form_->Native->TryIntervalMs = unanswered ? kLookMs : kTryMs;
  }

  void At(const QDate& date, const QTime& time) {
    now_ = QDateTime(date, time);
    form_->ThdtimerTimer();
  }

  // Ten main-timer ticks a second, as the timer gives them.
  void Seconds(int n) {
    for (int i = 0; i < 10 * n; ++i) form_->ThdtimerTimer();
  }

  void OnAir(const QByteArray& line) {
    const QString feed = home_.filePath("np.txt");
    WriteFile(feed, line + "\r\n");
    // A time stamp of its own, as a new item would have.
    QFile f(feed);
    f.open(QIODevice::ReadWrite);
    f.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + 2 * ++feedVersion_),
                  QFileDevice::FileModificationTime);
    f.close();
    form_->fchangetimerTimer();
  }

  // The item's pass begins at the first pass of the message loop, inside whatever wait runs next.
  void OnAirInTheNextWait(const QByteArray& line) {
    QTimer::singleShot(0, form_.get(), [this, line] { OnAir(line); });
  }

  bool DropAndReconnect() {
    encoder_.Run([](SimEncoder* e) { e->Wire().Disconnect(); });
    if (!WaitUntil([this] { return !form_->Vacomm1->Active(); })) return false;
    // The main timer's one-second step makes the connection again once its hold-off is over.
    return WaitUntil([this] {
      Seconds(1);
      return Connected();
    });
  }

  QTemporaryDir home_;
  // In a thread of its own, as a device is: it reads and answers whatever the bridge's loop does.
  PeerThread<SimEncoder> encoder_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<testsupport::HandTicks> ticks_;
  QDateTime now_;
  int day_ = 0;
  int feedVersion_ = 0;
  qint64 fullLogBytes_ = 0;
  int radioTexts_ = 0;
  int taOns_ = 0;
};

// Runs `days` days, each as one event of a running message loop, as the program's timers would;
// `afterDay` runs after each.
bool RunDays(LongRun& run, int days, const std::function<void()>& afterDay = {}) {
  QEventLoop loop;
  bool ok = true;
  int left = days;
  QTimer next;
  next.setInterval(0);
  QObject::connect(&next, &QTimer::timeout, [&] {
    ok = run.Day();
    if (ok && afterDay) afterDay();
    if (!ok || --left == 0) loop.quit();
  });
  next.start();
  loop.exec();
  return ok;
}

void BM_LongRun(benchmark::State& state) {
  const int days = static_cast<int>(state.range(0));
  for (auto _ : state) {
    LongRun run;
    if (!run.Start()) {
      state.SkipWithError("the bridge did not reach the encoder");
      return;
    }
    if (!RunDays(run, kWarmUpDays)) {
      state.SkipWithError("the encoder could not be reached again");
      return;
    }
    const int objects0 = run.QtObjects();
    const int descriptors0 = OpenDescriptors();
    std::vector<qint64> heap{HeapInUse()};
    if (!RunDays(run, days, [&] { heap.push_back(HeapInUse()); })) {
      state.SkipWithError("the encoder could not be reached again");
      return;
    }
    const double perThousandEdges = 1000.0 / kEdgesPerDay;
    state.counters["edges"] = days * kEdgesPerDay;
    state.counters["heap_B_per_1000_edges"] = Slope(heap) * perThousandEdges;
    state.counters["qobjects_per_1000_edges"] = (run.QtObjects() - objects0) * perThousandEdges / days;
    state.counters["fds_per_1000_edges"] = (OpenDescriptors() - descriptors0) * perThousandEdges / days;
    state.counters["heap_kB_min"] = static_cast<double>(*std::min_element(heap.begin(), heap.end())) / 1024;
    state.counters["heap_kB_max"] = static_cast<double>(*std::max_element(heap.begin(), heap.end())) / 1024;
    state.counters["full_log_kB"] = static_cast<double>(run.FullLogBytes()) / 1024;
    state.counters["log_lines"] = run.LogLines();
    state.counters["rt_frames"] = run.RadioTexts();
    state.counters["ta_on_frames"] = run.TaOns();
  }
}

}  // namespace

// The short form (a few seconds) shows that the run still starts and ends; the long one passes
// five thousand edges and is the one whose figures mean something.
BENCHMARK(BM_LongRun)->Arg(BenchShortest() ? 30 : 2500)->Iterations(1)->Unit(benchmark::kSecond);
