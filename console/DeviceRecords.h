#pragma once
// The console's mirrors of the device's items, byte for byte as they cross the wire (multi-byte
// fields little-endian). Records whose fields no page shows yet are kept as their raw bytes.
#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <cstddef>

inline constexpr int kAfListCount = 24;
inline constexpr int kPsCount = 24;
inline constexpr int kRtCount = 24;
inline constexpr int kPresetCount = 20;

// One alternative-frequency list. `Item` is what the device holds (item 1); the names live only in
// the console and its files.
struct TAfListItem {
  quint8 CountCode;    // 0: 224 + number of used slots
  quint8 AfCodes[25];  // 1..25: AF codes, 205 = empty slot
  quint8 CheckByte;    // 26: BlockChecksum of bytes 0..25
};
static_assert(sizeof(TAfListItem) == 27);

struct TAfListRecord {
  TAfListItem Item{};
  QByteArray ListName;                 // 8-bit characters
  std::array<QByteArray, 25> AfNames;  // one per slot, slot 1 first
};

// One audio-processor preset (item 9): 51 bytes.
struct TPresetSlot {
  quint8 Bytes[51];
};
static_assert(sizeof(TPresetSlot) == 51);

// The system setup record (item 10): 130 bytes.
struct TSetupRecord {
  quint8 Bytes[130];
};
static_assert(sizeof(TSetupRecord) == 130);

// The meter record (item 11): 25 bytes.
struct TMeterRecord {
  quint8 Bytes[25];
};
static_assert(sizeof(TMeterRecord) == 25);

// Audio backup status (item 13): four pairs of bytes, one per backup slot.
struct TBackupStatus {
  quint8 Bytes[8];
};
static_assert(sizeof(TBackupStatus) == 8);

// RDS, pilot and MPX levels (item 14): 8 bytes.
struct TMpxLevels {
  quint8 Bytes[8];
};
static_assert(sizeof(TMpxLevels) == 8);

// PI received on the monitored input (item 15): 11 bytes.
struct TReceivedPi {
  quint8 Bytes[11];
};
static_assert(sizeof(TReceivedPi) == 11);

// The RDS flags record (item 4, index 0): 38 bytes. The short form (index 1) is 3 bytes, of which
// bit 0 of the first is "RDS enabled".
struct TRdsFlagsRecord {
  // Bits of FlagBits.
  static constexpr quint8 RdsEnabledMask = 1;
  static constexpr quint8 RtEnabledMask = 4;
  static constexpr quint8 MsMask = 32;
  static constexpr quint8 TaMask = 64;
  static constexpr quint8 TpMask = 128;

  quint8 PiCode[2];      // 0..1: PI, little-endian
  quint8 FlagBits;       // 2: the masks above
  quint8 Pty;            // 3: programme type 0..31
  quint8 DiBits;         // 4: bit 1 compressed, bit 2 artificial head, bit 3 stereo
  quint8 StationId[16];  // 5..20
  quint8 MuteBits;       // 21: bit 0 RDS off while the audio input is muted
  quint8 Reserved[15];   // 22..36
  quint8 CheckByte;      // 37
};
static_assert(sizeof(TRdsFlagsRecord) == 38);
static_assert(offsetof(TRdsFlagsRecord, MuteBits) == 21);

// One PS entry (item 2): 13 bytes.
struct TPsRecord {
  quint8 PsText[8];    // 0..7
  quint8 Duration;     // 8: seconds
  quint8 Reserved[3];  // 9..11
  quint8 CheckByte;    // 12
};
static_assert(sizeof(TPsRecord) == 13);

// One RadioText entry (item 3): 69 bytes.
struct TRtRecord {
  quint8 RtText[64];   // 0..63
  quint8 Duration;     // 64: minutes
  quint8 Reserved[3];  // 65..67
  quint8 CheckByte;    // 68
};
static_assert(sizeof(TRtRecord) == 69);
