// The audio-processor records byte for byte: where every number lies and how it is scaled and
// rounded, the fields that change with the model, names and addresses, the meaning of the preset
// slots and the bytes of preset and setup writes.
#include <gtest/gtest.h>

#include <functional>

#include "console/core/processor/ProcessorRecords.h"

namespace {

// Gives the count bytes at offset as upper-case hex, so a field can be compared with a literal
// such as "88FF", which is the 16-bit value -120 stored low byte first.
QByteArray At(const QByteArray& bytes, int offset, int count) {
  return bytes.mid(offset, count).toHex().toUpper();
}

// Every number of a preset lands in its named field.
TEST(ProcessorRecords, PresetNumbersLieInTheirFields) {
  // Pairs each field descriptor with a reader of the matching named member. Signed members are
  // read through SignedValue or a cast to qint8, so that a stored -7 reads back as -7 and not as
  // its unsigned byte.
  const struct {
    TRecordField field;
    std::function<int(const TPresetSlot&)> named;
  } fields[] = {
      {presetfield::StereoExpander_active, [](const TPresetSlot& s) { return s.StereoExpander_active; }},
      {presetfield::StereoExpander_level, [](const TPresetSlot& s) { return s.StereoExpander_level; }},
      {presetfield::Agc_status, [](const TPresetSlot& s) { return s.Agc_status; }},
      {presetfield::Agc_relspeed, [](const TPresetSlot& s) { return s.Agc_relspeed; }},
      {presetfield::Gate_level, [](const TPresetSlot& s) { return s.Gate_level.SignedValue(); }},
      {presetfield::Input_drive, [](const TPresetSlot& s) { return s.Input_drive.SignedValue(); }},
      {presetfield::Compression, [](const TPresetSlot& s) { return s.Compression.Value(); }},
      {presetfield::Master_release, [](const TPresetSlot& s) { return s.Master_release.Value(); }},
      {presetfield::Band_link, [](const TPresetSlot& s) { return s.Band_link; }},
      {presetfield::Brilliance, [](const TPresetSlot& s) { return s.Brilliance.SignedValue(); }},
      {presetfield::Presence, [](const TPresetSlot& s) { return static_cast<qint8>(s.Presence); }},
      {presetfield::BassEq_Lev, [](const TPresetSlot& s) { return static_cast<qint8>(s.BassEq_Lev); }},
      {presetfield::BassEq_Freq, [](const TPresetSlot& s) { return s.BassEq_Freq; }},
      {presetfield::BassEq_QFact, [](const TPresetSlot& s) { return s.BassEq_QFact; }},
      {presetfield::BassEq_AOrdr, [](const TPresetSlot& s) { return s.BassEq_AOrdr; }},
      {presetfield::BassLim_thr, [](const TPresetSlot& s) { return s.BassLim_thr.SignedValue(); }},
      {presetfield::BassLim_rel, [](const TPresetSlot& s) { return s.BassLim_rel.Value(); }},
      {presetfield::BassClip_thr, [](const TPresetSlot& s) { return s.BassClip_thr.SignedValue(); }},
      {presetfield::BassClip_shape, [](const TPresetSlot& s) { return s.BassClip_shape; }},
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(f.field.Offset);
    TPresetSlot slot{};
    // Signed fields get -7 and unsigned ones get 99, so a signed field whose sign is lost would
    // fail the comparison with its named member.
    const int value = f.field.Signed ? -7 : 99;
    StoreValue(slot, f.field, value);
    EXPECT_EQ(f.named(slot), value);
    EXPECT_EQ(StoredValue(slot, f.field), value);
    // Nothing else changed.
    const QByteArray bytes = ToBytes(slot);
    // The preset record is 51 bytes. Every byte before the field and every byte after it must
    // still be zero. For a field at offset 10 with width 2, that is 10 zeros before it and 51 - 12
    // = 39 after it.
    EXPECT_EQ(bytes.left(f.field.Offset).count('\0'), f.field.Offset);
    EXPECT_EQ(bytes.mid(f.field.Offset + f.field.Width).count('\0'), 51 - f.field.Offset - f.field.Width);
  }
}

// An edited value is multiplied by the field's scale, rounded, and cut to the field's width.
// Input_drive 12.0 is stored as 120 (0x0078, low byte first "7800"), so the scale is ten steps per
// dB. By the cases' own comment, 0.05 gives 0.5, which rounds to the even 0; 0.15 gives 2, which
// reads back as 0.2.
TEST(ProcessorRecords, EditedValuesAreScaledRoundedAndKeptToTheirWidth) {
  const struct {
    TRecordField field;
    double edited;
    const char* bytes;  // at the field's offset
    double shown;       // read back
  } cases[] = {
      {presetfield::Input_drive, 12.0, "7800", 12.0},
      {presetfield::Input_drive, -12.0, "88FF", -12.0},
      {presetfield::Input_drive, 0.05, "0000", 0.0},  // 0.5: the even neighbour
      {presetfield::Input_drive, 0.15, "0200", 0.2},
      {presetfield::Gate_level, -40, "D8FF", -40},
      {presetfield::Presence, -0.5, "FB", -0.5},
      {presetfield::BassEq_QFact, 1.4, "8C", 1.4},
      {presetfield::BassEq_QFact, 0.7, "46", 0.7},
      {presetfield::BassClip_thr, -12.0, "88FF", -12.0},
      {presetfield::Compression, 200, "C800", 200},
      {presetfield::StereoExpander_level, 300, "2C", 44},  // the low 8 bits
      {presetfield::Brilliance, 70000, "7011", 4464},      // the low 16 bits, signed
  };
  // Each case checks two things: the raw bytes at the field, and the value EditedValue reads back.
  // The last two cases show that an out-of-range value wraps rather than clamps, for example 70000
  // = 0x11170 keeps 0x1170 = 4464.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edited);
    TPresetSlot slot{};
    StoreEditedValue(slot, c.field, c.edited);
    EXPECT_EQ(At(ToBytes(slot), c.field.Offset, c.field.Width), c.bytes);
    EXPECT_DOUBLE_EQ(EditedValue(slot, c.field), c.shown);
  }

  // Setup cases check only the stored bytes. Pilot_Phase is in hundredths (-0.25 gives 0xE7 =
  // -25), and Pilot_Amplitude is in tenths (6.0 gives 60 = 0x3C). Two-byte fields are low byte
  // first, for example 53000 = 0xCF08 gives "08CF".
  const struct {
    TRecordField field;
    double edited;
    const char* bytes;
  } setup[] = {
      {setupfield::Pilot_Phase, -0.25, "E7"},
      {setupfield::Pilot_Phase, 1.0, "64"},
      {setupfield::Pilot_Amplitude, 6.0, "3C"},
      {setupfield::RdsSubCarrLevel, 2.0, "14"},
      {setupfield::NetworkParams_dataport, 53000, "08CF"},
      {setupfield::Backup_AlmThreshold_dB, -60, "C4"},
      {setupfield::MPXPowerLimiterLevel, -1.0, "F6"},
      {setupfield::Output_ClipLevel, 12.0, "78"},
      {setupfield::Audio_Delay, 1350, "4605"},
      {setupfield::PiToMatch, 0xD3A1, "A1D3"},
      {setupfield::DigAudioOutputLevel, -6.0, "C4"},
  };
  // The setup record converts to 130 bytes, and each case looks only at its own field's offset and
  // width within them.
  for (const auto& c : setup) {
    SCOPED_TRACE(c.edited);
    TSetupRecord record{};
    StoreEditedValue(record, c.field, c.edited);
    EXPECT_EQ(At(ToBytes(record), c.field.Offset, c.field.Width), c.bytes);
  }
}

// A field may end on the record's last byte; one that would pass it is neither read nor stored.
TEST(ProcessorRecords, FieldsReachTheLastByteOfTheRecordAndNoFurther) {
  // A raw four-byte buffer checks the bounds test of StoredValueAt and StoreValueAt, which take a
  // pointer and a size rather than a typed record.
  quint8 record[4] = {0x11, 0x22, 0x33, 0x44};
  // lastWord covers bytes 2 and 3 and is read signed. lastByte is byte 3 alone. beyond would need
  // a byte 4 that the buffer does not have.
  const TRecordField lastWord{2, 2, true, 1};
  const TRecordField lastByte{3, 1, false, 1};
  const TRecordField beyond{3, 2, false, 1};
  // Little-endian read: byte 2 (0x33) is the low byte and byte 3 (0x44) the high byte, giving
  // 0x4433.
  EXPECT_EQ(StoredValueAt(record, 4, lastWord), 0x4433);
  EXPECT_EQ(StoredValueAt(record, 4, lastByte), 0x44);
  // A field that would pass the end reads as 0 rather than reading past the buffer.
  EXPECT_EQ(StoredValueAt(record, 4, beyond), 0);
  // -2 as a 16-bit value is 0xFFFE, written low byte first as FE FF over bytes 2 and 3.
  StoreValueAt(record, 4, lastWord, -2);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(record), 4).toHex().toUpper(), "1122FEFF");
  StoreValueAt(record, 4, lastByte, 0x5A);
  // Storing through beyond leaves the buffer untouched. Only the earlier 0x5A at byte 3 shows in
  // the final bytes.
  StoreValueAt(record, 4, beyond, 0x7777);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(record), 4).toHex().toUpper(), "1122FE5A");
}

// Each setup field gets its own number from 1 to 40, in record order. Two-byte fields get two
// consecutive numbers, low byte first, so that the named-member list below can check every byte
// against its position.
TEST(ProcessorRecords, SetupNumbersLieInTheirFields) {
  TSetupRecord r{};
  StoreValue(r, setupfield::RdsSubCarrLevel, 1);
  StoreValue(r, setupfield::Dep_Preset_Anlg, 2);
  StoreValue(r, setupfield::Dep_Preset_Dig, 3);
  StoreValue(r, setupfield::Dep_Preset_Net, 4);
  StoreValue(r, setupfield::CommonPreset, 5);
  StoreValue(r, setupfield::Use_Dep_Presets, 6);
  StoreValue(r, setupfield::Pilot_Amplitude, 7);
  StoreValue(r, setupfield::Pilot_Phase, 8);
  StoreValue(r, setupfield::ModulationType, 9);
  StoreValue(r, setupfield::CurrentAudioInput, 10);
  StoreValue(r, setupfield::AES_OutputSamplerate, 11);
  StoreValue(r, setupfield::DigitalInputLevel, 12);
  StoreValue(r, setupfield::NetworkInputLevel, 13);
  StoreValue(r, setupfield::Preemphasis, 14);
  StoreValue(r, setupfield::AudioOutputLevel, 15);
  StoreValue(r, setupfield::AudioOutputDeemphasis, 16);
  StoreValue(r, setupfield::AudioOutputPosition, 17);
  StoreValue(r, setupfield::MpxOutputLevel, 18);
  StoreValue(r, setupfield::MpxAudioLevPercent, 19);
  StoreValue(r, setupfield::NetworkParams_NetMask, 20);
  StoreValue(r, setupfield::NetworkParams_dataport, 22 << 8 | 21);
  StoreValue(r, setupfield::Backup_ModeFlags, 23);
  StoreValue(r, setupfield::Backup_BackTimeOut, 24);
  StoreValue(r, setupfield::Backup_AlmTimeOut, 25);
  StoreValue(r, setupfield::Backup_AlmThreshold_dB, 26);
  StoreValue(r, setupfield::Backup_MainAudioInput, 27);
  StoreValue(r, setupfield::Backup_BackupAudioInput, 28);
  StoreValue(r, setupfield::Backup_AudioSource3, 29);
  StoreValue(r, setupfield::FourthInput, 30);
  // PiToMatch takes 31 and 32. In the list below they turn up in Backup_BackupSpare[5] and [6], so
  // PiToMatch lies in those two spare bytes.
  StoreValue(r, setupfield::PiToMatch, 32 << 8 | 31);
  StoreValue(r, setupfield::SplitModeFlags, 33);
  StoreValue(r, setupfield::SplitModeSplitControlPort, 34);
  StoreValue(r, setupfield::SplitModeBlankTime, 35);
  StoreValue(r, setupfield::SplitModeMaxSplitTime, 36);
  StoreValue(r, setupfield::DigAudioOutputLevel, 37);
  StoreValue(r, setupfield::InputHPF, 38);
  StoreValue(r, setupfield::MPXPowerLimiterActive, 39);
  StoreValue(r, setupfield::MPXPowerLimiterLevel, 40);
  // The named members in record order. Backup_AudioSource3 and FourthInput read back from
  // Backup_BackupSpare[0] and [1], so those fields share bytes with the spare array.
  const int named[] = {r.RdsSubCarrLevel,
                       r.Dep_Preset_Anlg,
                       r.Dep_Preset_Dig,
                       r.Dep_Preset_Net,
                       r.CommonPreset,
                       r.Use_Dep_Presets,
                       r.Pilot_Amplitude,
                       r.Pilot_Phase,
                       r.ModulationType,
                       r.CurrentAudioInput,
                       r.AES_OutputSamplerate,
                       r.DigitalInputLevel,
                       r.NetworkInputLevel,
                       r.Preemphasis,
                       r.AudioOutputLevel,
                       r.AudioOutputDeemphasis,
                       r.AudioOutputPosition,
                       r.MpxOutputLevel,
                       r.MpxAudioLevPercent,
                       r.NetworkParams_NetMask,
                       r.NetworkParams_dataport.Low,
                       r.NetworkParams_dataport.High,
                       r.Backup_ModeFlags,
                       r.Backup_BackTimeOut,
                       r.Backup_AlmTimeOut,
                       r.Backup_AlmThreshold_dB,
                       r.Backup_MainAudioInput,
                       r.Backup_BackupAudioInput,
                       r.Backup_BackupSpare[0],
                       r.Backup_BackupSpare[1],
                       r.Backup_BackupSpare[5],
                       r.Backup_BackupSpare[6],
                       r.SplitMode.Flags,
                       r.SplitMode.SplitControlPort,
                       r.SplitMode.BlankTime,
                       r.SplitMode.MaxSplitTime,
                       r.DigAudioOutputLevel,
                       r.InputHPF,
                       r.MPXPowerLimiterActive,
                       r.MPXPowerLimiterLevel};
  // Entry i must hold i + 1, and a failure reports the index of the first field out of place.
  for (int i = 0; i < static_cast<int>(std::size(named)); ++i) EXPECT_EQ(named[i], i + 1) << i;
  // The other meanings of shared bytes.
  EXPECT_EQ(StoredValue(r, setupfield::Output_ClipLevel), 5);
  // Preemph_Limiter reads the byte stored as Use_Dep_Presets (6), just as Output_ClipLevel reads
  // CommonPreset's byte (5).
  EXPECT_EQ(StoredValue(r, setupfield::Preemph_Limiter), 6);
  // Audio_Delay spans the bytes of InputHPF (38, low) and MPXPowerLimiterActive (39, high).
  EXPECT_EQ(StoredValue(r, setupfield::Audio_Delay), 39 << 8 | 38);
  // Spare byte 7 was stored by no field above, so it is still zero.
  EXPECT_EQ(StoredValue(r, setupfield::BackupSpare(7)), 0);
  StoreValue(r, setupfield::BackupSpare(7), 0x77);
  // Spare byte 7 lies at record offset 93.
  EXPECT_EQ(ToBytes(r).at(93), 0x77);
}

// Builds a model for the table below. It marks the MPX changeover only for a changeover model that
// is not a delay model.
TSetupModel Model(bool presets, bool changeover, bool delay, bool conform) {
  TSetupModel m;
  m.HasPresets = presets;
  m.IsChangeOver = changeover;
  m.IsDelay = delay;
  m.IsMpxChangeover = changeover && !delay;
  m.Conform32xx = conform;
  return m;
}

// The same bytes read and write differently by model. AnalogInputLevel 0xF6 is -10 signed: whole
// dB (-10) on older firmware, and tenths (-1.0) when Conform32xx is set.
TEST(ProcessorRecords, FieldsThatChangeWithTheModel) {
  const struct {
    const char* model;
    TSetupModel m;
    double analogShown;  // byte 48 = 0xF6
    // -3.5 dB in tenths is -35, which is 0xDD. Preset and coder models write it as 16 bits (DDFF).
    // Changeover models write only the low byte, so the 0x22 already in byte 52 stays.
    const char* bypass;  // bytes 51..52 after -3.5 dB over 0x11 0x22
    bool hpf, limiter, delay;
  } cases[] = {
      {"preset, older firmware", Model(true, false, false, false), -10, "DDFF", false, false, false},
      {"preset, firmware 3.2", Model(true, false, false, true), -1.0, "DDFF", true, true, false},
      {"MPX changeover", Model(false, true, false, true), -1.0, "DD22", false, false, false},
      {"delay changeover", Model(false, true, true, true), -1.0, "DD22", false, false, true},
      {"coder, firmware 3.2", Model(false, false, false, true), -1.0, "DDFF", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    TSetupRecord r{};
    r.AnalogInputLevel = 0xF6;
    EXPECT_DOUBLE_EQ(EditedValue(r, setupfield::AnalogInputLevel(c.m)), c.analogShown);
    // Bypass_InputLevel is set first, so the table can show whether byte 52 is overwritten.
    r.Bypass_InputLevel.Set(0x2211);
    StoreEditedValue(r, setupfield::Bypass_InputLevel(c.m), -3.5);
    EXPECT_EQ(At(ToBytes(r), 51, 2), c.bypass);
    EXPECT_DOUBLE_EQ(EditedValue(r, setupfield::Bypass_InputLevel(c.m)), -3.5);
    // Per the table, the input high-pass filter exists only for the preset model with Conform32xx,
    // the MPX power limiter for preset and coder models with it, and the audio delay only for the
    // delay changeover.
    EXPECT_EQ(HasInputHpf(c.m), c.hpf);
    EXPECT_EQ(HasMpxPowerLimiter(c.m), c.limiter);
    EXPECT_EQ(HasAudioDelay(c.m), c.delay);
  }
  // Analog level in whole dB: -10 stores 0xF6; in tenths -1.0 does.
  TSetupRecord r{};
  // The same 0xF6 byte results from -10 in whole dB and from -1.0 in tenths.
  StoreEditedValue(r, setupfield::AnalogInputLevel(Model(true, false, false, false)), -10);
  EXPECT_EQ(r.AnalogInputLevel, 0xF6);
  StoreEditedValue(r, setupfield::AnalogInputLevel(Model(true, false, false, true)), -1.0);
  EXPECT_EQ(r.AnalogInputLevel, 0xF6);
}

// A preset name takes 16 bytes. Shorter names are padded with spaces, longer ones are cut, and
// neither touches StereoExpander_active after it or Reserved50.
TEST(ProcessorRecords, NamesAreCutToTheirRoom) {
  TPresetSlot slot{};
  slot.Reserved50 = 0x5A;
  SetPresetName(slot, "ROCK");
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(slot.Name), 16), "ROCK            ");
  EXPECT_EQ(PresetName(slot), "ROCK            ");
  SetPresetName(slot, "A very long preset name");
  EXPECT_EQ(PresetName(slot), "A very long pres");
  EXPECT_EQ(slot.StereoExpander_active, 0);  // nothing past the name
  EXPECT_EQ(slot.Reserved50, 0x5A);
  // A zero byte inside the name ends it when read, so only "A ve" comes back.
  slot.Name[4] = 0;
  EXPECT_EQ(PresetName(slot), "A ve");

  // The station id takes 16 bytes from offset 5. Byte 21, after it, stays zero even when the input
  // is longer. A short id is padded with spaces to 16.
  TSetupRecord setup{};
  SetSetupStationId(setup, "VX RADIO 101.7 FM and more");
  EXPECT_EQ(At(ToBytes(setup), 5, 17), QByteArray("VX RADIO 101.7 F").toHex().toUpper() + "00");
  EXPECT_EQ(SetupStationId(setup), "VX RADIO 101.7 F");
  SetSetupStationId(setup, "ABC");
  EXPECT_EQ(SetupStationId(setup), "ABC" + QString(13, ' '));
}

// Addresses are stored high byte first: 0xC0A80132 becomes C0 A8 01 32 at offset 59, and the
// gateway goes at offset 63.
TEST(ProcessorRecords, NetworkAddressesAndMask) {
  TSetupRecord r{};
  SetIpv4Address(r.NetworkParams_IpAddress, 0xC0A80132);  // 192.168.1.50
  EXPECT_EQ(At(ToBytes(r), 59, 4), "C0A80132");
  EXPECT_EQ(Ipv4Address(r.NetworkParams_IpAddress), 0xC0A80132u);
  SetIpv4Address(r.NetworkParams_Gateway, 0x0A000001);
  EXPECT_EQ(At(ToBytes(r), 63, 4), "0A000001");

  // The mask is kept as a prefix length: 0xFFFFFF00 is stored as 24 and read back as the full
  // mask.
  EXPECT_TRUE(SetSetupNetMask(r, 0xFFFFFF00));
  EXPECT_EQ(r.NetworkParams_NetMask, 24);
  EXPECT_EQ(SetupNetMask(r), 0xFFFFFF00u);
  // A mask with gaps in its ones, and an all-zero mask, are refused and leave the stored prefix as
  // it was.
  for (const quint32 bad : {0xFF00FF00u, 0u, 0xFFFF00FFu}) {
    EXPECT_FALSE(SetSetupNetMask(r, bad));
    EXPECT_EQ(r.NetworkParams_NetMask, 24);
  }
  EXPECT_TRUE(SetSetupNetMask(r, 0xFFFFFFFF));
  EXPECT_EQ(r.NetworkParams_NetMask, 32);
  // A stored prefix of 0 or of more than 32 reads as no mask at all.
  for (const quint8 prefix : {0, 33, 255}) {
    r.NetworkParams_NetMask = prefix;
    EXPECT_EQ(SetupNetMask(r), std::nullopt) << int(prefix);
  }
}

// A device answer index of 0 to 19 is the slot itself. With bit 7 set, the low bits give the slot
// (0x85 gives 5, 0x93 gives 19). Indexes past those, and negative ones, name no slot.
TEST(ProcessorRecords, PresetSlotsFromTheDevice) {
  const struct {
    int index;
    std::optional<int> slot;
  } answers[] = {{0, 0},
                 {19, 19},
                 {0x85, 5},
                 {0x93, 19},
                 {20, std::nullopt},
                 {0x94, std::nullopt},
                 {0xFF, std::nullopt},
                 {-1, std::nullopt}};
  for (const auto& a : answers) EXPECT_EQ(PresetSlotOfAnswerIndex(a.index), a.slot) << a.index;

  // With all slots zero, list positions 0 to 17 map to slots 1 to 18. The modified copy in slot 19
  // is listed only once bit 7 of its PresetIndex is set.
  TPresets presets{};
  EXPECT_EQ(ListedPresetCount(presets), 18);
  EXPECT_EQ(SlotOfListPosition(presets, 0), 1);
  EXPECT_EQ(SlotOfListPosition(presets, 17), 18);
  EXPECT_EQ(SlotOfListPosition(presets, 18), std::nullopt);  // the modified copy is not listed
  EXPECT_EQ(SlotOfListPosition(presets, -1), std::nullopt);
  presets[kModifiedSlot].PresetIndex = 0x93;
  EXPECT_TRUE(ModifiedCopyListed(presets));
  EXPECT_EQ(ListedPresetCount(presets), 19);
  EXPECT_EQ(SlotOfListPosition(presets, 18), 19);
  EXPECT_EQ(SlotOfListPosition(presets, 19), std::nullopt);
}

// Putting position p on air copies slot p + 1 into slot 0 with PresetIndex lowered by one.
// Position 3 takes slot 4 ("P4"), whose index 4 becomes 3.
TEST(ProcessorRecords, PuttingPresetsOnAirAndKeepingTheSentOne) {
  TPresets presets{};
  for (int i = 1; i < kPresetCount; ++i) {
    presets[i].PresetIndex = static_cast<quint8>(i);
    SetPresetName(presets[i], QString("P%1").arg(i));
  }
  ASSERT_TRUE(PutPresetOnAir(presets, 3));
  EXPECT_EQ(PresetName(presets[0]).trimmed(), "P4");
  EXPECT_EQ(presets[0].PresetIndex, 3);  // lowered by one
  presets[1].PresetIndex = 0;
  // Slot 1's PresetIndex is 0, and slot 0 gets 0, not -1.
  ASSERT_TRUE(PutPresetOnAir(presets, 0));
  EXPECT_EQ(presets[0].PresetIndex, 0);  // not below zero
  const TPresetSlot before = presets[0];
  // Unlisted or out-of-range positions are refused and leave slot 0 byte for byte as it was.
  EXPECT_FALSE(PutPresetOnAir(presets, 18));  // not listed
  EXPECT_FALSE(PutPresetOnAir(presets, 200));
  EXPECT_EQ(ToBytes(presets[0]), ToBytes(before));

  // Stamping overwrites whatever version bytes the slot had, setting DSP_VERSION to 2 and
  // PRESET_VERSION to 0.
  presets[0].DSP_VERSION = 7;
  StampPresetVersions(presets[0]);
  EXPECT_EQ(presets[0].DSP_VERSION, 2);
  EXPECT_EQ(presets[0].PRESET_VERSION, 0);
  SetPresetName(presets[0], "EDITED");
  // Keeping the sent preset copies slot 0 into slot 19 with PresetIndex 0x93, and sets slot 0's
  // index to 18. The copy then lists at position 18.
  KeepSentOnAirPreset(presets);
  EXPECT_EQ(presets[0].PresetIndex, 18);
  EXPECT_EQ(presets[19].PresetIndex, 0x93);
  EXPECT_EQ(PresetName(presets[19]).trimmed(), "EDITED");
  EXPECT_TRUE(ModifiedCopyListed(presets));
  EXPECT_EQ(SlotOfListPosition(presets, 18), 19);
}

// Only the analog, digital and network inputs have a preset choice byte of their own; any other
// number the meters report counts as no input known.
TEST(ProcessorRecords, PresetChoiceByteOfTheInputOnAir) {
  // Inputs 0, 1 and 2 map to setup offsets 38, 39 and 40, the per-input preset choice bytes.
  const struct {
    int input;
    std::optional<int> offset;
  } inputs[] = {{0, 38}, {1, 39}, {2, 40}, {3, std::nullopt}, {-1, std::nullopt}, {0xFFFF, std::nullopt}};
  for (const auto& c : inputs) EXPECT_EQ(DepPresetOffset(c.input), c.offset) << c.input;
}

// PresetEditsDiffer ignores differences in DSP_VERSION and PresetIndex, but a change in Reserved50
// or in the name counts as an edit.
TEST(ProcessorRecords, OnlyEditedBytesCountAsAChange) {
  TPresetSlot a{};
  TPresetSlot b{};
  b.DSP_VERSION = 2;
  b.PresetIndex = 18;
  EXPECT_FALSE(PresetEditsDiffer(a, b));
  b.Reserved50 = 1;
  EXPECT_TRUE(PresetEditsDiffer(a, b));
  b = a;
  b.Name[0] = 'X';
  EXPECT_TRUE(PresetEditsDiffer(a, b));
}

// A preset write block is the 51 record bytes plus a check byte: 1 plus the sum of all bytes, kept
// to 8 bits.
TEST(ProcessorRecords, WriteBlocksCarryTheirCheckByte) {
  TPresetSlot slot{};
  SetPresetName(slot, "ROCK");
  StampPresetVersions(slot);
  const QByteArray preset = PresetWriteBlock(slot);
  ASSERT_EQ(preset.size(), 52);
  EXPECT_EQ(preset.left(51), ToBytes(slot));
  quint8 sum = 1;
  for (const char c : ToBytes(slot)) sum += static_cast<quint8>(c);
  EXPECT_EQ(static_cast<quint8>(preset.back()), sum);

  TSetupRecord setup{};
  SetSetupStationId(setup, "AB");
  setup.CurrentAudioInput = 2;
  // "AB" plus 14 spaces sums to 0x41 + 0x42 + 14 × 0x20 = 0x243. Its low byte 0x43 plus the
  // starting 1 gives the check byte 0x44.
  EXPECT_EQ(SetupWriteBlock(setup, 5, 16)->toHex(), ("AB" + QByteArray(14, ' ')).toHex() + "44");
  // CurrentAudioInput lies at offset 46: the single byte 02 followed by its check byte 03.
  EXPECT_EQ(SetupWriteBlock(setup, 46, 1)->toHex(), "0203");
  const std::optional<QByteArray> whole = SetupWriteBlock(setup, 0, 130);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->size(), 131);
  EXPECT_EQ(whole->left(130), ToBytes(setup));
  // A block is refused when it has a negative offset, a count of zero, or a count that runs past
  // byte 130 of the record. A block that ends exactly on the last byte (129, 1) is accepted.
  for (const auto& [offset, count] : {std::pair{120, 11}, {-1, 2}, {0, 0}, {129, 2}, {0, 131}})
    EXPECT_FALSE(SetupWriteBlock(setup, offset, count)) << offset << " " << count;
  EXPECT_TRUE(SetupWriteBlock(setup, 129, 1));
}

}  // namespace
