/*
 * Reads and writes presets as INI keys, one preset per file or nine per pack, through LoadPreset
 * and SavePreset, which share kPresetKeys for key names, defaults and record fields. The file and
 * pack routines open the INI object, run the single-preset routines over it and, when saving,
 * write the whole object once. Loads build into local slots and copy them out only after every key
 * was read, so a failure leaves the caller's presets as they were.
 */
#include "console/core/processor/PresetFile.h"

#include <array>

#include "console/core/device/RecordIniKeys.h"

namespace {

// One preset key: its INI name, the value used when the key is absent, and the record field it
// fills.
struct TPresetKey {
  const char* Name;
  int Default;
  TRecordField Field;
};

// The numbers of a preset in the order of the file.
constexpr std::array<TPresetKey, 19> kPresetKeys{{
    {"Agc_status", 1, presetfield::Agc_status},
    {"Agc_relspeed", 0, presetfield::Agc_relspeed},
    {"Gate_level", -40, presetfield::Gate_level},
    {"Input_drive", 120, presetfield::Input_drive},
    {"Compression", 100, presetfield::Compression},
    {"Master_release", 100, presetfield::Master_release},
    {"Band_link", 50, presetfield::Band_link},
    {"Brilliance", 20, presetfield::Brilliance},
    {"Presence", 0, presetfield::Presence},
    {"BassEq_Lev", 0, presetfield::BassEq_Lev},
    {"BassEq_Freq", 65, presetfield::BassEq_Freq},
    {"BassEq_QFact", 140, presetfield::BassEq_QFact},
    {"BassEq_AOrdr", 0, presetfield::BassEq_AOrdr},
    {"BassLim_thr", -30, presetfield::BassLim_thr},
    {"BassLim_rel", 100, presetfield::BassLim_rel},
    {"BassClip_thr", -30, presetfield::BassClip_thr},
    {"BassClip_shape", 3, presetfield::BassClip_shape},
    {"StereoExpander_active", 0, presetfield::StereoExpander_active},
    {"StereoExpander_level", 0, presetfield::StereoExpander_level},
}};

// The name a preset gets when its ProcParams section has no Name key.
const QString kDefaultName = QStringLiteral("DEFAULT");

// With a suffix, "ProcInfo" and n = 3 give "ProcInfo_3"; without one, n is ignored.
QString Section(const char* name, bool withSuffix, int n) {
  const QString section = QLatin1String(name);
  return withSuffix ? section + QStringLiteral("_%1").arg(n) : section;
}

QString NameForFile(const TPresetSlot& slot) {
  QString name = PresetName(slot);
  for (QChar& c : name)
    if (c.category() == QChar::Other_Control) c = u' ';
  return name;
}

}  // namespace

TFileResult LoadPreset(TPresetSlot& slot, const IniFile& ini, bool withSuffix, int n) {
  const QString info = Section("ProcInfo", withSuffix, n);
  const QString params = Section("ProcParams", withSuffix, n);
  if (!ini.SectionExists(info))
    return TFileResult::Failure(QStringLiteral("There is no section [%1].").arg(info));
  // The -1 default can never equal the versions sought (2 and 0), so a missing version key fails
  // the check.
  const int dspVersion = ini.ReadInteger(info, "DSP_VERSION", -1);
  const int presetVersion = ini.ReadInteger(info, "PRESET_VERSION", -1);
  if (dspVersion != kDspVersion || presetVersion != kPresetVersion)
    return TFileResult::Failure(
        QStringLiteral("In section [%1], DSP_VERSION=%2 and PRESET_VERSION=%3: this console reads %4 and %5.")
            .arg(info)
            .arg(dspVersion)
            .arg(presetVersion)
            .arg(kDspVersion)
            .arg(kPresetVersion));
  TPresetSlot loaded{};
  StampPresetVersions(loaded);
  SetPresetName(loaded, ini.ReadString(params, "Name", kDefaultName));
  // Keys are read in kPresetKeys order; the first failure is returned as ReadFieldKey gave it, and
  // the remaining keys are not read.
  for (const TPresetKey& key : kPresetKeys)
    if (TFileResult r = ReadFieldKey(ini, params, key.Name, key.Default, loaded, key.Field); !r.Ok())
      return r;
  // Only here, with versions, name and all keys read, does the caller's slot change.
  slot = loaded;
  return {};
}

void SavePreset(const TPresetSlot& slot, IniFile& ini, bool withSuffix, int n) {
  const QString info = Section("ProcInfo", withSuffix, n);
  const QString params = Section("ProcParams", withSuffix, n);
  ini.WriteInteger(info, "DSP_VERSION", kDspVersion);
  ini.WriteInteger(info, "PRESET_VERSION", kPresetVersion);
  ini.WriteString(params, "Name", NameForFile(slot));
  for (const TPresetKey& key : kPresetKeys) WriteFieldKey(ini, params, key.Name, slot, key.Field);
}

TFileResult LoadPresetFile(const QString& path, TPresetSlot& slot) {
  TFileResult result;
  const std::optional<IniFile> ini = OpenForLoad(path, result);
  // When opening fails, the result holds whatever OpenForLoad put into it.
  if (!ini) return result;
  return LoadPreset(slot, *ini, false, 0);
}

TFileResult SavePresetFile(const QString& path, const TPresetSlot& slot) {
  TFileResult result;
  std::optional<IniFile> ini = OpenForSave(path, result);
  if (!ini) return result;
  SavePreset(slot, *ini, false, 0);
  return SaveWhole(*ini);
}

TFileResult LoadPresetPack(const QString& path, TPresets& presets) {
  TFileResult result;
  const std::optional<IniFile> ini = OpenForLoad(path, result);
  if (!ini) return result;
  std::array<TPresetSlot, kPackPresetCount> loaded{};
  for (int n = 0; n < kPackPresetCount; ++n) {
    result = LoadPreset(loaded[static_cast<size_t>(n)], *ini, true, n);
    // The failure names the zero-based pack index, so a bad section "ProcParams_3" is reported as
    // "Preset 3 of the pack: ...".
    if (!result.Ok())
      return TFileResult::Failure(QStringLiteral("Preset %1 of the pack: %2").arg(n).arg(result.Error));
  }
  for (int n = 0; n < kPackPresetCount; ++n)
    presets[static_cast<size_t>(kPackFirstSlot + n)] = loaded[static_cast<size_t>(n)];
  return {};
}

TFileResult SavePresetPack(const QString& path, const TPresets& presets) {
  TFileResult result;
  std::optional<IniFile> ini = OpenForSave(path, result);
  if (!ini) return result;
  for (int n = 0; n < kPackPresetCount; ++n)
    SavePreset(presets[static_cast<size_t>(kPackFirstSlot + n)], *ini, true, n);
  // The INI object is written out once, after all nine presets are in it.
  return SaveWhole(*ini);
}

std::optional<int> SaveEntrySlot(int entryIndex) {
  constexpr int kSaveEntryCount = kUserPresetCount + 1;  // the user presets and the modified copy
  // Entries 0..7 are the user slots 11..18 and entry 8 is slot 19; entry 9 or -1 gives none.
  if (entryIndex < 0 || entryIndex >= kSaveEntryCount) return std::nullopt;
  return kFirstUserSlot + entryIndex;
}

QString ProposedPresetFileName(const QString& entryText) {
  // Undoing the menu's "&&" first turns " USR 02 A&&B " into "USR 02 A&B", and the result becomes
  // "USR 02 A&B_".
  QString name = QString(entryText).replace(QStringLiteral("&&"), QStringLiteral("&")).trimmed();
  for (QChar& c : name)
    if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) c = u'_';
  while (name.startsWith(u'.')) name = name.mid(1).trimmed();
  return name + u'_';
}
