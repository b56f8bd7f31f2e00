/*
 * Links INI integer keys to record fields. A read is checked against the range that the field's
 * width and sign allow before it is stored. A write emits the stored integer with its sign, so a
 * value written and then read back comes back unchanged.
 */
#include "console/core/device/RecordIniKeys.h"

TIntRange FieldRange(const TRecordField& f) {
  if (f.Width == 2) return f.Signed ? TIntRange{-32768, 32767} : TIntRange{0, 65535};
  return f.Signed ? TIntRange{-128, 127} : TIntRange{0, 255};
}

QString OutOfRangeError(const QString& section, const QString& key, qint64 value, TIntRange range) {
  return QStringLiteral("In section [%1], %2=%3 is outside %4..%5.")
      .arg(section, key)
      .arg(value)
      .arg(range.Min)
      .arg(range.Max);
}

TFileResult ReadFieldKeyAt(const IniFile& ini, const QString& section, const QString& key, int def,
                           quint8* record, int size, const TRecordField& field) {
  const TIntRange range = FieldRange(field);
  const int value = ini.ReadInteger(section, key, def);
  // The check comes before storing, so a refused value leaves the record untouched; for example,
  // 300 for an unsigned one-byte field fails instead of storing 44.
  if (value < range.Min || value > range.Max)
    return TFileResult::Failure(OutOfRangeError(section, key, value, range));
  StoreValueAt(record, size, field, value);
  return {};
}

void WriteFieldKeyAt(IniFile& ini, const QString& section, const QString& key, const quint8* record, int size,
                     const TRecordField& field) {
  ini.WriteInteger(section, key, StoredValueAt(record, size, field));
}
