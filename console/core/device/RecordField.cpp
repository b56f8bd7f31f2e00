#include "console/core/device/RecordField.h"

#include <cmath>

namespace {

constexpr double kRoundLimit = 4611686018427387904.0;  // 2^62

bool FieldFits(int size, const TRecordField& f) {
  return f.Offset >= 0 && (f.Width == 1 || f.Width == 2) && f.Offset + f.Width <= size;
}

}  // namespace

qint64 RoundScaled(double value, int scale) {
  if (std::isnan(value)) return 0;
  const double scaled = value * scale;
  if (scaled >= kRoundLimit) return static_cast<qint64>(kRoundLimit);
  if (scaled <= -kRoundLimit) return -static_cast<qint64>(kRoundLimit);
  // The product may land a hair off the decimal result (87.6 x 10 near 876, 1.005 x 100 below
  // 100.5), so the choice between the two neighbours is made on the value itself: the double
  // nearest to the decimal half between them tells which side it lies on, or that it is the half.
  const qint64 below = static_cast<qint64>(std::floor(scaled));
  const double half = (static_cast<double>(below) + 0.5) / scale;
  if (value < half) return below;
  if (value > half) return below + 1;
  return below % 2 == 0 ? below : below + 1;
}

qint32 StoredValueAt(const quint8* record, int size, const TRecordField& f) {
  if (!FieldFits(size, f)) return 0;
  const quint8* p = record + f.Offset;
  if (f.Width == 1) return f.Signed ? static_cast<qint8>(p[0]) : p[0];
  const quint16 v = static_cast<quint16>(p[0] | p[1] << 8);
  return f.Signed ? static_cast<qint16>(v) : v;
}

void StoreValueAt(quint8* record, int size, const TRecordField& f, qint64 value) {
  if (!FieldFits(size, f)) return;
  quint8* p = record + f.Offset;
  p[0] = static_cast<quint8>(value & 0xFF);
  if (f.Width == 2) p[1] = static_cast<quint8>((value >> 8) & 0xFF);
}
