#include "console/MessageSet.h"

namespace msgset {

namespace {
QByteArray HexWord(int value) {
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

QByteArray WriteSetupBody(int offset, int sizeWithCheck) {
  return "02" + RangeArgs(itSetup, offset, sizeWithCheck);
}

QByteArray StorePresetBody(int listPosition) {
  return "0209" + HexByte(static_cast<quint8>((listPosition + 1) | 0x80));
}

int AnswerDataSize(int type, int index) {
  switch (type) {
    case itInfo:
      return 50;
    case itAfList:
      return 27;
    case itPsName:
      return 13;
    case itRadioText:
      return 69;
    case itFlags:
      return index == 1 ? 3 : 38;
    case itPreset:
      return 51;
    case itSetup:
      return kSetupSize;
    case itMeters:
      return 25;
    case itBlock12:
      return kBlock12Size;
    case itBackupStatus:
      return 8;
    case itMpxLevels:
      return 8;
    case itReceivedPi:
      return 11;
    default:
      return 0;
  }
}

}  // namespace msgset
