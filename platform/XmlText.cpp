/*
 * Turns the bytes of a text or XML file into a QString through one chosen decoder: a byte-order
 * mark wins and is cut off; for XML, the zero-byte pattern of unmarked UTF-16, a declared Latin
 * name and strict UTF-8 validity are then tried in that order, with Windows-1252 last, which
 * decodes every byte.
 */
#include "platform/XmlText.h"

#include <QStringDecoder>

#include "platform/Win1252.h"

namespace {

enum class Bom { None, Utf8, Utf16Le, Utf16Be, Utf32Le, Utf32Be };

struct BomInfo {
  Bom bom;
  int length;
};

BomInfo DetectBom(const QByteArray& b) {
  auto at = [&](int i) { return static_cast<unsigned char>(b[i]); };
  const int n = b.size();
  // UTF-32 LE is tested before UTF-16 LE because its mark starts with the same FF FE, so a UTF-16
  // LE file whose first character is NUL is read as UTF-32.
  if (n >= 4 && at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0) return {Bom::Utf32Le, 4};
  if (n >= 4 && at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF) return {Bom::Utf32Be, 4};
  if (n >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return {Bom::Utf8, 3};
  if (n >= 2 && at(0) == 0xFF && at(1) == 0xFE) return {Bom::Utf16Le, 2};
  if (n >= 2 && at(0) == 0xFE && at(1) == 0xFF) return {Bom::Utf16Be, 2};
  return {Bom::None, 0};
}

QString DecodeWith(QStringConverter::Encoding encoding, const QByteArray& bytes) {
  QStringDecoder decoder(encoding);
  return decoder.decode(bytes);
}

QString DecodeByBom(BomInfo info, const QByteArray& bytes) {
  const QByteArray body = bytes.mid(info.length);
  switch (info.bom) {
    case Bom::Utf8:
      return DecodeWith(QStringConverter::Utf8, body);
    case Bom::Utf16Le:
      return DecodeWith(QStringConverter::Utf16LE, body);
    case Bom::Utf16Be:
      return DecodeWith(QStringConverter::Utf16BE, body);
    case Bom::Utf32Le:
      return DecodeWith(QStringConverter::Utf32LE, body);
    case Bom::Utf32Be:
      return DecodeWith(QStringConverter::Utf32BE, body);
    case Bom::None:
      break;
  }
  // Bom::None gives an empty text, so callers test for a mark first.
  return {};
}

// The value of encoding="..." in a leading "<?xml ... ?>", lower-cased; empty when there is none.
QByteArray DeclaredEncoding(const QByteArray& bytes) {
  // Only a declaration at the very first byte counts; leading whitespace means none is found.
  if (!bytes.startsWith("<?xml")) return {};
  const int end = bytes.indexOf("?>");
  if (end < 0) return {};
  const QByteArray decl = bytes.left(end);
  // The first "encoding" in the declaration is taken, then optional whitespace, '=', whitespace
  // and a quote: encoding = 'UTF-8' gives "utf-8".
  int at = decl.indexOf("encoding");
  if (at < 0) return {};
  at += 8;
  while (at < decl.size() && (decl[at] == ' ' || decl[at] == '\t' || decl[at] == '\r' || decl[at] == '\n'))
    ++at;
  if (at >= decl.size() || decl[at] != '=') return {};
  ++at;
  while (at < decl.size() && (decl[at] == ' ' || decl[at] == '\t' || decl[at] == '\r' || decl[at] == '\n'))
    ++at;
  if (at >= decl.size() || (decl[at] != '"' && decl[at] != '\'')) return {};
  const char quote = decl[at];
  const int close = decl.indexOf(quote, at + 1);
  if (close < 0) return {};
  return decl.mid(at + 1, close - at - 1).trimmed().toLower();
}

bool IsSingleByteLatin(const QByteArray& name) {
  // Windows-1252 is a superset of Latin-1 and ASCII in every printable position, and files that
  // declare ISO-8859-1 are in practice written in the Windows code page.
  static const QByteArray kNames[] = {"iso-8859-1", "iso8859-1", "latin1",     "latin-1",
                                      "l1",         "us-ascii",  "ascii",      "windows-1252",
                                      "cp1252",     "x-cp1252",  "iso_8859-1", "ibm819"};
  for (const QByteArray& n : kNames)
    if (name == n) return true;
  return false;
}

}  // namespace

bool IsStrictUtf8(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype n = bytes.size();
  qsizetype i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int len;
    char32_t cp;
    // Bytes 80..C1 and F5..FF never start a sequence and fail at once; C0 and C1 could only start
    // overlong forms.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (int k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // E0 80 80 fails here because cp 0 is below 0x800, ED A0 80 because cp 0xD800 is a surrogate,
    // and F4 90 80 80 because it gives 0x110000.
    if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

QString DecodeTextWithBom(const QByteArray& bytes) {
  const BomInfo bom = DetectBom(bytes);
  if (bom.bom != Bom::None) return DecodeByBom(bom, bytes);
  return win1252::Decode(bytes);
}

QString DecodeXmlText(const QByteArray& bytes) {
  const BomInfo bom = DetectBom(bytes);
  if (bom.bom != Bom::None) return DecodeByBom(bom, bytes);

  // UTF-16 without a mark still starts with "<" and a zero byte on one side.
  if (bytes.size() >= 4 && bytes[0] == '<' && bytes[1] == 0 && bytes[2] != 0 && bytes[3] == 0)
    return DecodeWith(QStringConverter::Utf16LE, bytes);
  // Like the test before it, but for big-endian: 00 3C 00 3F is "<?".
  if (bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == '<' && bytes[2] == 0 && bytes[3] != 0)
    return DecodeWith(QStringConverter::Utf16BE, bytes);

  const QByteArray declared = DeclaredEncoding(bytes);
  // A Latin name wins even over bytes that are valid UTF-8.
  if (IsSingleByteLatin(declared)) return win1252::Decode(bytes);
  // "utf-8", an unknown name or none: strict UTF-8 when the bytes allow it.
  if (IsStrictUtf8(bytes)) return DecodeWith(QStringConverter::Utf8, bytes);
  // Reached by bytes that are not strict UTF-8, whatever encoding was declared.
  return win1252::Decode(bytes);
}
