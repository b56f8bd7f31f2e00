#pragma once
// What every device record of the console has in common: its bytes as they cross the wire, the
// check byte that ends a record sent, 16-bit fields low byte first, and 8-bit text fields that are
// cut to their room and padded with spaces on the way out and read back up to the first zero byte.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>

#include "device_comm/u_comm.h"

// A 16-bit field, low byte first.
struct TLe16 {
  quint8 Low;
  quint8 High;

  quint16 Value() const { return static_cast<quint16>(Low | High << 8); }
  qint16 SignedValue() const { return static_cast<qint16>(Value()); }
  void Set(quint16 value) {
    Low = static_cast<quint8>(value & 0xFF);
    High = static_cast<quint8>(value >> 8);
  }
};
static_assert(sizeof(TLe16) == 2);

// Records are plain bytes: no padding, no pointers, copied as they are.
template <class Record>
constexpr bool kIsWireRecord =
    std::is_class_v<Record>&& std::is_trivially_copyable_v<Record>&& std::is_standard_layout_v<Record>;

template <class Record>
quint8* RecordBytes(Record& record) {
  static_assert(kIsWireRecord<Record>);
  return reinterpret_cast<quint8*>(&record);
}
template <class Record>
const quint8* RecordBytes(const Record& record) {
  static_assert(kIsWireRecord<Record>);
  return reinterpret_cast<const quint8*>(&record);
}
template <class Record>
QByteArray ToBytes(const Record& record) {
  return QByteArray(reinterpret_cast<const char*>(RecordBytes(record)), sizeof(Record));
}
// The record from exactly its own number of bytes; anything else leaves it as it was.
template <class Record>
bool FromBytes(const QByteArray& bytes, Record& record) {
  if (bytes.size() != static_cast<qsizetype>(sizeof(Record))) return false;
  std::memcpy(RecordBytes(record), bytes.constData(), sizeof(Record));
  return true;
}

// `byte` with the bits of `mask` set or cleared, the others as they were.
constexpr quint8 WithBits(quint8 byte, quint8 mask, bool set) {
  return static_cast<quint8>(set ? byte | mask : byte & ~mask);
}

// Works out the check byte of a record whose last byte is `CheckByte`: 1 plus the sum of all
// bytes before it, modulo 256. Called once every other field is in place.
template <class Record>
void SealRecord(Record& record) {
  static_assert(offsetof(Record, CheckByte) == sizeof(Record) - 1);
  record.CheckByte = BlockChecksum(RecordBytes(record), static_cast<int>(sizeof(Record)));
}

// `count` bytes from `from` followed by their check byte: the block of a write whose record
// carries no check byte of its own.
QByteArray WithBlockChecksum(const quint8* from, int count);
// The same for a run of `count` bytes at `offset` of `source`; none when the run is empty or does
// not lie inside the source.
std::optional<QByteArray> RunWithBlockChecksum(std::span<const quint8> source, int offset, int count);

// Fills `room` bytes of `field` with spaces and copies in the first `room` characters of `text`
// as 8-bit characters; nothing is written past the room.
void PutPaddedText(quint8* field, int room, const QString& text);
// The characters before the first zero byte, at most `room` of them.
QString TextUpToZero(const quint8* field, int room);
