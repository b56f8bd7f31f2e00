#pragma once
// The console's mirrors of the device's items, byte for byte as they cross the wire (multi-byte
// fields little-endian): the RDS and audio-processor records, and the polled records, which are
// kept as their raw bytes until their pages read them.
#include <QtGlobal>

#include "console/ProcessorRecords.h"
#include "console/RdsRecords.h"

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
