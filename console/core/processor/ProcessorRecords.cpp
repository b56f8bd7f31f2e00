/*
 * Implements the slot and list bookkeeping, name and station-label text, model predicates,
 * model-dependent setup fields, address conversions and write blocks for the records declared in
 * the header.
 */
#include "console/core/processor/ProcessorRecords.h"

#include <cstring>

#include "device_comm/T_Utils.h"

namespace {

// Name starts at byte 3, so the comparison covers 51 - 3 = 48 bytes and ignores the versions and
// PresetIndex.
constexpr int kEditedFrom = offsetof(TPresetSlot, Name);  // bytes 3..50

}  // namespace

std::optional<int> PresetSlotOfAnswerIndex(int index) {
  // Index 0x93 gives slot 19 and 0x05 gives 5; 0x94 gives 20, beyond the slots, so none.
  const int slot = index & ~kListedBit;
  if (index < 0 || slot >= kPresetCount) return std::nullopt;
  return slot;
}

bool ModifiedCopyListed(const TPresets& presets) {
  return (presets[kModifiedSlot].PresetIndex & kListedBit) != 0;
}

int ListedPresetCount(const TPresets& presets) {
  return ModifiedCopyListed(presets) ? kModifiedListPosition + 1 : kModifiedListPosition;
}

std::optional<int> SlotOfListPosition(const TPresets& presets, int position) {
  if (position < 0 || position >= ListedPresetCount(presets)) return std::nullopt;
  // Position 0 shows slot 1; no position reaches slot 0.
  return position + 1;
}

bool PutPresetOnAir(TPresets& presets, int position) {
  const std::optional<int> slot = SlotOfListPosition(presets, position);
  if (!slot) return false;
  TPresetSlot& onAir = presets[kOnAirSlot];
  onAir = presets[static_cast<size_t>(*slot)];
  // A copied PresetIndex of 5 becomes 4, and 0 stays 0; copying slot 19 turns 0x93 into 0x92.
  if (onAir.PresetIndex > 0) --onAir.PresetIndex;
  return true;
}

void KeepSentOnAirPreset(TPresets& presets) {
  // Slot 0 takes position 18 before slot 19 copies it, so both hold the sent bytes, slot 19 with
  // index 0x93.
  presets[kOnAirSlot].PresetIndex = kModifiedListPosition;
  presets[kModifiedSlot] = presets[kOnAirSlot];
  presets[kModifiedSlot].PresetIndex = kModifiedCopyIndex;
}

void StampPresetVersions(TPresetSlot& slot) {
  slot.DSP_VERSION = kDspVersion;
  slot.PRESET_VERSION = kPresetVersion;
}

bool PresetEditsDiffer(const TPresetSlot& a, const TPresetSlot& b) {
  return std::memcmp(RecordBytes(a) + kEditedFrom, RecordBytes(b) + kEditedFrom,
                     sizeof(TPresetSlot) - kEditedFrom) != 0;
}

QString PresetName(const TPresetSlot& slot) {
  return TextUpToZero(slot.Name, sizeof slot.Name);
}

void SetPresetName(TPresetSlot& slot, const QString& name) {
  PutPaddedText(slot.Name, sizeof slot.Name, name);
}

QByteArray PresetWriteBlock(const TPresetSlot& slot) {
  return WithBlockChecksum(RecordBytes(slot), sizeof slot);
}

bool HasInputHpf(const TSetupModel& m) {
  return m.HasPresets && m.Conform32xx;
}

bool HasMpxPowerLimiter(const TSetupModel& m) {
  return !m.IsChangeOver && m.Conform32xx;
}

bool HasAudioDelay(const TSetupModel& m) {
  return m.IsDelay;
}

namespace setupfield {

TRecordField AnalogInputLevel(const TSetupModel& m) {
  // Scale 10 stores -3.5 dB as -35; scale 1 stores whole dB.
  const bool wholeDb = m.HasPresets && !m.Conform32xx;
  return {48, 1, true, wholeDb ? 1 : 10};
}

TRecordField Bypass_InputLevel(const TSetupModel& m) {
  return {51, m.IsChangeOver ? 1 : 2, true, 10};
}

TRecordField BackupSpare(int n) {
  // Spare 5 gives offset 91, the first byte of PiToMatch.
  return {static_cast<int>(offsetof(TSetupRecord, Backup_BackupSpare)) + n, 1, false, 1};
}

}  // namespace setupfield

std::optional<int> DepPresetOffset(int input) {
  if (input < 0 || input > 2) return std::nullopt;
  return setupfield::Dep_Preset_Anlg.Offset + input;
}

QString SetupStationId(const TSetupRecord& setup) {
  return TextUpToZero(setup.StationId, sizeof setup.StationId);
}

void SetSetupStationId(TSetupRecord& setup, const QString& stationId) {
  PutPaddedText(setup.StationId, sizeof setup.StationId, stationId);
}

quint32 Ipv4Address(const quint8 (&o)[4]) {
  // Octets {192, 168, 1, 10} give 0xC0A8010A, the first octet in the top byte.
  return static_cast<quint32>(o[0]) << 24 | static_cast<quint32>(o[1]) << 16 |
         static_cast<quint32>(o[2]) << 8 | o[3];
}

void SetIpv4Address(quint8 (&octets)[4], quint32 address) {
  PutLongBE(address, octets);
}

std::optional<quint32> SetupNetMask(const TSetupRecord& setup) {
  unsigned char mask[4];
  if (!PrefixToNetmask(setup.NetworkParams_NetMask, mask)) return std::nullopt;
  return Ipv4Address(mask);
}

bool SetSetupNetMask(TSetupRecord& setup, quint32 mask) {
  unsigned char bytes[4];
  PutLongBE(mask, bytes);
  if (!IsValidNetmask(bytes)) return false;
  setup.NetworkParams_NetMask = static_cast<quint8>(NetmaskToPrefix(bytes));
  return true;
}

std::optional<QByteArray> SetupWriteBlock(const TSetupRecord& setup, int offset, int count) {
  return RunWithBlockChecksum({RecordBytes(setup), sizeof setup}, offset, count);
}
