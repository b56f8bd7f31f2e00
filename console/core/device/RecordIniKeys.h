#pragma once
// The numbers of a device record as integer keys of an INI file: written as decimal text with the
// field's sign, and read back only when they fit the field, so that no value from a file reaches
// a record (and from there the device) cut to its low bits.
#include <QString>

#include "console/core/device/FileResult.h"
#include "console/core/device/RecordField.h"
#include "platform/IniFile.h"

// The integers a field can hold with its sign: -128..127, 0..255, -32768..32767 or 0..65535.
struct TIntRange {
  int Min;
  int Max;
};
TIntRange FieldRange(const TRecordField& field);

// Why a value read from a file was refused.
QString OutOfRangeError(const QString& section, const QString& key, qint64 value, TIntRange range);

// Reads `key` of `section` into the field: a missing key or a value that is not an integer gives
// `def`. A value outside the field's range fails and leaves the record as it was.
TFileResult ReadFieldKeyAt(const IniFile& ini, const QString& section, const QString& key, int def,
                           quint8* record, int size, const TRecordField& field);
// Writes the field's stored integer, read with its sign.
void WriteFieldKeyAt(IniFile& ini, const QString& section, const QString& key, const quint8* record, int size,
                     const TRecordField& field);

template <class Record>
TFileResult ReadFieldKey(const IniFile& ini, const QString& section, const QString& key, int def,
                         Record& record, const TRecordField& field) {
  return ReadFieldKeyAt(ini, section, key, def, RecordBytes(record), static_cast<int>(sizeof(Record)), field);
}
template <class Record>
void WriteFieldKey(IniFile& ini, const QString& section, const QString& key, const Record& record,
                   const TRecordField& field) {
  WriteFieldKeyAt(ini, section, key, RecordBytes(record), static_cast<int>(sizeof(Record)), field);
}
