#pragma once
// The stored form of the operator's passcode: the passcode's 8-bit text enciphered with RC4
// (keystream from its first byte) and written as lower-case hex. The key is the setting
// VONABEL_PASSCODE_KEY (environment); unset or empty it is the 8-byte key every existing
// init.ini was written with.
#include <QByteArray>
#include <QString>
#include <optional>

// The key bytes (at most 256, the most RC4 takes).
QByteArray PassCodeKey();

// Empty text gives empty text.
QString EncipherToHex(const QByteArray& text, const QByteArray& key);
// Hex digits of either case, taken in pairs from the start (an odd last digit is ignored). Empty
// text gives empty text; a pair that is not hexadecimal gives none.
std::optional<QByteArray> DecipherFromHex(const QString& hex, const QByteArray& key);
