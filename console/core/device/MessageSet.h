#pragma once
// Every command body the console sends (before FrameCommand), and what each answer carries (the
// number of data bytes, the size of the record that mirrors the item, is in DeviceRecords.h).
// Bodies are upper-case hex: operation, item type, then index or arguments.
//
//   body              block                        answer
//   02 F0 00 pppp     -                            op 02 F0 + two result bytes   log-in
//   02 F0 01 pppp     -                            op 02 F0                      new passcode
//   02 F0 02          -                            any passcode answer           keep-alive
//   01 00 00          -                            type 0                        information
//   01 01..04 ii      -                            type 1..4, index ii           RDS items
//   01 09 ii          -                            type 9                        presets 00..13
//   01 0A oooo ssss   -                            type 10                       setup, 0 and 0x82
//   01 0C oooo ssss   -                            type 12 (dropped)             item 12, 0 and 0x34
//   01 0B FFFFFFFF    -                            type 11                       meter poll
//   01 0E / 0D / 0F   -                            type 14 / 13 / 15             changeover polls
//   02 01..04 ii      27 / 13 / 69 / 38 bytes      CR, then ACK or NAK           RDS writes
//   02 09 00          52 bytes (slot 0 + check)    CR, then ACK or NAK           on-air preset
//   02 0A oooo ssss   ssss bytes (check included)  CR, then ACK or NAK           setup updates
//   02 09 nn          - (bare)                     none                          store preset
//   02 44 01 01       - (bare)                     none                          test button
#include <QByteArray>

#include "device_comm/u_comm.h"

namespace msgset {

inline constexpr int kSetupSize = 130;
inline constexpr int kBlock12Size = 52;

// The passcode travels as the four hex digits of its numeric value.
QByteArray PassCodeHex(int code);
QByteArray LogInBody(int code);        // "02F000" + pppp
QByteArray NewPassCodeBody(int code);  // "02F001" + pppp
inline constexpr char kKeepAliveBody[] = "02F002";
inline constexpr int kLogInSub = 0;
inline constexpr int kNewPassCodeSub = 1;
inline constexpr int kKeepAliveSub = 2;

// A read without index: the argument text that follows "01" (item type, offset and size).
QByteArray RangeArgs(int type, int offset, int size);
inline QByteArray SetupReadArgs() {
  return RangeArgs(itSetup, 0, kSetupSize);
}
inline QByteArray Block12ReadArgs() {
  return RangeArgs(itBlock12, 0, kBlock12Size);
}

inline constexpr char kMeterPollBody[] = "010BFFFFFFFF";
inline constexpr char kMpxLevelsPollBody[] = "010E";
inline constexpr char kBackupStatusPollBody[] = "010D";
inline constexpr char kReceivedPiPollBody[] = "010F";

QByteArray WriteItemBody(int type, int index);  // "02" tt ii
// "02" tt oooo ssss: a run of the setup record (or item 12); the size counts the check byte.
QByteArray WriteRangeBody(int type, int offset, int sizeWithCheck);
// Storing the on-air preset into user preset `destination` + 1 (0..7: user slots 11..18):
// "0209" + (destination + 1 with bit 7 set).
QByteArray StorePresetBody(int destination);
inline constexpr char kTestCommandBody[] = "02440101";

}  // namespace msgset
