/*
 * Helpers for record bytes: a block checksum appended after a copied run, and fixed-room Win-1252
 * text fields written space-padded and read up to a zero byte.
 */
#include "console/core/device/RecordBytes.h"

#include <algorithm>

#include "platform/Win1252.h"

QByteArray WithBlockChecksum(const quint8* from, int count) {
  // A negative count is treated as 0, which gives a block holding only its check byte.
  count = std::max(count, 0);
  QByteArray block(reinterpret_cast<const char*>(from), count);
  // A zero placeholder is appended first, so the block has the same shape SealRecord passes: data
  // followed by the check byte's place.
  block.append('\0');
  block[count] = static_cast<char>(BlockChecksum(block));
  return block;
}

std::optional<QByteArray> RunWithBlockChecksum(std::span<const quint8> source, int offset, int count) {
  // The sum is taken in size_t so that a large offset plus count cannot overflow int.
  if (offset < 0 || count < 1 || static_cast<size_t>(offset) + static_cast<size_t>(count) > source.size())
    return std::nullopt;
  return WithBlockChecksum(source.data() + offset, count);
}

void PutPaddedText(quint8* field, int room, const QString& text) {
  if (room <= 0) return;
  // With a room of 6, "AB" gives "AB" followed by four spaces, and "ABCDEFGH" is cut to "ABCDEF".
  std::memset(field, ' ', static_cast<size_t>(room));
  const QByteArray bytes = win1252::Encode(text);
  std::memcpy(field, bytes.constData(), static_cast<size_t>(std::min<qsizetype>(bytes.size(), room)));
}

QString TextUpToZero(const quint8* field, int room) {
  int n = 0;
  while (n < room && field[n] != 0) ++n;
  return win1252::Decode(QByteArray(reinterpret_cast<const char*>(field), n));
}
