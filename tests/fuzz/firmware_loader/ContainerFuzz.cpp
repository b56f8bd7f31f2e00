// The firmware container reader (TPacker) on any file, against a walk over its bytes kept here:
// nothing is read without a main header of the right text, number and revision; an item whose
// header is not one takes its 60 bytes and no data; an item is read only when its stated length
// lies within the file, and holds exactly those bytes (descrambled when flagged); a compressed
// item drops what was read before it; every item read means the announced count was. A file that
// does not exist changes nothing. The loader lists the same items and, with no device connected,
// never reports an update as done.
#include <QtEndian>

#include <vector>

#include "firmware_loader/u_filepacker.h"
#include "firmware_loader/uploader.h"
#include "platform/Win1252.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

const QString kName = QStringLiteral("firmware.kvanpack");

constexpr qsizetype kMainSize = 64;
constexpr qsizetype kItemHeaderSize = 60;

struct ExpectedItem {
  qsizetype headerAt;
  quint32 flags;
  quint32 length;
};

struct Expected {
  std::vector<ExpectedItem> items;
  bool allRead = false;
};

// The text of a zero-padded field.
QByteArray Text(const QByteArray& file, qsizetype at, qsizetype size) {
  const QByteArray field = file.mid(at, size);
  const qsizetype zero = field.indexOf('\0');
  return zero < 0 ? field : field.left(zero);
}

quint32 Le32At(const QByteArray& file, qsizetype at) {
  return qFromLittleEndian<quint32>(file.constData() + at);
}

Expected Walk(const QByteArray& file) {
  Expected e;
  if (file.size() < kMainSize || Text(file, 0, 32) != "<PgmContainerFile>" || Le32At(file, 32) != 0x2710 ||
      Le32At(file, 36) != 1)
    return e;
  const quint32 count = Le32At(file, 60);
  bool whole = true;
  qsizetype at = kMainSize;
  for (quint32 n = 0; n < count; ++n) {
    if (file.size() - at < kItemHeaderSize) return e;
    const ExpectedItem item{at, Le32At(file, at + 52), Le32At(file, at + 56)};
    at += kItemHeaderSize;
    if (Text(file, item.headerAt, 32) != "<PgmFile>" || Le32At(file, item.headerAt + 32) != 0x2710) {
      whole = false;
      continue;
    }
    if (item.length > static_cast<quint64>(file.size() - at)) return e;
    at += static_cast<qsizetype>(item.length);
    if (item.flags & packflags::kCompressed) {
      e.items.clear();
      whole = false;
    }
    e.items.push_back(item);
  }
  e.allRead = whole;
  return e;
}

void CheckJobs(const TPacker& packer, const QByteArray& file, const Expected& e) {
  const auto& jobs = packer.JobList();
  FUZZ_CHECK(jobs.size() == e.items.size());
  FUZZ_CHECK(packer.AllItemsRead() == e.allRead);
  for (std::size_t i = 0; i < jobs.size() && i < e.items.size(); ++i) {
    const TProgramStreams& job = *jobs[i];
    const ExpectedItem& item = e.items[i];
    const qsizetype at = item.headerAt;
    FUZZ_CHECK(job.Header.IsValid());
    FUZZ_CHECK(job.Header.FileLength == item.length && job.Header.Flags == item.flags);
    FUZZ_CHECK(job.Header.FileTarget == static_cast<quint8>(file[at + 50]) &&
               job.Header.FileType == static_cast<quint8>(file[at + 51]));
    FUZZ_CHECK(FieldText(job.Header.FirmwareRevision) == win1252::Decode(Text(file, at + 36, 10)));
    QByteArray data = file.mid(at + kItemHeaderSize, item.length);
    FUZZ_CHECK(data.size() == static_cast<qsizetype>(item.length));
    if (item.flags & packflags::kScrambled)
      for (qsizetype k = 0; k < data.size(); ++k) data[k] = static_cast<char>(data[k] ^ (k & 0xFF));
    FUZZ_CHECK(job.Stream == data);
  }
}

// Never destroyed: it owns a timer, and the application object outlives every input.
ClUploader& Loader() {
  static ClUploader* const loader = new ClUploader;
  return *loader;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray file = fuzz::Bytes(data, size);
  const QString path = fuzz::WriteScratch(kName, file);
  const Expected e = Walk(file);

  TPacker packer;
  int warnings = 0;
  packer.OnWarning = [&](const QString& text) {
    FUZZ_CHECK(!text.isEmpty());
    ++warnings;
  };
  packer.LoadJob(path);
  CheckJobs(packer, file, e);
  if (!e.items.empty() && (e.items.front().flags & packflags::kCompressed)) FUZZ_CHECK(warnings > 0);

  packer.LoadJob(fuzz::ScratchDir() + QStringLiteral("missing.kvanpack"));
  CheckJobs(packer, file, e);

  ClUploader& loader = Loader();
  loader.LoadJob(path);
  FUZZ_CHECK((loader.Loaded() == tyFileLoaded::tyJob) == !e.items.empty());
  FUZZ_CHECK(!loader.DoPgm());
  fuzz::RemoveScratch(kName);
  return 0;
}
