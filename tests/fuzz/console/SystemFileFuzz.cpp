// The system file (".kvansys") as the console loads and saves it, on any file and for each kind of
// model: a load either takes the whole file or changes nothing (a failure says why; a declined
// version question is the only other way out); the version question comes exactly when the
// file's SYS_MAJ and SYS_MIN are not the console's; against a plain reading of the file, every
// key the model's section carries lands in its own bytes of the record as the file writes it, or
// as its default where the file lacks it (a number outside its field fails the load, none is cut
// to its low bits), and every byte no key names keeps its value; the MPX limiter keys never reach
// a changeover model's bytes 100 and 101; what a load gave saves back and loads again as it was,
// whatever the record it lands in held.
#include <cstring>
#include <optional>

#include "console/core/processor/SystemFile.h"
#include "platform/IniFile.h"
#include "tests/common/TestSupport.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/PlainIni.h"

namespace {

// An INI object in memory only: the file is never written.
const QString kUnsavedName = QStringLiteral("unsaved.ini");

constexpr TConsoleVersion kVersion{1, 0};
const QString kName = QStringLiteral("setup.kvansys");
const QString kCopyName = QStringLiteral("copy.kvansys");

// Preset models with and without the firmware 3.2 rules, a coder, a delay changeover.
TSetupModel Model(int kind) {
  TSetupModel m;
  m.HasPresets = kind <= 1;
  m.Conform32xx = kind != 1;
  m.IsChangeOver = m.IsDelay = kind == 3;
  return m;
}

TSetupRecord Pattern(std::size_t seed) {
  TSetupRecord r;
  quint8* bytes = RecordBytes(r);
  for (std::size_t i = 0; i < sizeof r; ++i) bytes[i] = static_cast<quint8>(i * 37 + seed);
  return r;
}

// The value a key of the file saves as, where it comes back from the file's own value: the
// on/off keys as 1 or 0, the MPX limiter keys not at all on a changeover model.
std::optional<int> SavedAs(const TSetupModel& model, const QString& key, int value) {
  if (key.startsWith(QLatin1String("MPXPowerLimiter"), Qt::CaseInsensitive) && model.IsChangeOver)
    return std::nullopt;
  for (const char* flag : {"RdsEncoderEnabled", "InputHPF", "MPXPowerLimiterActive"})
    if (key.compare(QLatin1String(flag), Qt::CaseInsensitive) == 0) return value != 0 ? 1 : 0;
  return value;
}

// Which models' files carry a key.
enum class Carried : int {
  Always = 0,
  Coder = 1,          // models without presets ("CoderSetup")
  Preset = 2,         // preset models ("ProcSetup")
  PresetConform = 3,  // preset models with the firmware 3.2 rules
  Conform = 4,        // the firmware 3.2 rules
  NotConform = 5,
  MpxLimiter = 6,  // the firmware 3.2 rules, loaded only where bytes 100..101 are the MPX limiter
  Delay = 7,
};

enum class Coding : int {
  Number = 0,  // an integer in 1 or 2 bytes, low byte first
  Flag = 1,    // the byte is 1 or 0
  Bit0 = 2,    // bit 0 of the byte alone
};

constexpr int kDefaultLeftOpen = 0x7FFFFFFF;

struct SetupKey {
  const char* Name;
  int Offset;
  int Width;
  bool Signed;
  int Default;  // kDefaultLeftOpen: the console chooses
  Carried When = Carried::Always;
  Coding Code = Coding::Number;
};

// The keys of the record's section and their bytes.
constexpr SetupKey kSetupKeys[] = {
    {"RdsSubCarrLevel", 37, 1, false, 20},
    {"RdsEncoderEnabled", 2, 1, false, 0, Carried::Always, Coding::Bit0},
    {"Preemph_Limiter", 42, 1, false, 0, Carried::Coder},
    {"Output_ClipLevel", 41, 1, false, 0, Carried::Coder},
    {"InputHPF", 99, 1, false, 1, Carried::PresetConform, Coding::Flag},
    {"Bypass_InputLevel", 51, 2, true, 0, Carried::Preset},
    {"CommonPreset", 41, 1, false, 1, Carried::Preset},
    {"Use_Dep_Presets", 42, 1, false, 0, Carried::Preset},
    {"Dep_Preset_Anlg", 38, 1, false, 1, Carried::Preset},
    {"Dep_Preset_Dig", 39, 1, false, 1, Carried::Preset},
    {"Dep_Preset_Net", 40, 1, false, 1, Carried::Preset},
    {"Pilot_Amplitude", 43, 1, false, 60},
    {"Pilot_Phase", 44, 1, true, 0},
    {"ModulationType", 45, 1, false, 0},
    {"CurrentAudioInput", 46, 1, false, 0},
    {"AES_OutputSamplerate", 47, 1, false, 3},
    {"AnalogInputLevel", 48, 1, true, 0},
    {"DigitalInputLevel", 49, 1, true, 0},
    {"NetworkInputLevel", 50, 1, true, 0},
    {"Preemphasis", 53, 1, false, 1},
    {"AudioOutputLevel", 54, 1, true, 0},
    {"DigAudioOutputLevel", 98, 1, true, -6},
    {"AudioOutputDeemphasis", 55, 1, false, 1},
    {"AudioOutputPosition", 56, 1, false, 0},
    {"MpxAudioLevPercent", 58, 1, false, 89},
    {"MpxOutputLevel", 57, 1, true, 0},
    {"MPXPowerLimiterActive", 100, 1, false, 0, Carried::MpxLimiter, Coding::Flag},
    {"MPXPowerLimiterLevel", 101, 1, true, 0, Carried::MpxLimiter},
    {"NetworkParams_IpAddress_0", 59, 1, false, 192},
    {"NetworkParams_IpAddress_1", 60, 1, false, 168},
    {"NetworkParams_IpAddress_2", 61, 1, false, 1},
    {"NetworkParams_IpAddress_3", 62, 1, false, 50},
    {"NetworkParams_Gateway_0", 63, 1, false, 0},
    {"NetworkParams_Gateway_1", 64, 1, false, 0},
    {"NetworkParams_Gateway_2", 65, 1, false, 0},
    {"NetworkParams_Gateway_3", 66, 1, false, 0},
    {"NetworkParams_NetMask", 77, 1, false, 24},
    {"NetworkParams_dataport", 78, 2, false, 53000},
    {"Backup_ModeFlags", 80, 1, false, 0},
    {"Backup_BackTimeOut", 81, 1, false, 120},
    {"Backup_AlmTimeOut", 82, 1, false, 30},
    {"Backup_AlmThreshold_dB", 83, 1, true, -60},
    {"Backup_MainAudioInput", 84, 1, false, 0},
    {"Backup_BackupAudioInput", 85, 1, false, 1},
    {"Backup_AudioSource3", 86, 1, false, 1, Carried::Conform},
    {"Audio_Delay", 99, 2, false, 0, Carried::Delay},
    {"Backup_BackupSpare0", 86, 1, false, 0, Carried::NotConform},
    {"Backup_BackupSpare1", 87, 1, false, 0},
    {"Backup_BackupSpare2", 88, 1, false, 0},
    {"Backup_BackupSpare3", 89, 1, false, 0},
    {"Backup_BackupSpare4", 90, 1, false, 0},
    {"Backup_BackupSpare5", 91, 1, false, 0},
    {"Backup_BackupSpare6", 92, 1, false, 0},
    {"Backup_BackupSpare7", 93, 1, false, 0},
    {"SplitMode.Flags", 94, 1, false, 0},
    {"SplitMode.SplitControlPort", 95, 1, false, 0},
    {"SplitMode.BlankTime", 96, 1, false, 10},
    {"SplitMode.MaxSplitTime", 97, 1, false, kDefaultLeftOpen},
};

bool CarriedBy(Carried when, const TSetupModel& m) {
  switch (when) {
    case Carried::Always:
      return true;
    case Carried::Coder:
      return !m.HasPresets;
    case Carried::Preset:
      return m.HasPresets;
    case Carried::PresetConform:
      return m.HasPresets && m.Conform32xx;
    case Carried::Conform:
      return m.Conform32xx;
    case Carried::NotConform:
      return !m.Conform32xx;
    case Carried::MpxLimiter:
      return m.Conform32xx && !m.IsChangeOver;
    case Carried::Delay:
      return m.IsDelay;
  }
  return false;
}

// The two questions and the record a load of the file gives, by a plain reading of it.
struct Expected {
  std::optional<bool> asksVersion;
  std::optional<bool> asksModel;  // the file holds no settings for this kind of device
  fuzz::RecordAsInFile record;
};

Expected AsInFile(const QByteArray& file, const TSetupModel& model, const TSetupRecord& before) {
  const fuzz::PlainIni ini(file);
  Expected e{std::nullopt, std::nullopt, fuzz::RecordAsInFile(ToBytes(before))};
  const std::optional<int> major = ini.Integer("SetupInfo", "SYS_MAJ", -1);
  const std::optional<int> minor = ini.Integer("SetupInfo", "SYS_MIN", -1);
  if (major && minor) e.asksVersion = *major != kVersion.Major || *minor != kVersion.Minor;
  const QByteArray section = model.HasPresets ? "ProcSetup" : "CoderSetup";
  // Asked when the section holds no key of the model's; a key the model does not carry leaves
  // the answer open.
  bool carriedKey = false;
  bool anyKey = false;
  bool unclear = false;
  for (const SetupKey& k : kSetupKeys) {
    const std::optional<bool> has = ini.Has(section, k.Name);
    unclear = unclear || !has;
    if (!has || !*has) continue;
    anyKey = true;
    carriedKey = carriedKey || CarriedBy(k.When, model);
  }
  if (!unclear && (carriedKey || !anyKey)) e.asksModel = !carriedKey;
  for (const SetupKey& k : kSetupKeys) {
    if (!CarriedBy(k.When, model)) continue;
    const std::optional<int> value = ini.Integer(section, k.Name, k.Default);
    // Where the file leaves the key to a default that the console chooses, the byte is not
    // compared: two defaults give the same value only when the file sets one.
    if (k.Default == kDefaultLeftOpen && value && value != ini.Integer(section, k.Name, 0)) {
      e.record.Unknown(k.Offset, k.Width);
    } else if (k.Code == Coding::Number || !value) {
      e.record.Number(k.Offset, k.Width, k.Signed, value);
    } else {
      const quint8 kept = k.Code == Coding::Bit0 ? e.record.Byte(k.Offset) & ~1 : 0;
      e.record.SetByte(k.Offset, static_cast<quint8>(kept | (*value != 0 ? 1 : 0)));
    }
  }
  return e;
}

bool Same(const TSetupRecord& a, const TSetupRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TFileResult LoadWithoutQuestion(const QString& path, TSetupRecord& record, const TSetupModel& model) {
  return LoadSystemFile(path, record, model, kVersion, [](const QString&) { return false; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  for (int kind = 0; kind < 4; ++kind) {
    const QString path = fuzz::WriteScratch(kName, bytes);
    const TSetupModel model = Model(kind);
    const TSetupRecord before = Pattern(size + static_cast<std::size_t>(kind));
    TSetupRecord record = before;
    bool askedVersion = false;
    bool askedModel = false;
    const bool yes = (size + static_cast<std::size_t>(kind)) % 2 == 0;
    const TFileResult load = LoadSystemFile(path, record, model, kVersion, [&](const QString& question) {
      const bool version = question == OtherReleaseQuestion(kVersion);
      FUZZ_CHECK(version || question == kNoSettingsForModelQuestion);
      FUZZ_CHECK(!askedModel);  // the version question comes first
      (version ? askedVersion : askedModel) = true;
      return yes;
    });
    const bool asked = askedVersion || askedModel;
    const Expected expected = AsInFile(bytes, model, before);
    if (expected.asksVersion) FUZZ_CHECK(askedVersion == *expected.asksVersion);
    // A No to the version question ends the load before the other one.
    if (expected.asksModel && (!askedVersion || yes)) FUZZ_CHECK(askedModel == *expected.asksModel);
    if (load.Outcome == TFileOutcome::Failed) {
      FUZZ_CHECK(!load.Error.isEmpty());
      FUZZ_CHECK(Same(record, before));
      FUZZ_CHECK(expected.record.Refused() || expected.record.Unsettled());
      continue;
    }
    if (load.Outcome == TFileOutcome::Cancelled) {
      FUZZ_CHECK(asked && !yes);
      FUZZ_CHECK(Same(record, before));
      continue;
    }
    FUZZ_CHECK(!asked || yes);
    FUZZ_CHECK(!expected.record.Refused());
    expected.record.Check(RecordBytes(record));
    if (model.IsChangeOver) FUZZ_CHECK(record.MPXPowerLimiterLevel == before.MPXPowerLimiterLevel);
    IniFile written(fuzz::ScratchDir() + kUnsavedName);
    SaveSystemSetup(record, written, model, kVersion);
    FUZZ_CHECK(
        fuzz::IntegersAsInSource(IniFile(path), written, SetupSectionName(model),
                                 [&](const QString& key, int value) { return SavedAs(model, key, value); }));

    // Saved into the same file, the record loads back as it was; the file now carries this
    // console's version, so no question is asked.
    FUZZ_CHECK(SaveSystemFile(path, record, model, kVersion).Ok());
    const QByteArray saved = testsupport::ReadFile(path);
    TSetupRecord again = record;
    FUZZ_CHECK(LoadWithoutQuestion(path, again, model).Ok());
    FUZZ_CHECK(Same(again, record));
    // Loaded into another record, every key's byte is the saved one: saving that record over a
    // copy of the file changes nothing.
    TSetupRecord other = Pattern(size + 101);
    FUZZ_CHECK(LoadWithoutQuestion(path, other, model).Ok());
    // Written but not loaded on a changeover model, where byte 101 is something else.
    if (model.IsChangeOver) other.MPXPowerLimiterLevel = record.MPXPowerLimiterLevel;
    const QString copy = fuzz::WriteScratch(kCopyName, saved);
    FUZZ_CHECK(SaveSystemFile(copy, other, model, kVersion).Ok());
    FUZZ_CHECK(testsupport::ReadFile(copy) == saved);
  }
  fuzz::RemoveScratch(kName);
  fuzz::RemoveScratch(kCopyName);
  return 0;
}
