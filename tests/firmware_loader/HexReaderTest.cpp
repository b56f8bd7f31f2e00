// The Intel HEX reader over the fixture files (fixtures/make.sh made them), and the loader's
// file and stream loading with its report lines.
#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <ostream>

#include <vector>

#include "firmware_loader/HexReader.h"
#include "firmware_loader/SegmentList.h"
#include "firmware_loader/u_streamIO.h"
#include "firmware_loader/uploader.h"
#include "tests/common/TestSupport.h"

namespace {

// Fixture paths are rooted at FIRMWARE_FIXTURES, a directory the build supplies as a string
// literal.
QString Fixture(const char* name) {
  return QStringLiteral(FIRMWARE_FIXTURES "/") + QLatin1String(name);
}

// One expected segment: its start address and its bytes after padding.
struct Run {
  quint32 address;
  QByteArray data;
};

// The expected outcome of reading one fixture. The segments and lastAddress are compared only when
// code is hrComplete; refused files leave the segments empty and lastAddress at 0.
struct HexCase {
  const char* file;
  int code;
  std::vector<Run> segments;  // checked for complete images
  quint64 lastAddress = 0;
};

void PrintTo(const HexCase& c, std::ostream* os) {
  *os << c.file;
}

// Sixteen distinct bytes that many fixtures share as their data.
const QByteArray kD16 = QByteArray::fromHex("00112233445566778899AABBCCDDEEFF");

std::vector<HexCase> Cases() {
  // Worked ends: odd_end holds 15 bytes from 0x1FF0, which end at 0x1FFF; one 0xFF pad makes the
  // word whole and the last address 0x2000. odd_start holds 3 bytes at 0x101, padded in front to 4
  // bytes from 0x100, so the last address is 0x104. top_of_space ends at 0xFFFFFFF0 + 16 = 2^32,
  // which needs the 64-bit lastAddress.
  return {
      {"two_runs.hex",
       hrComplete,
       {{0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"}, {0x40, QByteArray(16, '\xAA')}},
       0x50},
      {"lower_case.hex",
       hrComplete,
       {{0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"}, {0x40, QByteArray(16, '\xAA')}},
       0x50},
      // A record below the end of the one before starts a new segment; nothing is sorted.
      {"lower_address.hex", hrComplete, {{0x100, kD16}, {0, kD16}}, 0x110},
      {"linear_base.hex", hrComplete, {{0x10100, QByteArray(16, '\x11')}}, 0x10110},
      {"segment_base.hex", hrComplete, {{0x10100, QByteArray(16, '\x11')}}, 0x10110},
      // Both bases add up.
      {"both_bases.hex", hrComplete, {{0x20100, kD16}}, 0x20110},
      // Odd starts and ends are padded to whole words with 0xFF.
      {"odd_end.hex", hrComplete, {{0x1FF0, QByteArray(15, '\x33') + '\xFF'}}, 0x2000},
      {"odd_start.hex", hrComplete, {{0x100, QByteArray::fromHex("FFA1A2A3")}}, 0x104},
      // Two segments sharing a word both carry the image's own bytes in it.
      {"shared_word.hex",
       hrComplete,
       {{0x100, QByteArray::fromHex("B0B1")}, {0x100, QByteArray::fromHex("B0B1")}},
       0x102},
      // A record without data between two runs neither splits them nor moves the last address.
      {"empty_record_between.hex", hrComplete, {{0, kD16 + kD16}}, 0x20},
      {"after_end.hex", hrComplete, {{0, kD16}}, 0x10},
      {"lf_only.hex", hrComplete, {{0, kD16}}, 0x10},
      {"cr_only.hex", hrComplete, {{0, kD16}}, 0x10},
      // Data may end at 4 GiB exactly.
      {"top_of_space.hex", hrComplete, {{0xFFFFFFF0, kD16}}, quint64(1) << 32},
      {"no_end_record.hex", hrNoEndRecord, {}},
      {"leading_blank.hex", hrNoColon, {}},
      {"empty_line.hex", hrNoColon, {}},
      {"type05.hex", hrUnknownType, {}},
      {"type05_bad_checksum.hex", hrChecksum, {}},
      {"bad_checksum.hex", hrChecksum, {}},
      {"not_hex.hex", hrBadField, {}},
      {"short_line.hex", hrBadField, {}},
      {"base_address_field.hex", hrBadBaseRecord, {}},
      {"base_count.hex", hrBadBaseRecord, {}},
      {"no_data.hex", hrNoData, {}},
      {"empty_record_only.hex", hrNoData, {}},
      {"overlap.hex", hrOverlap, {}},
      {"wrap_around.hex", hrAddressOverflow, {}},
  };
}

class HexFiles : public ::testing::TestWithParam<HexCase> {};

}  // namespace

// Test names are the fixture file name up to its first dot, so two_runs.hex becomes two_runs.
INSTANTIATE_TEST_SUITE_P(Fixtures, HexFiles, ::testing::ValuesIn(Cases()), [](const auto& info) {
  std::string name = info.param.file;
  return name.substr(0, name.find('.'));
});

TEST_P(HexFiles, ReadsToItsResult) {
  const HexCase& c = GetParam();
  QFile file(Fixture(c.file));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  TStreamTextReader reader(file);
  TSegmentList segments;
  // The reader fills `segments` and returns a result code together with the address just past the
  // highest data byte.
  const THexReadResult r = ReadIntelHex(reader, segments);
  EXPECT_EQ(r.Code, c.code) << qPrintable(HexFailureText(r));
  if (c.code != hrComplete) {
    EXPECT_FALSE(HexFailureText(r).isEmpty());
    // A refused file must leave the segment list empty, even when earlier lines had already been
    // read.
    EXPECT_TRUE(segments.IsEmpty()) << "no part of a refused image is kept";
    return;
  }
  EXPECT_EQ(r.LastAddress, c.lastAddress);
  ASSERT_EQ(segments.Count(), static_cast<int>(c.segments.size()));
  for (int i = 0; i < segments.Count(); ++i) {
    EXPECT_EQ(segments[i].Address, c.segments[i].address) << "segment " << i;
    // Bytes are compared as hex text, so a mismatch prints in readable form.
    EXPECT_EQ(segments[i].DataBuf.toHex(), c.segments[i].data.toHex()) << "segment " << i;
  }
}

TEST(HexReader, FailuresNameTheLine) {
  QFile file(Fixture("bad_checksum.hex"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  TStreamTextReader reader(file);
  TSegmentList segments;
  const THexReadResult r = ReadIntelHex(reader, segments);
  // Each failure text names the line it was found on, counting from 1.
  EXPECT_EQ(HexFailureText(r), "Line 1: checksum error");
}

// ---- the loader's loading ------------------------------------------------------------------

namespace {

class Loading : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every line must start with a "hh:mm:ss: " stamp. The 10 characters of the stamp are then cut
    // off so the tests compare only the text.
    uploader.ReportLines = [this](const QString& line) {
      // "hh:mm:ss: " then the text.
      EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d: ").match(line).hasMatch()) << qPrintable(line);
      lines << line.mid(10);
    };
    // Collects the errors the uploader raises when it cannot read a file.
    uploader.OnFileError = [this](const QString& text) { fileErrors << text; };
  }

  ClUploader uploader;
  QStringList lines;
  QStringList fileErrors;
};

}  // namespace

TEST_F(Loading, CompleteFileLoadsWithItsReportLines) {
  EXPECT_TRUE(uploader.LoadFile(Fixture("two_runs.hex")));
  // 48 bytes is the 32-byte run plus the 16-byte run. The last address 0x50 is 0x40 + 16.
  EXPECT_EQ(lines, QStringList({"48 bytes loaded in 2 segments", "File two_runs.hex loaded"}));
  EXPECT_EQ(uploader.Loaded(), tyFileLoaded::tySingle);
  EXPECT_EQ(uploader.LastAddress(), 0x50u);
}

TEST_F(Loading, IncompleteFileIsRefusedAndUnloadsThePreviousImage) {
  ASSERT_TRUE(uploader.LoadFile(Fixture("two_runs.hex")));
  lines.clear();
  // Without its end record a file would once have counted as loaded.
  EXPECT_FALSE(uploader.LoadFile(Fixture("no_end_record.hex")));
  EXPECT_EQ(lines, QStringList({"Cannot load file", "The file ends without its end-of-file record"}));
  EXPECT_FALSE(uploader.IsLoaded());
  EXPECT_TRUE(uploader.Segments().IsEmpty());
}

TEST_F(Loading, UnreadableFileLeavesEverythingAsItWas) {
  ASSERT_TRUE(uploader.LoadFile(Fixture("two_runs.hex")));
  lines.clear();
  // A file that cannot be opened still makes LoadFile return true. It raises one file error,
  // prefixed with the path, writes no report line and keeps the earlier two segments.
  EXPECT_TRUE(uploader.LoadFile(Fixture("missing.hex")));
  ASSERT_EQ(fileErrors.size(), 1);
  EXPECT_TRUE(fileErrors[0].startsWith(Fixture("missing.hex") + ": "));
  EXPECT_TRUE(lines.isEmpty());
  EXPECT_EQ(uploader.Segments().Count(), 2);
}

TEST_F(Loading, StreamLoadsOnlyACompleteImage) {
  QBuffer complete;
  complete.setData(testsupport::ReadFile(Fixture("odd_start.hex")));
  EXPECT_TRUE(uploader.LoadFromStream(complete));
  // The three data bytes of the file are counted, not the four that padding makes.
  EXPECT_EQ(lines, QStringList({"3 bytes loaded in 1 segments"}));
  lines.clear();
  QBuffer partial;
  partial.setData(testsupport::ReadFile(Fixture("no_end_record.hex")));
  // An incomplete stream writes no report line and leaves nothing loaded.
  EXPECT_FALSE(uploader.LoadFromStream(partial));
  EXPECT_TRUE(lines.isEmpty());
  EXPECT_FALSE(uploader.IsLoaded());
}
