#pragma once
// Upper-casing of the letters a to z only, as the bridge compares and sends text: other letters,
// accented ones included, are left as they are.
#include <QByteArray>
#include <QString>

inline QString AsciiUpper(QString text) {
  for (QChar& c : text)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return text;
}

inline QByteArray AsciiUpper(QByteArray text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

inline bool SameAsciiText(const QString& a, const QString& b) {
  return AsciiUpper(a) == AsciiUpper(b);
}

// Each character's low 8 bits: how 16-bit text goes onto the encoder's 8-bit protocol.
inline QByteArray LowBytes(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (QChar c : text) out.append(static_cast<char>(c.unicode() & 0xFF));
  return out;
}
