#pragma once
// The four records the meter polls bring back, byte for byte as they cross the wire (multi-byte
// fields little-endian): the meters, the audio backup status, the RDS, pilot and MPX levels, and
// the PI received on the monitored input.
#include <QtGlobal>

#include <cstddef>

#include "console/core/device/RecordBytes.h"

// The meter record (item 11): 25 bytes. The level words are signed and index the meter tables.
struct TMeterRecord {
  quint8 OnAirInput;  //  0: 0 analog, 1 digital, 2 network, 3 MPX
  TLe16 NetLeft;      //  1..2
  TLe16 NetRight;     //  3..4
  TLe16 DigLeft;      //  5..6
  TLe16 DigRight;     //  7..8
  TLe16 AnaLeft;      //  9..10
  TLe16 AnaRight;     // 11..12
  TLe16 OutLeft;      // 13..14
  TLe16 OutRight;     // 15..16
  TLe16 BassLim;      // 17..18: on changeover models also the MPX left level
  TLe16 MasterLim;    // 19..20: on changeover models also the MPX right level
  TLe16 HfLim;        // 21..22: in clip-level mode bits 4..10 are the clip level
  quint8 Agc;         // 23: 0..100
  quint8 Status;      // 24: the bits below
};
static_assert(sizeof(TMeterRecord) == 25 && kIsWireRecord<TMeterRecord>);
static_assert(offsetof(TMeterRecord, BassLim) == 17 && offsetof(TMeterRecord, Agc) == 23);

// Bits of TMeterRecord::Status.
namespace meterstatus {
inline constexpr quint8 kAnalogueClip = 0x01;
inline constexpr quint8 kGate = 0x02;
inline constexpr quint8 kHardwareBypass = 0x40;
inline constexpr quint8 kClipLevelMode = 0x80;
}  // namespace meterstatus

// Audio backup status (item 13): one pair of bytes per backup slot 0..3.
struct TBackupStatus {
  struct Pair {
    quint8 First;  // compared with the alarm time-out
    quint8 Second;
  };
  Pair Slots[4];
};
static_assert(sizeof(TBackupStatus) == 8 && kIsWireRecord<TBackupStatus>);

// RDS, pilot and MPX levels (item 14): 8 bytes.
struct TMpxLevels {
  quint8 Reserved0;  // 0
  TLe16 Rds;         // 1..2: RDS injection, 0.01 kHz
  TLe16 Pilot;       // 3..4: pilot, 0.01 kHz
  TLe16 Mpx;         // 5..6: MPX deviation, 0.1 kHz
  quint8 Reserved7;  // 7
};
static_assert(sizeof(TMpxLevels) == 8 && kIsWireRecord<TMpxLevels>);
static_assert(offsetof(TMpxLevels, Mpx) == 5);

// PI received on the monitored input (item 15): 11 bytes.
struct TReceivedPi {
  TLe16 Pi;             // 0..1
  quint8 Reserved2[9];  // 2..10
};
static_assert(sizeof(TReceivedPi) == 11 && kIsWireRecord<TReceivedPi>);
