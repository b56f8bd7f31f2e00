#pragma once
// The Windows-1252 code page: the one 8-bit character set of device records, encoder data and
// settings files. Undefined bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 code points of the
// same value, as Windows does, so every byte survives a round trip.
#include <QByteArray>
#include <QString>
#include <optional>

namespace win1252 {

// The byte for one Unicode code point, when the code page has it.
std::optional<char> ToByte(char32_t codePoint);
// The Unicode character of one byte (every byte has one).
char16_t FromByte(unsigned char byte);

// Text to bytes; characters the code page lacks become `replacement`.
QByteArray Encode(const QString& text, char replacement = '?');
// Text to bytes; characters the code page lacks are left out.
QByteArray EncodeDropping(const QString& text);
// Bytes to text.
QString Decode(const QByteArray& bytes);

}  // namespace win1252
