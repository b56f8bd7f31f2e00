#pragma once
// The audio processor's records, byte for byte as the device keeps them: a preset slot (item 9,
// 51 bytes) and the system setup record (item 10, 130 bytes). Multi-byte numbers are little-endian
// (the IPv4 addresses excepted: first octet first). Neither record has a check byte of its own; a
// write appends one behind the data. Numbers the operator edits are described by TRecordField
// (place, width, sign, scale); several setup fields change meaning with the device model.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <optional>

#include "console/core/device/RecordBytes.h"
#include "console/core/device/RecordField.h"

// ---- Presets ------------------------------------------------------------------------------

// One audio-processor preset (item 9): 51 bytes. Bytes the console does not interpret go back to
// the device as last read.
struct TPresetSlot {
  quint8 DSP_VERSION;            //  0: 2 in every slot the console sends or loads from a file
  quint8 PRESET_VERSION;         //  1: 0 likewise
  quint8 PresetIndex;            //  2: slot number and state (see the slot meanings below)
  quint8 Name[16];               //  3..18: cut to 16, padded with spaces
  quint8 StereoExpander_active;  // 19: 0 off, 1 on; any non-zero value is on
  quint8 StereoExpander_level;   // 20: percent
  quint8 Reserved21[3];          // 21..23
  quint8 Agc_status;             // 24: 0 off, 1 on
  quint8 Reserved25;             // 25
  quint8 Agc_relspeed;           // 26
  TLe16 Gate_level;              // 27..28: signed, dB
  TLe16 Input_drive;             // 29..30: signed, 0.1 dB
  TLe16 Compression;             // 31..32: percent
  TLe16 Master_release;          // 33..34: percent
  quint8 Band_link;              // 35: percent
  TLe16 Brilliance;              // 36..37: signed, percent
  quint8 Presence;               // 38: signed, 0.1 dB
  quint8 BassEq_Lev;             // 39: signed, 0.1 dB
  quint8 BassEq_Freq;            // 40: Hz
  quint8 BassEq_QFact;           // 41: x 100
  quint8 BassEq_AOrdr;           // 42: bass EQ order; carried by the preset file only
  TLe16 BassLim_thr;             // 43..44: signed, 0.1 dB
  TLe16 BassLim_rel;             // 45..46: percent
  TLe16 BassClip_thr;            // 47..48: signed, 0.1 dB
  quint8 BassClip_shape;         // 49
  quint8 Reserved50;             // 50
};
static_assert(sizeof(TPresetSlot) == 51 && kIsWireRecord<TPresetSlot>);
static_assert(offsetof(TPresetSlot, Gate_level) == 27 && offsetof(TPresetSlot, BassEq_AOrdr) == 42 &&
              offsetof(TPresetSlot, BassClip_shape) == 49);

// The numbers of a preset: the editor's value x scale is stored.
namespace presetfield {
inline constexpr TRecordField StereoExpander_active{19, 1, false, 1};
inline constexpr TRecordField StereoExpander_level{20, 1, false, 1};
inline constexpr TRecordField Agc_status{24, 1, false, 1};
inline constexpr TRecordField Agc_relspeed{26, 1, false, 1};
inline constexpr TRecordField Gate_level{27, 2, true, 1};
inline constexpr TRecordField Input_drive{29, 2, true, 10};
inline constexpr TRecordField Compression{31, 2, false, 1};
inline constexpr TRecordField Master_release{33, 2, false, 1};
inline constexpr TRecordField Band_link{35, 1, false, 1};
inline constexpr TRecordField Brilliance{36, 2, true, 1};
inline constexpr TRecordField Presence{38, 1, true, 10};
inline constexpr TRecordField BassEq_Lev{39, 1, true, 10};
inline constexpr TRecordField BassEq_Freq{40, 1, false, 1};
inline constexpr TRecordField BassEq_QFact{41, 1, false, 100};
inline constexpr TRecordField BassEq_AOrdr{42, 1, false, 1};
inline constexpr TRecordField BassLim_thr{43, 2, true, 10};
inline constexpr TRecordField BassLim_rel{45, 2, false, 1};
inline constexpr TRecordField BassClip_thr{47, 2, true, 10};
inline constexpr TRecordField BassClip_shape{49, 1, false, 1};
}  // namespace presetfield

// The slots of `Presets`: 0 the on-air working copy (what the editors show and an update sends),
// 1..10 the factory presets, 11..18 the user presets 1..8, 19 the modified copy of the on-air
// preset. The preset list shows slot p + 1 at position p; position 18 (slot 19) only while bit 7
// of slot 19's PresetIndex is set. Slot 0's PresetIndex holds the list position on air.
inline constexpr int kPresetCount = 20;
inline constexpr int kOnAirSlot = 0;
inline constexpr int kFirstUserSlot = 11;
inline constexpr int kUserPresetCount = 8;
inline constexpr int kModifiedSlot = 19;
inline constexpr int kModifiedListPosition = 18;
inline constexpr quint8 kListedBit = 0x80;
inline constexpr quint8 kModifiedCopyIndex = kListedBit | kModifiedSlot;  // 0x93
inline constexpr quint8 kDspVersion = 2;
inline constexpr quint8 kPresetVersion = 0;

using TPresets = std::array<TPresetSlot, kPresetCount>;

// The slot of a preset answer's index (bit 7 cleared); none when it lies beyond the 20 slots,
// so that the answer can be dropped.
std::optional<int> PresetSlotOfAnswerIndex(int index);
// Whether the modified copy (slot 19) is listed.
bool ModifiedCopyListed(const TPresets& presets);
// 18 list positions, 19 while the modified copy is listed.
int ListedPresetCount(const TPresets& presets);
// The slot shown at a list position; none for a position that is not listed (a position the
// device sent may lie anywhere).
std::optional<int> SlotOfListPosition(const TPresets& presets, int position);

// Putting list position p on air: slot 0 becomes a copy of slot p + 1, whose PresetIndex is then
// lowered by one when it is above zero. False, and nothing changed, for a position not listed.
bool PutPresetOnAir(TPresets& presets, int position);
// After the on-air preset was sent: slot 0 names position 18 and slot 19 becomes the listed
// copy of it.
void KeepSentOnAirPreset(TPresets& presets);
// Bytes 0 and 1 as every slot the console sends or loads holds them.
void StampPresetVersions(TPresetSlot& slot);
// Whether the bytes the editors and files change (3..50) differ.
bool PresetEditsDiffer(const TPresetSlot& a, const TPresetSlot& b);

// The name: up to the first zero byte or all 16 bytes, trailing spaces included.
QString PresetName(const TPresetSlot& slot);
// The name as 8-bit characters: spaces first, then the first 16 characters.
void SetPresetName(TPresetSlot& slot, const QString& name);

// A preset write: the 51 bytes and their check byte.
QByteArray PresetWriteBlock(const TPresetSlot& slot);

// ---- System setup --------------------------------------------------------------------------

// The system setup record (item 10): 130 bytes. Bytes that no editor and no file key sets keep
// the values of the last read and go back unchanged with every write of the whole record.
struct TSetupRecord {
  quint8 Reserved0[2];        // 0..1
  quint8 FlagBits;            // 2: bit 0 RDS enabled, bit 2 RadioText enabled; others kept
  quint8 Reserved3[2];        // 3..4
  quint8 StationId[16];       // 5..20: cut to 16, padded with spaces
  quint8 MuteBits;            // 21: bit 0 RDS off on audio mute; others kept
  quint8 Reserved22[15];      // 22..36
  quint8 RdsSubCarrLevel;     // 37: 0.1 kHz
  quint8 Dep_Preset_Anlg;     // 38: preset models: list position of the analog input's preset
  quint8 Dep_Preset_Dig;      // 39: the same for the digital input
  quint8 Dep_Preset_Net;      // 40: the same for the network input
  union {                     // 41
    quint8 CommonPreset;      // preset models: list position of the preset of every input
    quint8 Output_ClipLevel;  // other models: 0.1 dB
  };
  union {                    // 42
    quint8 Use_Dep_Presets;  // preset models: 0 one preset for all inputs, 1 a preset per input
    quint8 Preemph_Limiter;  // other models: 0 off, 1 on
  };
  quint8 Pilot_Amplitude;             // 43: 0.1 kHz
  quint8 Pilot_Phase;                 // 44: signed, 0.01 degree
  quint8 ModulationType;              // 45: kModulationTypeNames
  quint8 CurrentAudioInput;           // 46: input on air
  quint8 AES_OutputSamplerate;        // 47: carried by the system file only
  quint8 AnalogInputLevel;            // 48: signed; whole dB or 0.1 dB by model
  quint8 DigitalInputLevel;           // 49: signed, 0.1 dB
  quint8 NetworkInputLevel;           // 50: signed, 0.1 dB
  TLe16 Bypass_InputLevel;            // 51..52: signed 0.1 dB; changeover models byte 51 alone
  quint8 Preemphasis;                 // 53: kPreemphasisNames
  quint8 AudioOutputLevel;            // 54: signed, 0.1 dB
  quint8 AudioOutputDeemphasis;       // 55: kPreemphasisNames
  quint8 AudioOutputPosition;         // 56: kAudioOutputPositionNames
  quint8 MpxOutputLevel;              // 57: signed, 0.1 dB
  quint8 MpxAudioLevPercent;          // 58: percent
  quint8 NetworkParams_IpAddress[4];  // 59..62: first octet first
  quint8 NetworkParams_Gateway[4];    // 63..66: first octet first
  quint8 Reserved67[10];              // 67..76
  quint8 NetworkParams_NetMask;       // 77: prefix length 1..32
  TLe16 NetworkParams_dataport;       // 78..79
  quint8 Backup_ModeFlags;            // 80: kBackup... bits; others kept
  quint8 Backup_BackTimeOut;          // 81: seconds
  quint8 Backup_AlmTimeOut;           // 82: seconds
  quint8 Backup_AlmThreshold_dB;      // 83: signed, dB
  quint8 Backup_MainAudioInput;       // 84: input number
  quint8 Backup_BackupAudioInput;     // 85: input number
  // 86..93: the backup spare bytes 0..7 (spare n is byte 86 + n): 0 the third source's input
  // (Backup_AudioSource3), 1 the fourth input on changeover models, 5..6 the PI code to match on
  // changeover models (16-bit).
  quint8 Backup_BackupSpare[8];
  struct {
    quint8 Flags;             // 94
    quint8 SplitControlPort;  // 95
    quint8 BlankTime;         // 96
    quint8 MaxSplitTime;      // 97
  } SplitMode;
  quint8 DigAudioOutputLevel;  // 98: signed, 0.1 dB
  // 99..100: Audio_Delay on delay models (16-bit, ms); otherwise 99 InputHPF (preset models with
  // firmware 3.2 rules) and 100 MPXPowerLimiterActive (bit 0; not changeover, firmware 3.2 rules).
  quint8 InputHPF;
  quint8 MPXPowerLimiterActive;
  quint8 MPXPowerLimiterLevel;  // 101: signed, 0.1 dBr
  quint8 Reserved102[28];       // 102..129
};
static_assert(sizeof(TSetupRecord) == 130 && kIsWireRecord<TSetupRecord>);
static_assert(offsetof(TSetupRecord, StationId) == 5 && offsetof(TSetupRecord, RdsSubCarrLevel) == 37 &&
              offsetof(TSetupRecord, CommonPreset) == 41 && offsetof(TSetupRecord, Bypass_InputLevel) == 51 &&
              offsetof(TSetupRecord, NetworkParams_IpAddress) == 59 &&
              offsetof(TSetupRecord, NetworkParams_NetMask) == 77 &&
              offsetof(TSetupRecord, Backup_ModeFlags) == 80 && offsetof(TSetupRecord, SplitMode) == 94 &&
              offsetof(TSetupRecord, InputHPF) == 99 && offsetof(TSetupRecord, MPXPowerLimiterLevel) == 101);

// Bits of Backup_ModeFlags.
inline constexpr quint8 kBackupEnabledBit = 0x01;
inline constexpr quint8 kCheckPiBit = 0x04;         // changeover models
inline constexpr quint8 kIgnoreRegionalBit = 0x08;  // changeover models

// The item texts of the choice lists; the stored byte is the item index.
inline constexpr std::array<const char*, 4> kModulationTypeNames{"STEREO", "MONO L+R", "MONO R", "MONO L"};
inline constexpr std::array<const char*, 3> kPreemphasisNames{"Off", "50uS", "75uS"};
inline constexpr std::array<const char*, 3> kAudioOutputPositionNames{
    "Clipped and filtered", "Clipped, unfiltered", "Unclipped, unfiltered"};
// Input numbers (bytes 46, 84..87); MPX changeover models have a fourth input in the backup lists.
inline constexpr std::array<const char*, 3> kAudioInputNames{"Analog input", "AES EBU", "Network"};
inline constexpr char kMpxInputName[] = "MPX Input";

// What the device model makes of the setup record (the model predicates of the device
// information, and the firmware 3.2 rules).
struct TSetupModel {
  bool HasPresets = false;
  bool IsChangeOver = false;
  bool IsDelay = false;  // always also a changeover model
  bool IsMpxChangeover = false;
  bool Conform32xx = false;
  // Which of the setup page's editors the model has: RDS, the stereo coder's, output clipping.
  bool HasRdsCoder = false;
  bool StereoCoder = false;
  bool IsCoderOnly = false;
};
// Bytes 99 and 100 as input filter and MPX power limiter, and bytes 99..100 as audio delay.
bool HasInputHpf(const TSetupModel& model);
bool HasMpxPowerLimiter(const TSetupModel& model);
bool HasAudioDelay(const TSetupModel& model);

// The numbers of the setup record: the editor's value x scale is stored.
namespace setupfield {
inline constexpr TRecordField FlagBits{2, 1, false, 1};
inline constexpr TRecordField MuteBits{21, 1, false, 1};
inline constexpr TRecordField RdsSubCarrLevel{37, 1, false, 10};
inline constexpr TRecordField Dep_Preset_Anlg{38, 1, false, 1};
inline constexpr TRecordField Dep_Preset_Dig{39, 1, false, 1};
inline constexpr TRecordField Dep_Preset_Net{40, 1, false, 1};
inline constexpr TRecordField CommonPreset{41, 1, false, 1};
inline constexpr TRecordField Output_ClipLevel{41, 1, false, 10};
inline constexpr TRecordField Use_Dep_Presets{42, 1, false, 1};
inline constexpr TRecordField Preemph_Limiter{42, 1, false, 1};
inline constexpr TRecordField Pilot_Amplitude{43, 1, false, 10};
inline constexpr TRecordField Pilot_Phase{44, 1, true, 100};
inline constexpr TRecordField ModulationType{45, 1, false, 1};
inline constexpr TRecordField CurrentAudioInput{46, 1, false, 1};
inline constexpr TRecordField AES_OutputSamplerate{47, 1, false, 1};
inline constexpr TRecordField DigitalInputLevel{49, 1, true, 10};
inline constexpr TRecordField NetworkInputLevel{50, 1, true, 10};
inline constexpr TRecordField Preemphasis{53, 1, false, 1};
inline constexpr TRecordField AudioOutputLevel{54, 1, true, 10};
inline constexpr TRecordField AudioOutputDeemphasis{55, 1, false, 1};
inline constexpr TRecordField AudioOutputPosition{56, 1, false, 1};
inline constexpr TRecordField MpxOutputLevel{57, 1, true, 10};
inline constexpr TRecordField MpxAudioLevPercent{58, 1, false, 1};
inline constexpr TRecordField NetworkParams_NetMask{77, 1, false, 1};
inline constexpr TRecordField NetworkParams_dataport{78, 2, false, 1};
inline constexpr TRecordField Backup_ModeFlags{80, 1, false, 1};
inline constexpr TRecordField Backup_BackTimeOut{81, 1, false, 1};
inline constexpr TRecordField Backup_AlmTimeOut{82, 1, false, 1};
inline constexpr TRecordField Backup_AlmThreshold_dB{83, 1, true, 1};
inline constexpr TRecordField Backup_MainAudioInput{84, 1, false, 1};
inline constexpr TRecordField Backup_BackupAudioInput{85, 1, false, 1};
inline constexpr TRecordField Backup_AudioSource3{86, 1, false, 1};
inline constexpr TRecordField FourthInput{87, 1, false, 1};  // changeover models
inline constexpr TRecordField PiToMatch{91, 2, false, 1};    // changeover models
inline constexpr TRecordField SplitModeFlags{94, 1, false, 1};
inline constexpr TRecordField SplitModeSplitControlPort{95, 1, false, 1};
inline constexpr TRecordField SplitModeBlankTime{96, 1, false, 1};
inline constexpr TRecordField SplitModeMaxSplitTime{97, 1, false, 1};
inline constexpr TRecordField DigAudioOutputLevel{98, 1, true, 10};
inline constexpr TRecordField InputHPF{99, 1, false, 1};
inline constexpr TRecordField Audio_Delay{99, 2, false, 1};
inline constexpr TRecordField MPXPowerLimiterActive{100, 1, false, 1};
inline constexpr TRecordField MPXPowerLimiterLevel{101, 1, true, 10};

// Byte 48: whole dB on preset models without the firmware 3.2 rules, else 0.1 dB.
TRecordField AnalogInputLevel(const TSetupModel& model);
// Bytes 51..52 as a signed 16-bit value, or byte 51 alone (byte 52 untouched) on changeover models.
TRecordField Bypass_InputLevel(const TSetupModel& model);
// Backup spare byte n (0..7): byte 86 + n.
TRecordField BackupSpare(int n);
}  // namespace setupfield

// The setup byte that holds the preset of input `input` when each input has its own
// (Dep_Preset_Anlg, Dep_Preset_Dig, Dep_Preset_Net). Only inputs 0..2 have one; any other number
// (the meters may report anything) counts as no input known.
std::optional<int> DepPresetOffset(int input);

// The station label of bytes 5..20: up to the first zero byte, at most 16 characters.
QString SetupStationId(const TSetupRecord& setup);
void SetSetupStationId(TSetupRecord& setup, const QString& stationId);

// A 32-bit IPv4 address and its four bytes, first octet first.
quint32 Ipv4Address(const quint8 (&octets)[4]);
void SetIpv4Address(quint8 (&octets)[4], quint32 address);
// The dotted mask of the stored prefix length; none for a prefix outside 1..32.
std::optional<quint32> SetupNetMask(const TSetupRecord& setup);
// Stores a mask as its prefix length when it is a valid mask (non-zero, its one bits contiguous
// from the top); otherwise byte 77 keeps its value and the result is false.
bool SetSetupNetMask(TSetupRecord& setup, quint32 mask);

// A setup write of `count` bytes from `offset`, followed by their check byte; none when the run
// does not lie inside the record.
std::optional<QByteArray> SetupWriteBlock(const TSetupRecord& setup, int offset, int count);
