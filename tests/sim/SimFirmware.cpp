/*
 * Builds firmware files byte for byte: Intel HEX text from address runs, and containers of items.
 * HexText cuts each run into data records through Record and adds a type 04 record wherever the
 * upper 16 address bits change. Because upper starts at -1, the first record is always one of
 * these. Container writes the main header, then each item's header and data.
 */
#include "tests/sim/SimFirmware.h"

#include <QtEndian>
#include <algorithm>

namespace simfw {

namespace {

QByteArray Record(quint8 type, quint16 address, const QByteArray& data) {
  QByteArray bytes;
  bytes += static_cast<char>(data.size());
  bytes += static_cast<char>(address >> 8);
  bytes += static_cast<char>(address & 0xFF);
  bytes += static_cast<char>(type);
  bytes += data;
  quint8 sum = 0;
  for (char b : bytes) sum += static_cast<quint8>(b);
  // The two's complement makes all record bytes sum to zero mod 256: a sum of 0x3C gives a check
  // of 0xC4.
  bytes += static_cast<char>(-sum);
  return ":" + bytes.toHex().toUpper() + "\r\n";
}

QByteArray Field(const QByteArray& text, int size) {
  return text.left(size).leftJustified(size, '\0');
}

QByteArray Le32(quint32 v) {
  QByteArray out(4, '\0');
  qToLittleEndian(v, out.data());
  return out;
}

}  // namespace

QByteArray HexText(const QList<Run>& runs, int perRecord) {
  QByteArray text;
  qint64 upper = -1;
  for (const Run& run : runs) {
    for (qsizetype i = 0; i < run.data.size();) {
      const quint32 at = run.address + static_cast<quint32>(i);
      if ((at >> 16) != upper) {
        upper = at >> 16;
        text += Record(4, 0, QByteArray() + static_cast<char>(upper >> 8) + static_cast<char>(upper & 0xFF));
      }
      // A record does not cross a 64 KiB boundary.
      const qsizetype n = std::min<qsizetype>({perRecord, run.data.size() - i, 0x10000 - (at & 0xFFFF)});
      text += Record(0, static_cast<quint16>(at & 0xFFFF), run.data.mid(i, n));
      i += n;
    }
  }
  return text + Record(1, 0, {});
}

QByteArray Pattern(int size, int seed) {
  QByteArray out(size, '\0');
  // Each byte is 37 more than the one before, plus one more at every 256-byte boundary.
  for (int i = 0; i < size; ++i) out[i] = static_cast<char>((i * 37 + seed * 11 + (i >> 8)) & 0xFF);
  return out;
}

QByteArray Container(const QList<ContainerItem>& items, quint32 revision, qint64 count) {
  QByteArray file = Field("<PgmContainerFile>", 32) + Le32(0x2710) + Le32(revision) + Field("proc", 10) +
                    Field("hw1", 10) + Le32(static_cast<quint32>(count < 0 ? items.size() : count));
  for (const ContainerItem& item : items) {
    QByteArray data = item.data;
    if (item.flags & 1)
      for (qsizetype i = 0; i < data.size(); ++i) data[i] = static_cast<char>(data[i] ^ (i & 0xFF));
    // A stated length can differ from the data's, but the data is always written whole.
    const quint32 length = static_cast<quint32>(item.statedLength < 0 ? data.size() : item.statedLength);
    file += Field(item.headerString, 32) + Le32(item.headerId) + Field(item.firmwareRevision, 10) +
            Field(item.persistentRevision, 4) + static_cast<char>(item.target) +
            static_cast<char>(item.type) + Le32(item.flags) + Le32(length) + data;
  }
  return file;
}

}  // namespace simfw
