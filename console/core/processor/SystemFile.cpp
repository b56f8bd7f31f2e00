/*
 * Saves the setup record to an INI file and loads it back, under a per-model section plus a
 * SetupInfo section that carries the firmware major and minor numbers. SetupKeys builds the
 * model's key list, each key naming its default, its record field and how the value maps.
 * SaveSystemSetup writes every key in save order; LoadSystemSetup reads keys in load order into a
 * copy of the record and commits it only if every key reads. Before reading, a load checks the
 * file's release and that the section holds at least one known key, asking the caller whether to
 * continue. LoadSystemFile and SaveSystemFile add opening and saving the file.
 */
#include "console/core/processor/SystemFile.h"

#include <QList>

#include <algorithm>
#include <cstddef>

#include "console/core/device/RecordIniKeys.h"
#include "console/core/rds/RdsRecords.h"

namespace {

// Holds SYS_MAJ and SYS_MIN, the release a file was saved under.
const QString kInfoSection = QStringLiteral("SetupInfo");

enum class TKeyKind : int {
  Number = 0,  // the field's integer
  Flag = 1,    // written 1 when a bit of Mask is set; loaded as 1 or 0 into the whole byte
  Bit = 2,     // written from the bit Mask; loaded into that bit only
};

// Default is used when a load finds the key missing; for tick keys any nonzero default means on.
struct TSetupKey {
  QString Name;
  int Default;
  TRecordField Field;
  TKeyKind Kind = TKeyKind::Number;
  quint8 Mask = 0;
  bool Applied = true;  // false: written, but left alone by a load
};

// Both orders list the same keys and differ only in where Bypass_InputLevel and Audio_Delay stand;
// where two keys touch the same bytes, the later read decides.
enum class TKeyOrder : int { Save = 0, Load = 1 };

// Byte i (0..3) of a four-byte address, each stored under its own key.
TRecordField Octet(size_t recordOffset, int i) {
  return {static_cast<int>(recordOffset) + i, 1, false, 1};
}

// The keys a file of this model carries, in the order of a save or of a load (a load reads
// Bypass_InputLevel after Dep_Preset_Net and Audio_Delay before Backup_AudioSource3).
QList<TSetupKey> SetupKeys(const TSetupModel& m, TKeyOrder order) {
  namespace f = setupfield;
  const bool save = order == TKeyOrder::Save;
  // The MPX limiter keys are written on every Conform32xx model but applied on load only where the
  // model has the limiter.
  const bool mpxLimiterApplied = HasMpxPowerLimiter(m);
  QList<TSetupKey> k;
  k.append({"RdsSubCarrLevel", 20, f::RdsSubCarrLevel});
  // Saved as a boolean from the RDS enabled bit; a load sets or clears only that bit of FlagBits.
  k.append({"RdsEncoderEnabled", 0, f::FlagBits, TKeyKind::Bit, TRdsFlagsRecord::RdsEnabledMask});
  if (!m.HasPresets) {
    k.append({"Preemph_Limiter", 0, f::Preemph_Limiter});
    k.append({"Output_ClipLevel", 0, f::Output_ClipLevel});
  }
  // Default 1 means a file lacking InputHPF turns the filter on.
  if (HasInputHpf(m)) k.append({"InputHPF", 1, f::InputHPF, TKeyKind::Flag, 0xFF});
  if (m.HasPresets) {
    // Built once so the key is appended at exactly one of two positions.
    const TSetupKey bypass{"Bypass_InputLevel", 0, f::Bypass_InputLevel(m)};
    if (save) k.append(bypass);
    k.append({"CommonPreset", 1, f::CommonPreset});
    k.append({"Use_Dep_Presets", 0, f::Use_Dep_Presets});
    k.append({"Dep_Preset_Anlg", 1, f::Dep_Preset_Anlg});
    k.append({"Dep_Preset_Dig", 1, f::Dep_Preset_Dig});
    k.append({"Dep_Preset_Net", 1, f::Dep_Preset_Net});
    if (!save) k.append(bypass);
  }
  k.append({"Pilot_Amplitude", 60, f::Pilot_Amplitude});
  k.append({"Pilot_Phase", 0, f::Pilot_Phase});
  k.append({"ModulationType", 0, f::ModulationType});
  k.append({"CurrentAudioInput", 0, f::CurrentAudioInput});
  k.append({"AES_OutputSamplerate", 3, f::AES_OutputSamplerate});
  k.append({"AnalogInputLevel", 0, f::AnalogInputLevel(m)});
  k.append({"DigitalInputLevel", 0, f::DigitalInputLevel});
  k.append({"NetworkInputLevel", 0, f::NetworkInputLevel});
  k.append({"Preemphasis", 1, f::Preemphasis});
  k.append({"AudioOutputLevel", 0, f::AudioOutputLevel});
  k.append({"DigAudioOutputLevel", -6, f::DigAudioOutputLevel});
  k.append({"AudioOutputDeemphasis", 1, f::AudioOutputDeemphasis});
  k.append({"AudioOutputPosition", 0, f::AudioOutputPosition});
  k.append({"MpxAudioLevPercent", 89, f::MpxAudioLevPercent});
  k.append({"MpxOutputLevel", 0, f::MpxOutputLevel});
  if (m.Conform32xx) {
    // On changeover models bytes 100 and 101 are something else (byte 100 is the high byte of the
    // audio delay): the keys are written there too, but a load does not apply them.
    k.append({"MPXPowerLimiterActive", 0, f::MPXPowerLimiterActive, TKeyKind::Flag, 0x01, mpxLimiterApplied});
    k.append({"MPXPowerLimiterLevel", 0, f::MPXPowerLimiterLevel, TKeyKind::Number, 0, mpxLimiterApplied});
  }
  constexpr int kIpDefault[4] = {192, 168, 1, 50};
  for (int i = 0; i < 4; ++i)
    k.append({QStringLiteral("NetworkParams_IpAddress_%1").arg(i), kIpDefault[i],
              Octet(offsetof(TSetupRecord, NetworkParams_IpAddress), i)});
  for (int i = 0; i < 4; ++i)
    k.append({QStringLiteral("NetworkParams_Gateway_%1").arg(i), 0,
              Octet(offsetof(TSetupRecord, NetworkParams_Gateway), i)});
  // Stored as a prefix length, so the default 24 is 255.255.255.0.
  k.append({"NetworkParams_NetMask", 24, f::NetworkParams_NetMask});
  k.append({"NetworkParams_dataport", 53000, f::NetworkParams_dataport});
  // Saved as one number, so the backup, check-PI and ignore-regional bits go out together.
  k.append({"Backup_ModeFlags", 0, f::Backup_ModeFlags});
  k.append({"Backup_BackTimeOut", 120, f::Backup_BackTimeOut});
  k.append({"Backup_AlmTimeOut", 30, f::Backup_AlmTimeOut});
  k.append({"Backup_AlmThreshold_dB", -60, f::Backup_AlmThreshold_dB});
  k.append({"Backup_MainAudioInput", 0, f::Backup_MainAudioInput});
  k.append({"Backup_BackupAudioInput", 1, f::Backup_BackupAudioInput});
  const TSetupKey delay{"Audio_Delay", 0, f::Audio_Delay};
  if (!save && HasAudioDelay(m)) k.append(delay);
  // On Conform32xx models spare 0 is Backup_AudioSource3, so they write Backup_BackupSpare1..7
  // while other models write 0..7.
  if (m.Conform32xx) k.append({"Backup_AudioSource3", 1, f::Backup_AudioSource3});
  if (save && HasAudioDelay(m)) k.append(delay);
  // With the firmware 3.2 rules spare 0 is Backup_AudioSource3.
  for (int n = m.Conform32xx ? 1 : 0; n < 8; ++n)
    k.append({QStringLiteral("Backup_BackupSpare%1").arg(n), 0, f::BackupSpare(n)});
  k.append({"SplitMode.Flags", 0, f::SplitModeFlags});
  k.append({"SplitMode.SplitControlPort", 0, f::SplitModeSplitControlPort});
  k.append({"SplitMode.BlankTime", 10, f::SplitModeBlankTime});
  k.append({"SplitMode.MaxSplitTime", kMaxSplitTimeDefault, f::SplitModeMaxSplitTime});
  return k;
}

// Number keys go through ReadFieldKey, which can fail; tick keys read a boolean and never fail.
TFileResult ReadKey(const IniFile& ini, const QString& section, const TSetupKey& key, TSetupRecord& record) {
  if (key.Kind == TKeyKind::Number)
    return ReadFieldKey(ini, section, key.Name, key.Default, record, key.Field);
  const bool on = ini.ReadBool(section, key.Name, key.Default != 0);
  quint8& byte = RecordBytes(record)[key.Field.Offset];
  // Flag replaces the whole byte with 1 or 0; Bit changes only the Mask bits.
  byte = key.Kind == TKeyKind::Flag ? (on ? 1 : 0) : WithBits(byte, key.Mask, on);
  return {};
}

void WriteKey(IniFile& ini, const QString& section, const TSetupKey& key, const TSetupRecord& record) {
  if (key.Kind == TKeyKind::Number)
    WriteFieldKey(ini, section, key.Name, record, key.Field);
  else
    ini.WriteBool(section, key.Name, (RecordBytes(record)[key.Field.Offset] & key.Mask) != 0);
}

}  // namespace

// A file saved for the other family holds nothing in this section, which the settings check in
// LoadSystemSetup catches.
QString SetupSectionName(const TSetupModel& model) {
  return model.HasPresets ? QStringLiteral("ProcSetup") : QStringLiteral("CoderSetup");
}

QString OtherReleaseQuestion(TConsoleVersion v) {
  return QStringLiteral(
             "The file being loading was made\r\nfor a different firmware release (%1.%2.x.x)\r\n"
             "Continue loading?")
      .arg(v.Major)
      .arg(v.Minor);
}

TFileResult LoadSystemSetup(TSetupRecord& record, const IniFile& ini, const TSetupModel& model,
                            TConsoleVersion version, const TAskContinue& ask) {
  // Missing keys read as -1, so a file without SetupInfo never matches a non-negative console
  // version.
  const int fileMajor = ini.ReadInteger(kInfoSection, "SYS_MAJ", -1);
  const int fileMinor = ini.ReadInteger(kInfoSection, "SYS_MIN", -1);
  // Either number differing asks; with no callback or a refusal the load cancels before anything
  // is read.
  if ((fileMajor != version.Major || fileMinor != version.Minor) &&
      !(ask && ask(OtherReleaseQuestion(version))))
    return TFileResult::Cancel();
  const QString section = SetupSectionName(model);
  const QList<TSetupKey> keys = SetupKeys(model, TKeyOrder::Load);
  // Such a file would set every value to its default, the device's network address among them.
  const bool holdsSettings = std::any_of(
      keys.begin(), keys.end(), [&](const TSetupKey& key) { return ini.ValueExists(section, key.Name); });
  if (!holdsSettings && !(ask && ask(QString::fromLatin1(kNoSettingsForModelQuestion))))
    return TFileResult::Cancel();
  // Reading into a copy leaves record unchanged if a key fails; bytes no key names keep their
  // current values.
  TSetupRecord loaded = record;
  for (const TSetupKey& key : keys) {
    // Keys written but not applied, such as the MPX limiter on changeover models, are skipped.
    if (!key.Applied) continue;
    if (TFileResult r = ReadKey(ini, section, key, loaded); !r.Ok()) return r;
  }
  record = loaded;
  return {};
}

void SaveSystemSetup(const TSetupRecord& record, IniFile& ini, const TSetupModel& model,
                     TConsoleVersion version) {
  // The release goes first so a load can compare it before reading any setting.
  ini.WriteInteger(kInfoSection, "SYS_MAJ", version.Major);
  ini.WriteInteger(kInfoSection, "SYS_MIN", version.Minor);
  const QString section = SetupSectionName(model);
  for (const TSetupKey& key : SetupKeys(model, TKeyOrder::Save)) WriteKey(ini, section, key, record);
}

TFileResult LoadSystemFile(const QString& path, TSetupRecord& record, const TSetupModel& model,
                           TConsoleVersion version, const TAskContinue& ask) {
  TFileResult result;
  // On failure OpenForLoad fills result, which is returned unchanged.
  const std::optional<IniFile> ini = OpenForLoad(path, result);
  if (!ini) return result;
  return LoadSystemSetup(record, *ini, model, version, ask);
}

TFileResult SaveSystemFile(const QString& path, const TSetupRecord& record, const TSetupModel& model,
                           TConsoleVersion version) {
  TFileResult result;
  std::optional<IniFile> ini = OpenForSave(path, result);
  if (!ini) return result;
  SaveSystemSetup(record, *ini, model, version);
  // The outcome of the save comes from SaveWhole.
  return SaveWhole(*ini);
}
