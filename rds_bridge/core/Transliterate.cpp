#include "rds_bridge/core/Transliterate.h"

#include <QList>

#include <array>

#include "platform/Win1252.h"

namespace {

// Replacement of the bytes 180..255; empty entries are dropped. 192..255 follow Latin-1 order.
constexpr std::array<const char*, 76> kHigh = {
    "'",  "",   "",   "",   "",   "",   "",  "",  "", "", "", "",  // 180..191
    "A'", "A'", "A",  "A",  "A",  "A",  "A", "C",                  // 192..199 À Á Â Ã Ä Å Æ Ç
    "E'", "E'", "E",  "E",  "I'", "I'", "I", "I",                  // 200..207 È É Ê Ë Ì Í Î Ï
    "D",  "N",  "O'", "O'", "O",  "O",  "O", "x",                  // 208..215 Ð Ñ Ò Ó Ô Õ Ö ×
    "O",  "U'", "U'", "U",  "U",  "Y",  "",  "",                   // 216..223 Ø Ù Ú Û Ü Ý Þ ß
    "a'", "a'", "a",  "a",  "a",  "a",  "a", "c",                  // 224..231 à á â ã ä å æ ç
    "e'", "e'", "e",  "e",  "i'", "i'", "i", "i",                  // 232..239 è é ê ë ì í î ï
    "d",  "n",  "o'", "o'", "o",  "o",  "o", "%",                  // 240..247 ð ñ ò ó ô õ ö ÷
    "0",  "u'", "u'", "u",  "u",  "y",  "p", "y",                  // 248..255 ø ù ú û ü ý þ ÿ
};

}  // namespace

QString Transliterate(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (char32_t cp : text.toUcs4()) {
    const std::optional<char> byte = win1252::ToByte(cp);
    if (!byte) continue;
    const auto b = static_cast<unsigned char>(*byte);
    if (b < 127) {
      out.append(b == '`' ? QChar(u'\'') : QChar(b));
    } else if (b >= 180) {
      out.append(QLatin1String(kHigh[b - 180]));
    }
  }
  return out;
}
