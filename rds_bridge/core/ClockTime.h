#pragma once
// The data of the encoder's clock-time job (8 bytes; the job's check byte, their XOR, follows):
//
//   0 year - 1900 (low 8 bits)   1 month   2 day   3 hour   4 minute   5 second
//   6 local time offset as in the RDS clock-time group: half hours in bits 4-0, sign in bit 5
//     (0 when no offset is sent)
//   7 0xFF
#include <QByteArray>
#include <QDateTime>
#include <optional>

// OffsetSign values.
constexpr int kOffsetPositive = 0;
constexpr int kOffsetNegative = 1;
constexpr int kOffsetNone = -1;

// The offset byte: the hours doubled and rounded to the nearest whole number (halves to the even
// one), plus 32 for a negative offset; 0 for kOffsetNone.
quint8 ClockTimeOffsetByte(int offsetSign, float offsetValue);

// The 8 bytes for the local date and time `now` plus `offsetMins` minutes (the clock runs on the
// wall-clock fields, not across a daylight-saving change); nothing before the year 1900.
std::optional<QByteArray> ClockTimeData(const QDateTime& now, int offsetMins, int offsetSign,
                                        float offsetValue);
