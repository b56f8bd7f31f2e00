/*
 * Maps between Windows-1252 bytes and Unicode: bytes 0x80..0x9F go through a 32-entry table and
 * every other byte equals its code point; the two encoders share one loop and differ only in what
 * a code point the page lacks adds to the output.
 */
#include "platform/Win1252.h"

#include <QList>

#include <array>

namespace win1252 {
namespace {

// Unicode of the bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

}  // namespace

char16_t FromByte(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighTable[byte - 0x80];
  return byte;
}

std::optional<char> ToByte(char32_t cp) {
  // Other code points are found, if at all, by a linear search of the table: U+20AC sits at index
  // 0 and so gives 0x80.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (std::size_t i = 0; i < kHighTable.size(); ++i)
    if (kHighTable[i] == cp) return static_cast<char>(0x80 + i);
  return std::nullopt;
}

namespace {
template <typename OnMissing>
QByteArray EncodeWith(const QString& text, OnMissing onMissing) {
  QByteArray out;
  out.reserve(text.size());
  // Converted to UCS-4 first, so a character outside the BMP, which the code page lacks, counts
  // once and adds one replacement, not two.
  for (char32_t cp : text.toUcs4()) {
    if (auto b = ToByte(cp))
      out.append(*b);
    else
      onMissing(out);
  }
  return out;
}
}  // namespace

QByteArray Encode(const QString& text, char replacement) {
  return EncodeWith(text, [replacement](QByteArray& out) { out.append(replacement); });
}

QByteArray EncodeDropping(const QString& text) {
  return EncodeWith(text, [](QByteArray&) {});
}

QString Decode(const QByteArray& bytes) {
  QString out;
  out.reserve(bytes.size());
  for (char c : bytes) out.append(QChar(FromByte(static_cast<unsigned char>(c))));
  return out;
}

}  // namespace win1252
