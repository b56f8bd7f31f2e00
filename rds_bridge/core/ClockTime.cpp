#include "rds_bridge/core/ClockTime.h"

#include <cmath>

quint8 ClockTimeOffsetByte(int offsetSign, float offsetValue) {
  if (offsetSign == kOffsetNone) return 0;
  // The low 8 bits taken on the rounded value itself: an offset typed far out of range must not
  // overflow a conversion to an integer.
  double low = std::fmod(std::nearbyint(static_cast<double>(offsetValue) * 2.0), 256.0);
  if (low < 0) low += 256.0;
  return static_cast<quint8>(static_cast<int>(low) + 32 * offsetSign);
}

std::optional<QByteArray> ClockTimeData(const QDateTime& now, int offsetMins, int offsetSign,
                                        float offsetValue) {
  // Calendar arithmetic on the wall-clock fields, as a date-time value in days does it.
  const QDateTime t = QDateTime(now.date(), now.time(), Qt::UTC).addSecs(qint64(offsetMins) * 60);
  const QDate d = t.date();
  const QTime h = t.time();
  if (!d.isValid() || d.year() < 1900) return std::nullopt;
  QByteArray data;
  data.append(static_cast<char>((d.year() - 1900) & 0xFF));
  data.append(static_cast<char>(d.month()));
  data.append(static_cast<char>(d.day()));
  data.append(static_cast<char>(h.hour()));
  data.append(static_cast<char>(h.minute()));
  data.append(static_cast<char>(h.second()));
  data.append(static_cast<char>(ClockTimeOffsetByte(offsetSign, offsetValue)));
  data.append(static_cast<char>(0xFF));
  return data;
}
