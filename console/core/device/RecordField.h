#pragma once
// A number kept in a device record: where it sits, how many bytes it takes (low byte first),
// whether it carries a sign, and the factor between the value the operator edits and the stored
// integer (stored = edited x scale). Editing rounds to the nearest integer, exact halves to the
// even neighbour, and keeps the low 8 or 16 bits.
#include <QtGlobal>

#include "console/core/device/RecordBytes.h"

struct TRecordField {
  int Offset;
  int Width;  // 1 or 2
  bool Signed;
  int Scale;  // 1, 10 or 100
};

// value x scale rounded to the nearest integer, exact halves to the even neighbour. The half is
// that of the decimal value the double stands for, so 87.65 x 10 gives 876 and 0.125 x 100
// gives 12, whatever the binary value of the double. Not-a-number gives 0; values beyond
// +-2^62 stop there.
qint64 RoundScaled(double value, int scale);

// The stored integer, read with the field's sign; 0 for a field outside the record.
template <class Record>
qint32 StoredValue(const Record& record, const TRecordField& field);
// Stores the low 8 or 16 bits of `value`; a field outside the record is left alone.
template <class Record>
void StoreValue(Record& record, const TRecordField& field, qint64 value);
// The stored integer divided by the scale.
template <class Record>
double EditedValue(const Record& record, const TRecordField& field);
// The edited value times the scale, rounded, its low bits stored.
template <class Record>
void StoreEditedValue(Record& record, const TRecordField& field, double edited);

// The same on `size` bytes of a record.
qint32 StoredValueAt(const quint8* record, int size, const TRecordField& field);
void StoreValueAt(quint8* record, int size, const TRecordField& field, qint64 value);

template <class Record>
qint32 StoredValue(const Record& record, const TRecordField& field) {
  return StoredValueAt(RecordBytes(record), static_cast<int>(sizeof(Record)), field);
}
template <class Record>
void StoreValue(Record& record, const TRecordField& field, qint64 value) {
  StoreValueAt(RecordBytes(record), static_cast<int>(sizeof(Record)), field, value);
}
template <class Record>
double EditedValue(const Record& record, const TRecordField& field) {
  return static_cast<double>(StoredValue(record, field)) / field.Scale;
}
template <class Record>
void StoreEditedValue(Record& record, const TRecordField& field, double edited) {
  StoreValue(record, field, RoundScaled(edited, field.Scale));
}
