/*
 * Wraps RC4 from nettle for the stored passcode. Each call keys a fresh context, so the keystream
 * always starts at its first byte. Enciphering and deciphering are the same RC4 pass; the
 * difference is that enciphered output becomes lower-case hex and deciphering first parses hex
 * pairs.
 */
#include "console/core/device/PassCodeCipher.h"

#include <nettle/arcfour.h>

namespace {

// The built-in key, used when the environment setting is unset or empty.
constexpr char kDefaultKey[] = "Kopesh91";

QByteArray Rc4(const QByteArray& data, const QByteArray& key) {
  arcfour_ctx ctx;
  arcfour_set_key(&ctx, static_cast<size_t>(key.size()), reinterpret_cast<const uint8_t*>(key.constData()));
  // The output has the input's length. The same call both enciphers and deciphers.
  QByteArray out(data.size(), '\0');
  arcfour_crypt(&ctx, static_cast<size_t>(data.size()), reinterpret_cast<uint8_t*>(out.data()),
                reinterpret_cast<const uint8_t*>(data.constData()));
  return out;
}

int HexDigit(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  return -1;
}

}  // namespace

QByteArray PassCodeKey() {
  QByteArray key = qgetenv("VONABEL_PASSCODE_KEY");
  if (key.isEmpty()) key = kDefaultKey;
  // The key is cut to the most RC4 accepts; it is never empty here, because of the fallback above.
  return key.left(ARCFOUR_MAX_KEY_SIZE);
}

QString EncipherToHex(const QByteArray& text, const QByteArray& key) {
  if (text.isEmpty()) return {};
  return QString::fromLatin1(Rc4(text, key).toHex());
}

std::optional<QByteArray> DecipherFromHex(const QString& hex, const QByteArray& key) {
  if (hex.isEmpty()) return QByteArray();
  QByteArray bytes;
  // Only whole pairs are read: "abc" yields one byte, from "ab".
  for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i]);
    const int lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes.append(static_cast<char>(hi << 4 | lo));
  }
  return Rc4(bytes, key);
}
