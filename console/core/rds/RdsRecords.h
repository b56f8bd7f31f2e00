#pragma once
// The RDS records of the console, byte for byte as the device's items: one alternative-frequency
// list (item 1), one PS entry (item 2), one RadioText entry (item 3) and the flags block (item 4,
// index 0; index 1 is a short form). Text is 8-bit, cut to its field and padded with spaces; the
// PI code is little-endian; every record sent ends with its check byte, worked out last.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <optional>

#include "console/core/device/RecordBytes.h"

inline constexpr int kAfListCount = 24;
inline constexpr int kAfSlotCount = 25;
inline constexpr int kPsCount = 24;
inline constexpr int kRtCount = 24;

inline constexpr quint8 kAfFiller = 205;     // an empty slot
inline constexpr quint8 kAfCountBase = 224;  // count code of an empty list; 249 of a full one

// Count codes: 224 + the number of slots that do not hold the filler; a list built in the RDS
// standard's method B form carries 224 + 2m + 1 for m alternative frequencies.
constexpr quint8 AfCountCode(int entries) {
  return static_cast<quint8>(kAfCountBase + entries);
}
constexpr quint8 AfCountCodeMethodB(int alternatives) {
  return AfCountCode(2 * alternatives + 1);
}

constexpr std::array<quint8, kAfSlotCount> EmptyAfSlots() {
  std::array<quint8, kAfSlotCount> empty{};
  empty.fill(kAfFiller);
  return empty;
}

// The device's part of an AF list (item 1): 27 bytes. An item is an empty list until filled.
struct TAfListItem {
  quint8 CountCode = kAfCountBase;  // 0
  // 1..25: AfCodes[k - 1] is slot k: 0..204 a frequency code, 205 the filler. A list read from
  // the device may hold other values; they stay as they are and count as entries.
  std::array<quint8, kAfSlotCount> AfCodes = EmptyAfSlots();
  quint8 CheckByte = 0;  // 26: BlockChecksum of bytes 0..25
};
static_assert(sizeof(TAfListItem) == 27);
static_assert(offsetof(TAfListItem, AfCodes) == 1 && offsetof(TAfListItem, CheckByte) == 26);

// One AF list: the device's 27 bytes, then the names that never leave the console (memory and
// ".rds" files only).
struct TAfListRecord : TAfListItem {
  static constexpr int kNameRoom = 255;  // 8-bit characters of a list or slot name

  QByteArray ListName;
  std::array<QByteArray, kAfSlotCount> AfNames;  // AfNames[k - 1] names slot k

  TAfListItem& Item() { return *this; }
  const TAfListItem& Item() const { return *this; }
};

// One PS entry (item 2): 13 bytes.
struct TPsRecord {
  quint8 PsText[8];    // 0..7: cut to 8, padded with spaces
  quint8 Duration;     // 8: seconds, 0..255; 0 when the text is empty
  quint8 Reserved[3];  // 9..11: zero
  quint8 CheckByte;    // 12: BlockChecksum of bytes 0..11
};
static_assert(sizeof(TPsRecord) == 13 && offsetof(TPsRecord, Duration) == 8);

// One RadioText entry (item 3): 69 bytes.
struct TRtRecord {
  quint8 RtText[64];   // 0..63: carriage returns sent as spaces; cut to 64, padded with spaces
  quint8 Duration;     // 64: minutes, 0..255; 0 when the text is empty
  quint8 Reserved[3];  // 65..67: zero
  quint8 CheckByte;    // 68: BlockChecksum of bytes 0..67
};
static_assert(sizeof(TRtRecord) == 69 && offsetof(TRtRecord, Duration) == 64);

// The RDS flags block (item 4, index 0): 38 bytes.
struct TRdsFlagsRecord {
  // Bits of FlagBits; the RDS and RadioText masks also serve the flag byte of the setup record.
  static constexpr quint8 RdsEnabledMask = 1;
  static constexpr quint8 RtEnabledMask = 4;
  static constexpr quint8 MsMask = 32;  // set: music
  static constexpr quint8 TaMask = 64;
  static constexpr quint8 TpMask = 128;
  // Bits of DiBits; bit 0 (dynamic PTY) and bits 4..7 are sent as 0 and ignored when read.
  static constexpr quint8 DiCompressedBit = 2;
  static constexpr quint8 DiArtificialHeadBit = 4;
  static constexpr quint8 DiStereoBit = 8;
  static constexpr quint8 MuteBit = 1;  // MuteBits: RDS off while the audio input is muted
  static constexpr int kPtyCount = 32;

  TLe16 PiCode;          // 0..1
  quint8 FlagBits;       // 2: the masks above; bits 1, 3 and 4 sent as 0
  quint8 Pty;            // 3: programme type 0..31
  quint8 DiBits;         // 4
  quint8 StationId[16];  // 5..20: the encoder's own label; cut to 16, padded with spaces
  quint8 MuteBits;       // 21
  quint8 Reserved[15];   // 22..36: zero
  quint8 CheckByte;      // 37: BlockChecksum of bytes 0..36
};
static_assert(sizeof(TRdsFlagsRecord) == 38);
static_assert(offsetof(TRdsFlagsRecord, StationId) == 5 && offsetof(TRdsFlagsRecord, MuteBits) == 21);

// Characters a PS text, a RadioText and the station ID hold.
inline constexpr int kPsRoom = sizeof(TPsRecord::PsText);
inline constexpr int kRtRoom = sizeof(TRtRecord::RtText);
inline constexpr int kStationIdRoom = sizeof(TRdsFlagsRecord::StationId);

// The short form of the flags block (item 4, index 1, read only): 3 bytes, of which bit 0 of the
// first tells whether RDS is enabled.
struct TRdsFlagsShort {
  quint8 Bytes[3];

  bool RdsEnabled() const { return (Bytes[0] & TRdsFlagsRecord::RdsEnabledMask) != 0; }
};
static_assert(sizeof(TRdsFlagsShort) == 3);

// The flags block as the flags page holds it.
struct TFlagsView {
  QString StationId;  // up to the first zero byte, at most 16 characters
  int Pty = 0;        // the PTY list's index; -1 when the device sent a type beyond the list
  QString PiText;     // four upper-case hex digits when read
  bool Ta = false;
  bool Tp = false;
  bool MusicSpeech = false;
  bool Stereo = false;
  bool ArtificialHead = false;
  bool Compressed = false;
  bool RtEnabled = false;
  bool RdsMute = false;
  bool RdsEnabled = false;
};

// The PS record of a grid row, sealed: the text cut or padded to 8 bytes; the duration is 0 for
// an empty text and kept to 0..255 otherwise.
TPsRecord PackPsRecord(const QString& text, int duration);
// The RadioText record of a grid row, sealed, with every carriage return sent as a space.
TRtRecord PackRtRecord(const QString& text, int duration);
// The flags block of the flags page, sealed. A PI text that is no hex number sends 0.
TRdsFlagsRecord PackFlagsRecord(const TFlagsView& flags);
TFlagsView FlagsView(const TRdsFlagsRecord& record);

QString PsText(const TPsRecord& record);  // up to the first zero byte
QString RtText(const TRtRecord& record);  // up to the first zero byte

// A PI text read as a hexadecimal number, its low 16 bits; 0 when it is no hex number.
quint16 PiCodeFromText(const QString& text);
// The PI code of a text of one to four hex digits (blanks around them ignored); none for any
// other text, which is never sent.
std::optional<quint16> ValidPiCode(const QString& text);
// Four upper-case hex digits.
QString PiCodeText(quint16 pi);

// Whether an index the device sent names one of the console's AF lists, PS or RadioText entries.
constexpr bool AfListIndexFits(int index) {
  return index >= 0 && index < kAfListCount;
}
constexpr bool PsIndexFits(int index) {
  return index >= 0 && index < kPsCount;
}
constexpr bool RtIndexFits(int index) {
  return index >= 0 && index < kRtCount;
}
