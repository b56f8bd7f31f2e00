#pragma once
// Realistic contents for the simulated device: information records of both families and of the
// older layout, and a full set of RDS and audio-processor items.
#include <QByteArray>
#include <QtGlobal>

#include <array>

class SimDevice;

namespace simdata {

// The device information record of a device with the magic word (family 1: 48 bytes, family 2: 50).
struct InfoRecord {
  int family = 2;
  QByteArray productName = "VX-PROC 4";  // up to 11 characters, zero-padded
  std::array<quint8, 4> systemFw{3, 2, 1, 4};
  std::array<quint8, 4> processorFw{2, 0, 7, 1};
  quint8 hardwareRev = 3;
  quint8 bootloaderRev = 2;               // family 2 only
  quint8 mcuId = 0x4A;                    // family 2 only
  QByteArray serial = "VX4-2231-000117";  // up to 22 characters, zero-padded
  // bit 0 RDS coder, bit 6 MPX input (changeover) or stereo coder, bit 7 coder only (family 2)
  quint8 features = 0x01;
  // A family word other than 1 or 2 gives a 50-byte record with the family-2 layout.
  QByteArray Bytes() const;
};

// The older layout: product name (11 bytes) and the firmware revision, 32-bit little-endian.
QByteArray OlderInfoRecord(const QByteArray& productName, quint32 revision);

// Typical models.
InfoRecord PresetProcessor();  // family 2 with presets and RDS coder
InfoRecord ChangeoverMpx();    // family 2 "AUDIO-QBT" changeover with MPX input
InfoRecord ChangeoverDelay();  // family 1 "AUDIO-QBTD" changeover with delay
InfoRecord CoderOnly();        // family 2 stand-alone RDS encoder

// The items of one AF list, PS entry, RadioText entry and flags record as a device holds them.
QByteArray AfListItem(int index);
QByteArray PsItem(int index);
QByteArray RadioTextItem(int index);
QByteArray FlagsItem();
// Preset slots 0..19 and the setup record of a preset model: slot 0 and the setup's common preset
// name the same list position, kOnAirPosition.
inline constexpr int kOnAirPosition = 2;
QByteArray PresetItem(int slot);
QByteArray SetupItem();

// What a model's meter answers carry: changeover models send their MPX levels in the limiter
// words and answer the MPX, backup and PI polls; MPX changeover models have a fourth input.
struct MeterModel {
  bool changeover = false;
  int inputs = 3;
};
MeterModel MeterModelOf(const QByteArray& infoRecord);

// The meter answers at step n (one step per answer): levels on slow waves of different phase, the
// on-air input changing every 50 steps, gate and analogue clip now and then; the MPX decoder's
// deviation passing 100 kHz at its peaks; the backup slots present, in alarm and lost in turn.
QByteArray MeterItem(const MeterModel& model, int step);  // item 11, 25 bytes
QByteArray MpxLevelsItem(int step);                       // item 14, 8 bytes
QByteArray BackupStatusItem(int step);                    // item 13, 8 bytes
QByteArray ReceivedPiItem();                              // item 15, 11 bytes
// Every meter poll of the device answered with the next step.
void MoveMeters(SimDevice& device, const MeterModel& model);

// The setup record of a device of the model: every value its editors show lies inside the
// editor's range, but for a few that a model's list cannot show (the MPX changeover's modulation
// MONO L, the delay changeover's fourth input MPX); the bytes no editor shows are set apart so
// that a write shows them kept.
QByteArray SetupItemOf(const InfoRecord& model);

// Loads the information record and every RDS, preset, setup and (still) meter item into the device.
void Fill(SimDevice& device, const QByteArray& infoRecord);

}  // namespace simdata
