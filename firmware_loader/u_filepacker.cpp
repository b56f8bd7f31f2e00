/*
 * Decodes the firmware container into headers and items held in memory. FromBytes reads each field
 * at a fixed byte offset, taking numbers as little-endian, and IsValid compares the header text
 * and numbers with the expected constants. LoadJob reads the main header, then for each announced
 * file an item header and its data, checking each length against the bytes left before reading
 * them. A short read or an oversized length stops loading, leaving the items read so far and
 * AllItemsRead false.
 */
#include "firmware_loader/u_filepacker.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

#include "platform/Win1252.h"

namespace {

template <size_t N>
void CopyField(std::array<char, N>& field, const char* bytes, int offset) {
  // Copies exactly N bytes, so the buffer must hold offset + N bytes; HwRevision at 50 with N = 10
  // ends at 60, where FilesCount begins.
  std::memcpy(field.data(), bytes + offset, N);
}

quint32 Le32(const char* bytes, int offset) {
  return qFromLittleEndian<quint32>(bytes + offset);
}

}  // namespace

QString FieldText(const char* field, size_t size) {
  // Without a zero byte the whole field is text.
  const char* end = static_cast<const char*>(std::memchr(field, 0, size));
  return win1252::Decode(QByteArray(field, end ? end - field : static_cast<qsizetype>(size)));
}

TMainHeader TMainHeader::FromBytes(const char* bytes) {
  TMainHeader h;
  CopyField(h.HeaderString, bytes, 0);
  h.HeaderID = Le32(bytes, 32);
  h.HeaderRevision = Le32(bytes, 36);
  CopyField(h.ProductName, bytes, 40);
  CopyField(h.HwRevision, bytes, 50);
  h.FilesCount = Le32(bytes, 60);
  return h;
}

bool TMainHeader::IsValid() const {
  // The text is compared only up to its first zero, so bytes after that zero are ignored.
  return FieldText(HeaderString) == QLatin1String("<PgmContainerFile>") && HeaderID == kHeaderID &&
         HeaderRevision == kHeaderRevision;
}

TFileHeader TFileHeader::FromBytes(const char* bytes) {
  TFileHeader h;
  CopyField(h.HeaderString, bytes, 0);
  h.HeaderID = Le32(bytes, 32);
  CopyField(h.FirmwareRevision, bytes, 36);
  CopyField(h.PersistentRevision, bytes, 46);
  h.FileTarget = static_cast<quint8>(bytes[50]);
  h.FileType = static_cast<quint8>(bytes[51]);
  h.Flags = Le32(bytes, 52);
  h.FileLength = Le32(bytes, 56);
  return h;
}

bool TFileHeader::IsValid() const {
  // An item header carries the main header's ID; no revision is checked for it.
  return FieldText(HeaderString) == QLatin1String("<PgmFile>") && HeaderID == TMainHeader::kHeaderID;
}

void DescrambleStream(QByteArray& stream) {
  char* p = stream.data();
  // Applying it twice restores the data: 0x41 at index 0x101 becomes 0x41 ^ 0x01 = 0x40, and back
  // again.
  for (qsizetype i = 0; i < stream.size(); ++i) p[i] = static_cast<char>(p[i] ^ (i & 0xFF));
}

void TPacker::ClearJobs() {
  FJobList.clear();
}

void TPacker::LoadJob(const QString& fileName) {
  QFile file(fileName);
  // Returns before the clear, so the previous job list and flag stay as they were.
  if (!file.exists()) return;
  ClearJobs();
  // Set false before any read, so every early return below reports the load as incomplete.
  FAllItemsRead = false;
  if (!file.open(QIODevice::ReadOnly)) return;
  char header[TMainHeader::kSize];
  if (file.read(header, sizeof header) != sizeof header) return;
  FMainHeader = TMainHeader::FromBytes(header);
  if (!FMainHeader.IsValid()) return;

  bool whole = true;
  // A count of 0 leaves an empty job list with AllItemsRead true.
  for (quint32 n = 0; n < FMainHeader.FilesCount; ++n) {
    char itemHeader[TFileHeader::kSize];
    if (file.read(itemHeader, sizeof itemHeader) != sizeof itemHeader) return;
    auto item = std::make_unique<TProgramStreams>();
    item->Header = TFileHeader::FromBytes(itemHeader);
    if (!item->Header.IsValid()) {
      // Its data is not skipped: the next header is read from the bytes right after this one.
      whole = false;
      continue;
    }
    // The length is a claim of the file: it is checked against what the file holds before any
    // memory is set aside for it.
    if (item->Header.FileLength > static_cast<quint64>(file.size() - file.pos())) return;
    item->Stream = file.read(item->Header.FileLength);
    if (item->Stream.size() != static_cast<qsizetype>(item->Header.FileLength)) return;
    if (item->Header.Flags & packflags::kCompressed) {
      if (OnWarning)
        OnWarning(QStringLiteral("Pgm file is compressed. Cannot decompress it in this software version."));
      // Discards the items loaded so far; this item and any after it are still added without
      // decompression, and AllItemsRead ends false.
      ClearJobs();
      whole = false;
    }
    // A compressed item is descrambled as well, whatever its compression.
    if (item->Header.Flags & packflags::kScrambled) DescrambleStream(item->Stream);
    FJobList.push_back(std::move(item));
  }
  // Reached only when every announced header has been read.
  FAllItemsRead = whole;
}

QString TPacker::StringOfTarget(int target) {
  switch (target) {
    case tgCPU:
      return QStringLiteral("Cpu");
    case tgSubsys:
      return QStringLiteral("Subsys");
    case tgDSP:
      return QStringLiteral("Dsp");
  }
  // Any target value other than the three named ones.
  return QStringLiteral("Unknown");
}
