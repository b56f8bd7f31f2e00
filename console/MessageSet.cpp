/*
 * Builds the hex-text bodies of the console's requests and gives the size of the data each answer
 * type carries. Numbers of more than one byte go out as four hex digits, high byte first. The
 * answer sizes come from the record types, so the decoder and the records cannot disagree.
 */
#include "console/MessageSet.h"

#include "console/DeviceRecords.h"

namespace msgset {

namespace {
// Keeps only the low 16 bits, high byte first: 0x1234 becomes "12" followed by "34".
QByteArray HexWord(int value) {
  return HexByte(static_cast<quint8>(value >> 8)) + HexByte(static_cast<quint8>(value));
}
}  // namespace

QByteArray PassCodeHex(int code) {
  return HexWord(code);
}

QByteArray LogInBody(int code) {
  // The log-in body and the new-passcode body differ only in their third byte, 00 or 01.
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
  // The destination is sent one higher with bit 7 set: destination 4 becomes 0x85. This is why the
  // decoder masks preset indexes with 0x7F.
  return "0209" + HexByte(static_cast<quint8>((destination + 1) | 0x80));
}

int AnswerDataSize(int type, int index) {
  // An unknown type gets size 0.
  switch (type) {
    case itInfo:
      return 50;
    case itAfList:
      return sizeof(TAfListItem);
    case itPsName:
      return sizeof(TPsRecord);
    case itRadioText:
      return sizeof(TRtRecord);
    case itFlags:
      return index == 1 ? sizeof(TRdsFlagsShort) : sizeof(TRdsFlagsRecord);
    case itPreset:
      return sizeof(TPresetSlot);
    case itSetup:
      return sizeof(TSetupRecord);
    case itMeters:
      return sizeof(TMeterRecord);
    case itBlock12:
      return kBlock12Size;
    case itBackupStatus:
      return sizeof(TBackupStatus);
    case itMpxLevels:
      return sizeof(TMpxLevels);
    case itReceivedPi:
      return sizeof(TReceivedPi);
    default:
      return 0;
  }
}

// Fails the build if the setup record's layout stops matching kSetupSize.
static_assert(sizeof(TSetupRecord) == kSetupSize);

}  // namespace msgset
