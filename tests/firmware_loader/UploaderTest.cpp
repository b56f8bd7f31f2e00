// The bootloader driver against the simulated boot loader over loopback TCP and a
// pseudo-terminal: the conversation byte for byte, the flash image afterwards, and the faults.
#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <ostream>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "device_comm/IPSerComm.h"
#include "device_comm/TransferScope.h"
#include "firmware_loader/uploader.h"
#include "tests/common/TestSupport.h"
#include "tests/sim/PeerThread.h"
#include "tests/sim/SimBootloader.h"
#include "tests/sim/SimFirmware.h"
#include "tests/sim/UpdateTime.h"

using testsupport::WaitUntil;

namespace {

enum class Path { Tcp, Pty };

QByteArray Be(quint32 v, int n) {
  QByteArray out(n, '\0');
  for (int i = n - 1; i >= 0; --i, v >>= 8) out[i] = static_cast<char>(v & 0xFF);
  return out;
}

// What the driver sends to restart the main microcontroller into its boot loader and check it.
const QByteArray kEntry = QByteArray("^@[551B1B000000]^@\r\r");

QByteArray Block(const QByteArray& data) {
  return "B" + Be(static_cast<quint32>(data.size()), 2) + "F" + data;
}

// A flash of `size` bytes erased and then written with `runs`.
QByteArray Flashed(int size, const QList<simfw::Run>& runs) {
  QByteArray flash(size, '\xFF');
  for (const simfw::Run& r : runs) flash.replace(r.address, r.data.size(), r.data);
  return flash;
}

// The console's side of an update (the connection in block-write mode and the loader on it),
// and the simulated target in a thread of its own; the update's time passes while nothing is on
// its way between them.
class Rig {
 public:
  explicit Rig(Path path = Path::Tcp) {
    if (path == Path::Tcp) {
      quint16 port = 0;
      Sim([&](SimBootloader* s) {
        EXPECT_TRUE(s->Wire().ListenTcp());
        port = s->Wire().Port();
      });
      comm.SetCommOnIp(true);
      comm.SetSocketAddress("127.0.0.1");
      comm.SetSocketPort(port);
    } else {
      QDir(dir.path()).mkdir("comports");
      Sim([this](SimBootloader* s) { EXPECT_TRUE(s->Wire().OpenPty(dir.filePath("comports/COM7"))); });
      comm.SetPortsFolder(dir.path());
      comm.SetPortNum(7);
    }
    comm.Open();
    EXPECT_TRUE(WaitUntil([this] {
      return comm.Active() && sim.Get<bool>([](SimBootloader* s) { return s->Wire().HasClient(); });
    }));
    comm.SetMonitorEvents(commevent::kRxChar);
    written = std::make_unique<testsupport::WrittenBytes>(comm);
    time = std::make_unique<UpdateTime>(sim, comm);
    uploader.MyComm = &comm;
    uploader.ReportLines = [this](const QString& line) { lines << line.mid(10); };
    uploader.OnProgress = [this](QObject* sender, int value) {
      EXPECT_EQ(sender, nullptr);
      progress << value;
    };
    comm.OnTransferEffect = [this](TTransferEffect effect, bool holds) {
      if (Conversation(effect)) ++(holds ? transferStarts : transferEnds);
    };
  }
  ~Rig() {
    // A failure shows the driver's side of the story.
    if (::testing::Test::HasFailure())
      for (const QString& line : lines) std::fprintf(stderr, "  report: %s\n", qPrintable(line));
  }

  // A conversation with the boot loader begins or ends (not one of the passes it binds).
  static bool Conversation(TTransferEffect effect) { return effect == TTransferEffect::ConnectionLocked; }
  void Sim(const std::function<void(SimBootloader*)>& fn) { sim.Run(fn); }
  SimBootloader::Chip Chip(SimBootloader::Target t = SimBootloader::Main) {
    return sim.Get<SimBootloader::Chip>([t](SimBootloader* s) { return s->Of(t); });
  }
  QByteArray ReceivedBytes() {
    return sim.Get<QByteArray>([](SimBootloader* s) { return s->Wire().Received(); });
  }
  std::string Received() { return ReceivedBytes().toHex(' ').toStdString(); }
  QList<QByteArray> Resets() {
    return sim.Get<QList<QByteArray>>([](SimBootloader* s) { return s->Resets(); });
  }
  // The bytes sent last are on their way to the simulated target: waits until it has them all.
  void Settle() {
    ASSERT_TRUE(WaitUntil([this] { return ReceivedBytes().size() >= written->Count(); }));
  }

  bool Load(const QList<simfw::Run>& runs) {
    QBuffer text;
    text.setData(simfw::HexText(runs));
    return uploader.LoadFromStream(text);
  }

  bool ProgressInRange() const {
    for (int p : progress)
      if (p < 0 || p > 100) return false;
    return true;
  }

  QTemporaryDir dir;
  PeerThread<SimBootloader> sim;
  TMycomm comm;
  std::unique_ptr<testsupport::WrittenBytes> written;
  std::unique_ptr<UpdateTime> time;
  ClUploader uploader;
  QStringList lines;
  QList<int> progress;
  int transferStarts = 0;
  int transferEnds = 0;
};

class Conversation : public ::testing::TestWithParam<Path> {};

void PrintTo(Path p, std::ostream* os) {
  *os << (p == Path::Tcp ? "TCP" : "pseudo-terminal");
}

const QList<simfw::Run> kTwoRuns = {{0, simfw::Pattern(300)}, {0x1000, simfw::Pattern(40, 1)}};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Paths, Conversation, ::testing::Values(Path::Tcp, Path::Pty), [](const auto& info) {
  return std::string(info.param == Path::Tcp ? "Tcp" : "Pty");
});

TEST_P(Conversation, UpdateWithVerifyByteForByte) {
  Rig rig(GetParam());
  ASSERT_TRUE(rig.Load(kTwoRuns));
  rig.lines.clear();
  rig.uploader.SetAutoVerify(true);
  // The window's commands are off: a second update asked for meanwhile does nothing.
  bool second = true;
  rig.comm.OnTransferEffect = [&, counted = rig.comm.OnTransferEffect](TTransferEffect effect, bool holds) {
    counted(effect, holds);
    if (Rig::Conversation(effect) && holds) second = rig.uploader.DoPgm();
  };

  EXPECT_TRUE(rig.uploader.DoPgm());
  rig.Settle();

  const QByteArray& a = kTwoRuns[0].data;
  const QByteArray& b = kTwoRuns[1].data;
  const QByteArray expected = kEntry + "V" + "Mx" + "b" + "eY" +                              //
                              "A" + Be(0, 2) + Block(a.left(128)) + Block(a.mid(128, 128)) +  //
                              Block(a.mid(256)) + "A" + Be(0x800, 2) + Block(b) +             //
                              "b" + "A" + Be(0, 2) + "g" + Be(128, 2) + "F" + "g" + Be(128, 2) + "F" + "g" +
                              Be(44, 2) + "F" + "A" + Be(0x800, 2) + "g" + Be(40, 2) + "F" + "X";
  EXPECT_EQ(rig.Received(), expected.toHex(' ').toStdString());
  EXPECT_EQ(rig.Chip().flash, Flashed(32 * 1024, kTwoRuns));
  EXPECT_EQ(rig.Chip().starts, 1);
  EXPECT_EQ(rig.Resets(), QList<QByteArray>({"551B1B000000"}));
  EXPECT_EQ(rig.lines, QStringList({"Enter programming mode",
                                    "Reading uploader version",
                                    "Loader Version 12",
                                    "Reading Max size",
                                    "Max Flash size is 32768 bytes",
                                    "Reading block length",
                                    "Transfer block length is 128 bytes",
                                    "Erasing",
                                    "Chip erased",
                                    "Start address set at 0",
                                    "Programming segment:0 address:0 length:300",
                                    "Start address set at 4096",
                                    "Programming segment:1 address:4096 length:40",
                                    "Reading block length",
                                    "Transfer block length is 128 bytes",
                                    "Start address set at 0",
                                    "Verifying started",
                                    "Start address set at 4096",
                                    "Verifying started",
                                    "Starting application",
                                    "Executing firmware"}));
  EXPECT_FALSE(second);
  EXPECT_EQ(rig.transferStarts, 1);
  EXPECT_EQ(rig.transferEnds, 1);
  EXPECT_TRUE(rig.ProgressInRange());
  EXPECT_TRUE(rig.progress.contains(100));  // a verified segment
  EXPECT_EQ(rig.progress.last(), 0);
  EXPECT_EQ(rig.uploader.PgmStatus(), TPgmStatus::IDLING);
  EXPECT_EQ(rig.uploader.CurrVersion(), 0x12);
}

// The answers to the two carriage returns trail the first one, as on a serial line; the version
// request then goes unanswered.
TEST_P(Conversation, UnansweredVersionRequestErasesNothing) {
  Rig rig(GetParam());
  ASSERT_TRUE(rig.Load(kTwoRuns));
  rig.lines.clear();
  rig.Sim([](SimBootloader* s) {
    s->SetLineBaud(9600);
    s->SetSilentVersion(true);
  });
  EXPECT_FALSE(rig.uploader.DoPgm());
  rig.Settle();
  EXPECT_EQ(rig.lines,
            QStringList({"Enter programming mode", "Reading uploader version", "No answer from target"}));
  EXPECT_EQ(rig.Received(), (kEntry + "V").toHex(' ').toStdString());
  EXPECT_EQ(rig.Chip().erases, 0);
  EXPECT_EQ(rig.uploader.CurrVersion(), -1);
  EXPECT_EQ(rig.uploader.PgmStatus(), TPgmStatus::IDLING);
}

// The boot loader's answers are awaited on the connection the pass began on. Here that connection
// is closed and another opened in one event pass while the version is awaited: the pass ends
// without an answer, and the bytes that then come on the new connection are none.
TEST(UploaderFaults, AVersionAwaitedOnALostConnectionIsNoAnswer) {
  Rig rig(Path::Pty);
  ASSERT_TRUE(rig.Load(kTwoRuns));
  rig.lines.clear();
  rig.Sim([](SimBootloader* s) { s->SetSilentVersion(true); });
  bool reopened = false;
  QTimer probe;  // runs in the driver's waits
  probe.setInterval(5);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (reopened || !rig.ReceivedBytes().endsWith("V")) return;
    reopened = true;
    rig.comm.Close();
    rig.comm.Open();
    rig.Sim([](SimBootloader* s) { s->Wire().Send("12"); });
  });
  probe.start();
  EXPECT_FALSE(rig.uploader.DoPgm());
  ASSERT_TRUE(reopened);
  EXPECT_TRUE(rig.comm.Active());
  EXPECT_EQ(rig.lines.join(" | ").toStdString(),
            "Enter programming mode | Reading uploader version | No answer from target");
  EXPECT_EQ(rig.Received(), (kEntry + "V").toHex(' ').toStdString());
  EXPECT_EQ(rig.uploader.CurrVersion(), -1);
}

TEST(UploaderFaults, RefusedAddressFailsThePassWithoutStart) {
  Rig rig;
  ASSERT_TRUE(rig.Load(kTwoRuns));
  rig.Sim([](SimBootloader* s) { s->SetRefusedAddress(0x1000); });
  EXPECT_FALSE(rig.uploader.DoPgm());
  rig.Settle();
  EXPECT_TRUE(rig.lines.contains("Error setting address at 4096"));
  EXPECT_TRUE(rig.lines.contains("Segment 1 skipped"));
  EXPECT_TRUE(rig.lines.contains("Not every segment was programmed"));
  EXPECT_FALSE(rig.lines.contains("Starting application"));
  EXPECT_EQ(rig.Chip().starts, 0);
  EXPECT_FALSE(rig.ReceivedBytes().endsWith("X"));
  EXPECT_EQ(rig.transferEnds, 1);
}

TEST(UploaderFaults, NakedBlockIsResynchronisedAndSentAgain) {
  Rig rig;
  const QList<simfw::Run> image = {{0x200, simfw::Pattern(256)}};
  ASSERT_TRUE(rig.Load(image));
  rig.Sim([](SimBootloader* s) { s->SetNakBlocks(1); });
  EXPECT_TRUE(rig.uploader.DoPgm());
  rig.Settle();
  EXPECT_TRUE(rig.lines.contains("Timeout... retry 1 of 10"));
  EXPECT_EQ(rig.Chip().flash, Flashed(32 * 1024, image));
  EXPECT_EQ(rig.Chip().starts, 1);
  // The block goes again from its own address.
  const QByteArray received = rig.ReceivedBytes();
  EXPECT_EQ(received.count(Block(image[0].data.left(128))), 2);
  EXPECT_TRUE(
      received.contains(QByteArray(129, '\xFF') + "A" + Be(0x100, 2) + Block(image[0].data.left(128))));
}

TEST(UploaderFaults, BlocksRefusedBeyondTheRetriesAbort) {
  Rig rig;
  ASSERT_TRUE(rig.Load({{0, simfw::Pattern(64)}}));
  rig.Sim([](SimBootloader* s) { s->SetNakBlocks(1000); });
  EXPECT_FALSE(rig.uploader.DoPgm());
  rig.Settle();
  EXPECT_TRUE(rig.lines.contains("Timeout... retry 10 of 10"));
  EXPECT_EQ(rig.lines.filter("Timeout...").size(), 10);
  EXPECT_EQ(rig.lines.last(), "Aborted");
  EXPECT_EQ(rig.Chip().starts, 0);
  EXPECT_EQ(rig.progress.last(), 0);
  EXPECT_EQ(rig.uploader.PgmStatus(), TPgmStatus::IDLING);
}

TEST(UploaderFaults, SilentTargetIsReportedWithoutErasing) {
  Rig rig;
  ASSERT_TRUE(rig.Load({{0, simfw::Pattern(64)}}));
  rig.Sim([](SimBootloader* s) { s->SetSilent(true); });
  EXPECT_FALSE(rig.uploader.DoPgm());
  rig.Settle();
  EXPECT_EQ(rig.lines.last(), "No answer from target");
  // Three reset-and-check pairs, each check followed by the wake rounds.
  EXPECT_EQ(rig.lines.count("Try aborting"), 3);
  EXPECT_EQ(rig.ReceivedBytes().count("[551B1B000000]"), 3);
  EXPECT_FALSE(rig.ReceivedBytes().contains("eY"));
  EXPECT_EQ(rig.Chip().erases, 0);
  EXPECT_TRUE(rig.ProgressInRange());
  EXPECT_EQ(rig.transferEnds, 1);
}

TEST(UploaderFaults, TargetFallingSilentMidImageAborts) {
  Rig rig;
  ASSERT_TRUE(rig.Load({{0, simfw::Pattern(512)}}));
  rig.Sim([](SimBootloader* s) { s->SetSilentAfterBlocks(2); });
  EXPECT_FALSE(rig.uploader.DoPgm());
  rig.Settle();
  EXPECT_TRUE(rig.lines.contains("Error setting address at 256"));
  EXPECT_EQ(rig.lines.last(), "Aborted");
  EXPECT_EQ(rig.Chip().blocksWritten, 2);
  EXPECT_FALSE(rig.ReceivedBytes().endsWith("X"));
}

TEST(UploaderFaults, ALineDroppedMidImageEndsTheUpdateAtOnce) {
  Rig rig;
  ASSERT_TRUE(rig.Load({{0, simfw::Pattern(512)}}));
  // The target hangs up once the first block is written.
  bool dropped = false;
  rig.uploader.OnProgress = [&](QObject*, int) {
    if (!std::exchange(dropped, true)) rig.Sim([](SimBootloader* s) { s->Wire().Disconnect(); });
  };
  EXPECT_FALSE(rig.uploader.DoPgm());
  ASSERT_TRUE(dropped);
  EXPECT_FALSE(rig.comm.Active());
  // No retry, no new address: the update ends where the line went.
  ASSERT_TRUE(rig.lines.contains("Programming segment:0 address:0 length:512"));
  EXPECT_EQ(rig.lines.last(), "Aborted");
  EXPECT_EQ(rig.lines.indexOf("Aborted"),
            rig.lines.indexOf("Programming segment:0 address:0 length:512") + 1);
  EXPECT_EQ(rig.Chip().blocksWritten, 1);
  EXPECT_EQ(rig.Chip().starts, 0);
  EXPECT_EQ(rig.uploader.PgmStatus(), TPgmStatus::IDLING);
  EXPECT_EQ(rig.transferEnds, 1);
}

// A block length the driver cannot use: nothing is erased and the application that was there runs
// again.
TEST(UploaderFaults, UnusableBlockLengthEndsTheUpdateBeforeTheErase) {
  const struct {
    const char* name;
    std::function<void(SimBootloader*)> arrange;
    QStringList lines;
  } cases[] = {
      {"zero",
       [](SimBootloader* s) { s->Of(SimBootloader::Main).blockLength = 0; },
       {"Transfer block length is 0 bytes", "A block length of 0 bytes cannot carry data"}},
      {"no Y", [](SimBootloader* s) { s->SetBlockLengthAnswer(QByteArray("N\x00\x80", 3)); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    ASSERT_TRUE(rig.Load({{0, simfw::Pattern(64)}}));
    rig.Sim(c.arrange);
    EXPECT_FALSE(rig.uploader.DoPgm());
    rig.Settle();
    const QStringList expected =
        QStringList("Reading block length") + c.lines +
        QStringList({"Cannot determine block size, exiting", "Starting application", "Executing firmware"});
    EXPECT_EQ(rig.lines.mid(rig.lines.indexOf("Reading block length")), expected);
    EXPECT_EQ(rig.Chip().erases, 0);
    EXPECT_EQ(rig.Chip().starts, 1);
  }
}

namespace {

// Conditions the update gets through, with the report lines that show how.
struct Survivable {
  const char* name;
  std::function<void(Rig&)> arrange;
  QStringList lines;
  quint64 maxSize;
};

void PrintTo(const Survivable& c, std::ostream* os) {
  *os << c.name;
}

std::vector<Survivable> Survivables() {
  return {
      // Every wait takes the bytes it waited for, all four of the flash size included.
      {"AnswersByteByByte",
       [](Rig& rig) { rig.Sim([](SimBootloader* s) { s->SetAnswerPieces(1, 40); }); },
       {"Loader Version 12", "Max Flash size is 32768 bytes"},
       32768},
      {"NoFlashSize",
       [](Rig& rig) { rig.Sim([](SimBootloader* s) { s->SetShortSizeAnswer(true); }); },
       {"Cannot detemine max size", " will use blind programming"},
       0},
      // Blocks carry whole words: an odd length is used one byte shorter.
      {"OddBlockLength",
       [](Rig& rig) { rig.Sim([](SimBootloader* s) { s->Of(SimBootloader::Main).blockLength = 129; }); },
       {"Transfer block length is 129 bytes"},
       32768},
      // The network connection is made first.
      {"ClosedConnection", [](Rig& rig) { rig.comm.Close(); }, {"Loader Version 12"}, 32768},
  };
}

class Survives : public ::testing::TestWithParam<Survivable> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(UploaderFaults, Survives, ::testing::ValuesIn(Survivables()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Survives, TheImageIsWritten) {
  Rig rig;
  const QList<simfw::Run> image = {{0, simfw::Pattern(200)}};
  ASSERT_TRUE(rig.Load(image));
  GetParam().arrange(rig);
  EXPECT_TRUE(rig.uploader.DoPgm());
  rig.Settle();
  for (const QString& line : GetParam().lines) EXPECT_TRUE(rig.lines.contains(line)) << qPrintable(line);
  EXPECT_EQ(rig.uploader.MaxSize(), GetParam().maxSize);
  EXPECT_EQ(rig.Chip().flash, Flashed(32 * 1024, image));
  EXPECT_EQ(rig.Chip().starts, 1);
}

TEST(UploaderFaults, ImageBeyondTheFlashIsNotErased) {
  Rig rig;
  rig.Sim([](SimBootloader* s) { s->SetFlash(SimBootloader::Main, 1024); });
  // The first segment fits; the second does not.
  ASSERT_TRUE(rig.Load({{0, simfw::Pattern(64)}, {0x3F0, simfw::Pattern(32)}}));
  EXPECT_FALSE(rig.uploader.DoPgm());
  rig.Settle();
  EXPECT_TRUE(rig.lines.contains("Loaded file exceeds target size"));
  EXPECT_EQ(rig.Chip().erases, 0);
  EXPECT_EQ(rig.Chip().flash, QByteArray(1024, '\x5A'));
  EXPECT_EQ(rig.Chip().starts, 1);
  // The driver is ready for the next update at once.
  rig.Sim([](SimBootloader* s) { s->SetFlash(SimBootloader::Main, 4096); });
  EXPECT_TRUE(rig.uploader.DoPgm());
  rig.Settle();
}

// "H" carries a 24-bit word address: 32 MiB is the end of what the boot loader can be sent to.
TEST(UploaderFaults, ImageBeyondThe24BitAddressRangeIsRefusedUntouched) {
  Rig rig;
  rig.Sim([](SimBootloader* s) {
    s->SetShortSizeAnswer(true);
    s->SetFlash(SimBootloader::Main, 0x2000000);
  });
  // A segment across the limit, and one beyond it.
  for (const quint32 start : {0x1FFFFF2u, 0x2000000u}) {
    ASSERT_TRUE(rig.Load({{0, simfw::Pattern(64)}, {start, simfw::Pattern(16)}}));
    rig.lines.clear();
    EXPECT_FALSE(rig.uploader.DoPgm());
    rig.Settle();
    EXPECT_EQ(rig.lines,
              QStringList({"Loaded file lies beyond the 24-bit address range", "Update not started"}));
  }
  EXPECT_TRUE(rig.ReceivedBytes().isEmpty());
  EXPECT_EQ(rig.Chip().erases, 0);
  EXPECT_EQ(rig.transferStarts, 0);

  // An image that ends right at the limit is written, blind.
  const QList<simfw::Run> image = {{0, simfw::Pattern(64)}, {0x1FFFFF0, simfw::Pattern(16)}};
  ASSERT_TRUE(rig.Load(image));
  EXPECT_TRUE(rig.uploader.DoPgm());
  rig.Settle();
  EXPECT_TRUE(rig.lines.contains("Start address-24b set at 33554416"));
  EXPECT_EQ(rig.Chip().flash, Flashed(0x2000000, image));
}

TEST(UploaderFaults, VerifyFailureLeavesTheApplicationStopped) {
  Rig rig;
  ASSERT_TRUE(rig.Load({{0, simfw::Pattern(256)}}));
  rig.uploader.SetAutoVerify(true);
  rig.Sim([](SimBootloader* s) { s->SetBadCell(150); });
  EXPECT_FALSE(rig.uploader.DoPgm());
  rig.Settle();
  EXPECT_TRUE(rig.lines.contains("Error found at address 150. Aborting"));
  EXPECT_EQ(rig.lines.last(), "Verify failed");
  EXPECT_EQ(rig.Chip().starts, 0);
  EXPECT_EQ(rig.progress.last(), 0);
}

// A read that gets no answer is asked for again from its address, in half the length, still
// whole words; the length then doubles back up to the block length.
TEST(UploaderFaults, UnansweredVerifyReadIsAskedForAgainInWholeWords) {
  Rig rig;
  const QList<simfw::Run> image = {{0, simfw::Pattern(200)}};
  ASSERT_TRUE(rig.Load(image));
  rig.uploader.SetAutoVerify(true);
  rig.Sim([](SimBootloader* s) {
    s->Of(SimBootloader::Main).blockLength = 90;
    s->SetUnansweredReads(1);
  });
  EXPECT_TRUE(rig.uploader.DoPgm());
  rig.Settle();
  const QByteArray verify = QByteArray("b") + "A" + Be(0, 2) + "g" + Be(90, 2) + "F" + "A" + Be(0, 2) + "g" +
                            Be(44, 2) + "F" + "g" + Be(88, 2) + "F" + "g" + Be(68, 2) + "F" + "X";
  const QByteArray received = rig.ReceivedBytes();
  EXPECT_EQ(received.mid(received.lastIndexOf("b")).toHex(' ').toStdString(),
            verify.toHex(' ').toStdString());
  EXPECT_EQ(rig.lines.filter("Timeout...").join('|'), "Timeout... retry 1 of 10");
  EXPECT_FALSE(rig.lines.contains("Verify failed"));
  EXPECT_EQ(rig.Chip().starts, 1);
}

// Above 64 KiB of flash the address goes out as a word address of three bytes after "H"; 64 KiB
// itself is still "A" with two.
TEST(UploaderFaults, FlashAbove64KiBIsAddressedInWordsOfThreeBytes) {
  Rig rig;
  rig.Sim([](SimBootloader* s) { s->SetFlash(SimBootloader::Main, 256 * 1024); });
  const QList<simfw::Run> image = {{0x10000, simfw::Pattern(16)}, {0x10020, simfw::Pattern(16, 1)}};
  ASSERT_TRUE(rig.Load(image));
  EXPECT_TRUE(rig.uploader.DoPgm());
  rig.Settle();
  const QByteArray expected = kEntry + "V" + "Mx" + "b" + "eY" + "A" + Be(0x8000, 2) + Block(image[0].data) +
                              "H" + Be(0x8010, 3) + Block(image[1].data) + "X";
  EXPECT_EQ(rig.Received(), expected.toHex(' ').toStdString());
  EXPECT_EQ(rig.Chip().flash, Flashed(256 * 1024, image));
  EXPECT_TRUE(rig.lines.contains("Start address set at 65536"));
  EXPECT_TRUE(rig.lines.contains("Start address-24b set at 65568"));
}

TEST(UploaderFaults, OddAddressesLandWhereTheFileSaysThem) {
  Rig rig;
  QBuffer text;
  text.setData(testsupport::ReadFile(QStringLiteral(FIRMWARE_FIXTURES "/odd_start.hex")));
  ASSERT_TRUE(rig.uploader.LoadFromStream(text));
  EXPECT_TRUE(rig.uploader.DoPgm());
  rig.Settle();
  const QByteArray flash = rig.Chip().flash;
  EXPECT_EQ(flash.mid(0xFE, 8).toHex(), "ffffffa1a2a3ffff");
  EXPECT_TRUE(rig.ReceivedBytes().contains("A" + Be(0x80, 2) + Block(QByteArray::fromHex("FFA1A2A3"))));
}

TEST(UploaderFaults, NothingLoadedTouchesNothing) {
  Rig rig;
  EXPECT_FALSE(rig.uploader.DoPgm());
  rig.Settle();
  EXPECT_FALSE(rig.uploader.DoVerify());
  rig.Settle();
  EXPECT_EQ(rig.lines, QStringList({"File not loaded", "File not loaded"}));
  EXPECT_TRUE(rig.ReceivedBytes().isEmpty());
  EXPECT_EQ(rig.transferStarts, 0);
}

TEST(UploaderSteps, VerifyOnItsOwnComparesTheFlash) {
  Rig rig;
  const QList<simfw::Run> image = {{0x100, simfw::Pattern(100)}};
  rig.Sim([&](SimBootloader* s) { s->Of(SimBootloader::Main).flash = Flashed(32 * 1024, image); });
  ASSERT_TRUE(rig.Load(image));
  EXPECT_TRUE(rig.uploader.DoVerify());
  rig.Settle();
  EXPECT_EQ(rig.lines.last(), "Verify OK");
  EXPECT_EQ(rig.Chip().erases, 0);
  EXPECT_EQ(rig.transferEnds, 1);
}

TEST(UploaderSteps, NvramReadAndSignature) {
  Rig rig;
  ASSERT_FALSE(rig.uploader.EnterProg());
  ASSERT_TRUE(rig.uploader.EnterProg());
  QByteArray nvram;
  EXPECT_TRUE(rig.uploader.EEread(16, 52, nvram));
  EXPECT_EQ(nvram, rig.Chip().nvram.mid(16, 52));
  EXPECT_TRUE(rig.ReceivedBytes().endsWith("A" + Be(16, 2) + "g" + Be(52, 2) + "E"));
  EXPECT_EQ(rig.progress, QList<int>({100}));
  EXPECT_EQ(rig.uploader.GetSignature(), "1E9502");
  EXPECT_TRUE(rig.lines.contains("Reading NVRAM"));
  EXPECT_EQ(rig.lines.last(), "MCU Signature:1E9502");
  // Two pages of 256 bytes from byte 0x200.
  EXPECT_EQ(rig.uploader.ErasePage(0x200, 2), 1);
  EXPECT_EQ(rig.lines.mid(rig.lines.size() - 3),
            QStringList({"Start address set at 512", "Erasing 2 pages starting from 512", "Done"}));
  const QByteArray flash = rig.Chip().flash;
  EXPECT_EQ(flash.mid(0x1FF, 514), '\x5A' + QByteArray(512, '\xFF') + '\x5A');
  EXPECT_EQ(rig.transferStarts, 2);
  EXPECT_EQ(rig.transferEnds, 2);
}

// Each conversation with the boot loader that runs on its own (a signature, an NVRAM read, the
// verify of the loaded image) is bound to the connection it begins on. Here that connection is
// closed and another opened in one event pass while the conversation awaits an answer, which then
// comes on the new connection: the conversation has ended without it and sends nothing more.
namespace {

struct LostConversation {
  const char* name;
  std::function<void(Rig&)> arrange;
  QByteArray cutAfter;  // what the target has received when the line is cut
  std::function<void(SimBootloader*)> answer;
  std::function<bool(Rig&)> run;  // the conversation: whether it succeeded
};

class ConversationOnALostConnection : public ::testing::TestWithParam<LostConversation> {};

void PrintTo(const LostConversation& c, std::ostream* os) {
  *os << c.name;
}

// The target in its boot loader, silent until the line is cut.
void SilentBootLoader(Rig& rig) {
  ASSERT_FALSE(rig.uploader.EnterProg());
  ASSERT_TRUE(rig.uploader.EnterProg());
  rig.Sim([](SimBootloader* s) { s->SetSilent(true); });
}

const LostConversation kLostConversations[] = {
    {"Signature", SilentBootLoader, "s",
     [](SimBootloader* s) {
       s->SetSilent(false);
       s->Wire().Send("\x02\x95\x1E");
     },
     [](Rig& rig) { return !rig.uploader.GetSignature().isEmpty(); }},
    {"NvramRead", SilentBootLoader, "A" + Be(16, 2),
     [](SimBootloader* s) {
       s->SetSilent(false);
       s->Wire().Send("\r");
     },
     [](Rig& rig) {
       QByteArray nvram;
       return rig.uploader.EEread(16, 52, nvram);
     }},
    {"VerifyOfTheImage",
     [](Rig& rig) {
       ASSERT_TRUE(rig.Load(kTwoRuns));
       rig.Sim([](SimBootloader* s) { s->SetSilentVersion(true); });
     },
     "V",
     [](SimBootloader* s) {
       s->SetSilentVersion(false);
       s->Wire().Send("12");
     },
     [](Rig& rig) { return rig.uploader.DoVerify(); }},
};

INSTANTIATE_TEST_SUITE_P(Steps, ConversationOnALostConnection, ::testing::ValuesIn(kLostConversations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ConversationOnALostConnection, EndsWithItsConnection) {
  const LostConversation& c = GetParam();
  Rig rig(Path::Pty);
  ASSERT_NO_FATAL_FAILURE(c.arrange(rig));
  QByteArray atCut;
  QTimer probe;  // runs in the driver's waits
  probe.setInterval(5);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (!atCut.isEmpty() || !rig.ReceivedBytes().endsWith(c.cutAfter)) return;
    atCut = rig.ReceivedBytes();
    rig.comm.Close();
    rig.comm.Open();
    rig.Sim(c.answer);
  });
  probe.start();
  EXPECT_FALSE(c.run(rig));
  ASSERT_FALSE(atCut.isEmpty());
  EXPECT_TRUE(rig.comm.Active());
  EXPECT_EQ(rig.ReceivedBytes().toHex(' ').toStdString(), atCut.toHex(' ').toStdString());
  EXPECT_EQ(rig.uploader.PgmStatus(), TPgmStatus::IDLING);
}

}  // namespace
