// The firmware container: reading it (headers, dropped items, scrambling, compression, lengths),
// the loader's listing, and an update of two images; items that cannot be programmed stop the
// update before the device is touched.
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "device_comm/IPSerComm.h"
#include "device_comm/TransferScope.h"
#include "firmware_loader/u_filepacker.h"
#include "firmware_loader/uploader.h"
#include "tests/common/TestSupport.h"
#include "tests/sim/PeerThread.h"
#include "tests/sim/SimBootloader.h"
#include "tests/sim/SimFirmware.h"

using simfw::ContainerItem;
using testsupport::WaitUntil;

namespace {

// Builds Intel HEX text holding one run of `size` pattern bytes made from `seed` and placed at
// `address`. The tests use it as item payloads because the loader programs only Intel HEX items.
QByteArray Hex(int size, int seed, quint32 address = 0) {
  return simfw::HexText({{address, simfw::Pattern(size, seed)}});
}

// Each test writes its containers into a temporary directory and reads them with its own TPacker,
// so nothing carries over between tests.
class Containers : public ::testing::Test {
 protected:
  QString Write(const QByteArray& bytes) {
    // The counter gives every written container a new name (job1, job2, …). A second load in the
    // same test therefore reads a new file instead of overwriting the first one.
    const QString path = dir.filePath(QStringLiteral("job%1.kvanpack").arg(++files));
    EXPECT_TRUE(testsupport::WriteFile(path, bytes));
    return path;
  }

  QTemporaryDir dir;
  // Counts the containers written so far; the first file written gets number 1.
  int files = 0;
  TPacker packer;
};

}  // namespace

TEST_F(Containers, ItemsReadWithTheirHeadersAndDescrambledData) {
  ContainerItem main{.data = Hex(40, 1)};
  ContainerItem sub{.target = tgSubsys,
                    .flags = packflags::kScrambled,
                    .firmwareRevision = "2.1.0",
                    .persistentRevision = "7",
                    .data = Hex(600, 2)};
  // The main item is neither scrambled nor given a target, and the listing still names it Cpu.
  // Only the sub item sets kScrambled, so only its stream is descrambled when read.
  packer.LoadJob(Write(simfw::Container({main, sub})));
  ASSERT_EQ(packer.JobList().size(), 2u);
  EXPECT_TRUE(packer.AllItemsRead());
  EXPECT_EQ(packer.JobList()[0]->Stream, main.data);
  // Scrambled past index 256, where the key starts again at 0.
  EXPECT_EQ(packer.JobList()[1]->Stream, sub.data);
  EXPECT_EQ(packer.JobList()[1]->Header.FileTarget, tgSubsys);
  EXPECT_EQ(FieldText(packer.JobList()[1]->Header.FirmwareRevision), "2.1.0");
  // Besides each item's own header, the container-wide information is read and its product name
  // comes back as text.
  EXPECT_EQ(FieldText(packer.JobsInfo().ProductName), "proc");
}

// Descrambling XORs each byte with its index taken modulo 256. The bytes 0, 1 and 2 each meet
// their own index and become zero. In a run of 257 bytes of 0x05, byte 255 gives 0x05 ^ 0xFF =
// 0xFA, while byte 256 meets index 0 again and stays 0x05.
TEST_F(Containers, DescramblingIsTheIndexXoredIn) {
  QByteArray bytes("\x00\x01\x02", 3);
  DescrambleStream(bytes);
  EXPECT_EQ(bytes, QByteArray(3, '\0'));
  QByteArray long_(257, '\x05');
  DescrambleStream(long_);
  EXPECT_EQ(long_[256], '\x05');
  EXPECT_EQ(long_[255], '\xFA');
}

TEST_F(Containers, AWrongRevisionGivesNoItems) {
  packer.LoadJob(Write(simfw::Container({{.data = Hex(16, 1)}})));
  ASSERT_EQ(packer.JobList().size(), 1u);
  // Here the container's second argument is 2, against 1 in the other tests. This refused load
  // empties the list that the load before it had filled, and AllItemsRead goes false.
  packer.LoadJob(Write(simfw::Container({{.data = Hex(16, 1)}}, 2)));
  EXPECT_TRUE(packer.JobList().empty());
  EXPECT_FALSE(packer.AllItemsRead());
}

TEST_F(Containers, AMissingFileKeepsThePreviousList) {
  packer.LoadJob(Write(simfw::Container({{.data = Hex(16, 1)}})));
  // A file that cannot be opened leaves both the list and AllItemsRead exactly as the previous
  // load left them.
  packer.LoadJob(dir.filePath("none.kvanpack"));
  EXPECT_EQ(packer.JobList().size(), 1u);
  EXPECT_TRUE(packer.AllItemsRead());
}

TEST_F(Containers, AnItemWithAWrongIdIsDroppedAndItsDataReadAsTheNextHeader) {
  // The dropped item's data is itself a whole item, so the reader finds it right after.
  const QByteArray inner = simfw::Container({{.firmwareRevision = "inner", .data = Hex(16, 1)}}).mid(64);
  // The header id 0x270F is not accepted, so this item is dropped. The reader then reads on from
  // its header into its data.
  ContainerItem dropped{.data = inner, .headerId = 0x270F};
  // The third argument states two items. Only one is listed, so the count is not met and
  // AllItemsRead is false.
  packer.LoadJob(Write(simfw::Container({dropped}, 1, 2)));
  ASSERT_EQ(packer.JobList().size(), 1u);
  EXPECT_EQ(FieldText(packer.JobList()[0]->Header.FirmwareRevision), "inner");
  EXPECT_FALSE(packer.AllItemsRead());
}

// After the warning, the list holds only the compressed Subsys item. The Cpu item read before it
// is gone.
TEST_F(Containers, ACompressedItemWarnsAndReleasesTheItemsBeforeIt) {
  QStringList warnings;
  packer.OnWarning = [&](const QString& text) { warnings << text; };
  ContainerItem compressed{.target = tgSubsys, .flags = packflags::kCompressed, .data = "zz"};
  packer.LoadJob(Write(simfw::Container({{.data = Hex(16, 1)}, compressed})));
  EXPECT_EQ(warnings,
            QStringList({"Pgm file is compressed. Cannot decompress it in this software version."}));
  ASSERT_EQ(packer.JobList().size(), 1u);
  EXPECT_EQ(packer.JobList()[0]->Header.FileTarget, tgSubsys);
  EXPECT_FALSE(packer.AllItemsRead());
}

TEST_F(Containers, LengthsAreCheckedAgainstTheFile) {
  // A length far beyond the file is never allocated; the items before it stay.
  ContainerItem huge{.data = Hex(16, 2), .statedLength = 0xFFFFFFF0};
  // The second item states 0xFFFFFFF0 bytes against a file of a few hundred. It is refused, and
  // the first item is still listed.
  packer.LoadJob(Write(simfw::Container({{.data = Hex(16, 1)}, huge})));
  EXPECT_EQ(packer.JobList().size(), 1u);
  EXPECT_FALSE(packer.AllItemsRead());
  // A count of items beyond what the file holds.
  packer.LoadJob(Write(simfw::Container({{.data = Hex(16, 1)}}, 1, 0x7FFFFFFF)));
  EXPECT_EQ(packer.JobList().size(), 1u);
  EXPECT_FALSE(packer.AllItemsRead());
}

TEST_F(Containers, TargetNames) {
  // Targets 0 to 2 have names, and 3 maps to "Unknown".
  EXPECT_EQ(TPacker::StringOfTarget(0), "Cpu");
  EXPECT_EQ(TPacker::StringOfTarget(1), "Subsys");
  EXPECT_EQ(TPacker::StringOfTarget(2), "Dsp");
  EXPECT_EQ(TPacker::StringOfTarget(3), "Unknown");
}

// ---- the loader with a container ---------------------------------------------------------------

namespace {

// Adds to Containers a simulated boot loader on a loopback TCP port and a connection and uploader
// wired to it, so that a loaded container can be programmed for real.
class ContainerUpdate : public Containers {
 protected:
  void SetUp() override {
    quint16 port = 0;
    sim.Run([&](SimBootloader* s) {
      // The simulated boot loader listens on a port it picks itself. The port is copied out so the
      // connection can be pointed at it.
      ASSERT_TRUE(s->Wire().ListenTcp());
      port = s->Wire().Port();
    });
    comm.SetCommOnIp(true);
    comm.SetSocketAddress("127.0.0.1");
    comm.SetSocketPort(port);
    comm.Open();
    // Byte counting and the uploader are attached only after the connection is active. A failed
    // wait stops the test before any update runs.
    ASSERT_TRUE(WaitUntil([this] { return comm.Active(); }));
    written = std::make_unique<testsupport::WrittenBytes>(comm);
    uploader.MyComm = &comm;
    // Each report line starts with a 10-character "hh:mm:ss: " stamp, which is dropped so the
    // lines can be compared as plain text.
    uploader.ReportLines = [this](const QString& line) { lines << line.mid(10); };
    // Conversations with the boot loader begun (not the passes they bind).
    comm.OnTransferEffect = [this](TTransferEffect effect, bool holds) {
      // Only the start of a ConnectionLocked effect is counted, so each conversation adds 1
      // however many passes it binds.
      if (effect == TTransferEffect::ConnectionLocked && holds) ++transfers;
    };
  }

  PeerThread<SimBootloader> sim;
  TMycomm comm;
  std::unique_ptr<testsupport::WrittenBytes> written;
  ClUploader uploader;
  QStringList lines;
  int transfers = 0;
};

}  // namespace

TEST_F(ContainerUpdate, TwoImagesGoToTheirMicrocontrollers) {
  const QByteArray mainImage = simfw::Pattern(300, 3);
  const QByteArray subImage = simfw::Pattern(100, 4);
  ContainerItem main{
      .firmwareRevision = "3.2.1", .persistentRevision = "12", .data = simfw::HexText({{0, mainImage}})};
  ContainerItem sub{.target = tgSubsys,
                    .flags = packflags::kScrambled,
                    .firmwareRevision = "1.4",
                    .data = simfw::HexText({{0x400, subImage}})};
  // The Subsys item sets no persistent revision, and its listing line shows DataStruct 1. The byte
  // counts are those of each item's HEX text, not of the image.
  uploader.LoadJob(Write(simfw::Container({main, sub})));
  EXPECT_EQ(
      lines,
      QStringList(
          {QStringLiteral("Target: Cpu Fw: 3.2.1 DataStruct: 12  %1 bytes loaded").arg(main.data.size()),
           QStringLiteral("Target: Subsys Fw: 1.4 DataStruct: 1  %1 bytes loaded").arg(sub.data.size())}));
  // The uploader must report a job, not a single file, before DoPgm is tried.
  ASSERT_EQ(uploader.Loaded(), tyFileLoaded::tyJob);
  lines.clear();

  EXPECT_TRUE(uploader.DoPgm());
  // The last bytes are on their way to the simulated target.
  ASSERT_TRUE(WaitUntil([this] {
    return sim.Get<QByteArray>([](SimBootloader* s) { return s->Wire().Received(); }).size() >=
           written->Count();
  }));

  sim.Run([&](SimBootloader* s) {
    // Two resets arrive in order, one per microcontroller, main first.
    EXPECT_EQ(s->Resets(), QList<QByteArray>({"551B1B000000", "551C1C000000"}));
    // The expected flash is erased to 0xFF with the image laid over it: 32 KiB for the main image
    // at 0, and 8 KiB for the sub image at 0x400.
    QByteArray mainFlash(32 * 1024, '\xFF');
    mainFlash.replace(0, mainImage.size(), mainImage);
    EXPECT_EQ(s->Of(SimBootloader::Main).flash, mainFlash);
    QByteArray subFlash(8 * 1024, '\xFF');
    subFlash.replace(0x400, subImage.size(), subImage);
    EXPECT_EQ(s->Of(SimBootloader::Subsys).flash, subFlash);
    EXPECT_EQ(s->Of(SimBootloader::Main).starts, 1);
    EXPECT_EQ(s->Of(SimBootloader::Subsys).starts, 1);
  });
  // Both images are read before the first reset; the wait comes between the two passes.
  EXPECT_EQ(lines.mid(0, 3), QStringList({"300 bytes loaded in 1 segments", "100 bytes loaded in 1 segments",
                                          "Enter programming mode"}));
  const qsizetype wait = lines.indexOf("Waiting 5 secs for next job");
  ASSERT_GT(wait, 0);
  EXPECT_EQ(lines[wait - 1], "Executing firmware");
  EXPECT_EQ(lines[wait + 1], "Enter programming mode");
  // Both passes and the wait between them happen inside a single conversation with the boot
  // loader.
  EXPECT_EQ(transfers, 1);
}

namespace {

// A container that loads as a job but that DoPgm refuses, together with the report line that names
// the reason.
struct Refusal {
  const char* name;
  QList<ContainerItem> items;
  qint64 count;  // FilesCount written; -1: the items'
  const char* line;
};

// Makes gtest print a case by its name instead of its bytes.
void PrintTo(const Refusal& c, std::ostream* os) {
  *os << c.name;
}

// 32 pattern bytes at address 0 as Intel HEX, a valid image for the items that are not under test.
const QByteArray kGood = simfw::HexText({{0, simfw::Pattern(32)}});

// Item numbers in the report lines count from 1. IncompleteHex drops the last 13 characters of its
// text, which removes the end-of-file record. Beyond24BitAddresses puts 16 bytes at 0x1FFFFF8, so
// they end at 0x2000008, past 0x2000000. MissingItem states 2 items but holds 1.
std::vector<Refusal> Refusals() {
  return {
      {"Compressed",
       {{.data = kGood}, {.target = tgSubsys, .flags = packflags::kCompressed, .data = kGood}},
       -1,
       "Item 1 (Subsys): compressed data cannot be programmed"},
      {"Binary",
       {{.type = tyBIN, .data = kGood}},
       -1,
       "Item 1 (Cpu): only Intel HEX images can be programmed"},
      {"SignalProcessor",
       {{.data = kGood}, {.target = tgDSP, .data = kGood}},
       -1,
       "Item 2 (Dsp): this target cannot be programmed"},
      {"IncompleteHex",
       {{.data = kGood}, {.target = tgSubsys, .data = kGood.left(kGood.size() - 13)}},
       -1,
       "Item 2 (Subsys): The file ends without its end-of-file record"},
      {"Beyond24BitAddresses",
       {{.data = kGood}, {.target = tgSubsys, .data = simfw::HexText({{0x1FFFFF8, simfw::Pattern(16)}})}},
       -1,
       "Item 2 (Subsys): the image lies beyond the 24-bit address range"},
      {"MissingItem", {{.data = kGood}}, 2, "The container holds 2 items, 1 of them read"},
  };
}

class ContainerRefusal : public ContainerUpdate, public ::testing::WithParamInterface<Refusal> {};

}  // namespace

// Each instance is named after its case, for example Items/ContainerRefusal.Binary/….
INSTANTIATE_TEST_SUITE_P(Items, ContainerRefusal, ::testing::ValuesIn(Refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ContainerRefusal, StopsTheUpdateBeforeAnyReset) {
  // A compressed item also raises a warning while loading, and that warning is silenced here.
  uploader.OnWarning = [](const QString&) {};
  uploader.LoadJob(Write(simfw::Container(GetParam().items, 1, GetParam().count)));
  ASSERT_EQ(uploader.Loaded(), tyFileLoaded::tyJob);
  lines.clear();
  EXPECT_FALSE(uploader.DoPgm());
  EXPECT_TRUE(lines.contains(GetParam().line)) << qPrintable(lines.join('\n'));
  // The refusal always ends with this line, whichever item caused it.
  EXPECT_EQ(lines.last(), "Update not started");
  EXPECT_EQ(transfers, 0);
  // Gives any stray bytes time to reach the simulator before the test checks that it received
  // none.
  testsupport::Spin(100);
  EXPECT_TRUE(sim.Get<QByteArray>([](SimBootloader* s) { return s->Wire().Received(); }).isEmpty());
}

TEST_F(ContainerUpdate, AContainerWithoutItemsLoadsNothing) {
  // Revision 2 is refused, so the container yields no items and the uploader reports that nothing
  // is loaded.
  uploader.LoadJob(Write(simfw::Container({{.data = kGood}}, 2)));
  EXPECT_EQ(lines, QStringList({"No file loaded"}));
  EXPECT_FALSE(uploader.IsLoaded());
}
