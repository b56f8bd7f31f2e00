/*
 * Builds command bodies as upper-case hex text by joining HexByte pieces; 16-bit values go high
 * byte first.
 */
#include "console/core/device/MessageSet.h"

namespace msgset {

namespace {
QByteArray HexWord(int value) {
  // High byte first: 1000 is 0x03E8, which gives "03E8".
  return HexByte(static_cast<quint8>(value >> 8)) + HexByte(static_cast<quint8>(value));
}
}  // namespace

QByteArray PassCodeHex(int code) {
  return HexWord(code);
}

QByteArray LogInBody(int code) {
  return "02F000" + PassCodeHex(code);
}

QByteArray NewPassCodeBody(int code) {
  return "02F001" + PassCodeHex(code);
}

QByteArray RangeArgs(int type, int offset, int size) {
  return HexByte(static_cast<quint8>(type)) + HexWord(offset) + HexWord(size);
}

QByteArray WriteItemBody(int type, int index) {
  return "02" + HexByte(static_cast<quint8>(type)) + HexByte(static_cast<quint8>(index));
}

QByteArray WriteRangeBody(int type, int offset, int sizeWithCheck) {
  return "02" + RangeArgs(type, offset, sizeWithCheck);
}

QByteArray StorePresetBody(int destination) {
  // Bit 7 marks a store. Destination 0 gives 1 | 0x80 = 0x81, so the body is "020981".
  return "0209" + HexByte(static_cast<quint8>((destination + 1) | 0x80));
}

}  // namespace msgset
