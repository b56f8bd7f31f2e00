// The preset file (".kvan3") and the preset pack (".kvan3pack") as the console loads and saves
// them, on any file: a load either takes the whole preset (or all nine of a pack) or changes
// nothing, and a failure says why; a load succeeds only where the file's DSP_VERSION and
// PRESET_VERSION are 2 and 0; against a plain reading of the file, a loaded preset carries the
// versions 2 and 0, no slot state and zero bytes where the file stores nothing, its name padded
// with spaces, and each number the file gives in its own bytes as it is written there, or its
// default where the file lacks it (a number outside its field fails the load, none is cut to its
// low bits); what was loaded saves and loads back the same, but for what a name cannot keep in the
// file: what follows a zero byte, control characters (saved as spaces) and leading blanks (the
// file keeps no blanks around a value).
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "console/core/processor/PresetFile.h"
#include "platform/IniFile.h"
#include "tests/common/TestSupport.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/PlainIni.h"

namespace {

// An INI object in memory only: the file is never written.
const QString kUnsavedName = QStringLiteral("unsaved.ini");

const QString kName = QStringLiteral("preset.kvan3");

struct PresetKey {
  const char* Name;
  int Offset;
  int Width;
  bool Signed;
  int Default;
};

// The numbers of section "ProcParams" and their bytes.
constexpr PresetKey kPresetKeys[] = {
    {"Agc_status", 24, 1, false, 1},
    {"Agc_relspeed", 26, 1, false, 0},
    {"Gate_level", 27, 2, true, -40},
    {"Input_drive", 29, 2, true, 120},
    {"Compression", 31, 2, false, 100},
    {"Master_release", 33, 2, false, 100},
    {"Band_link", 35, 1, false, 50},
    {"Brilliance", 36, 2, true, 20},
    {"Presence", 38, 1, true, 0},
    {"BassEq_Lev", 39, 1, true, 0},
    {"BassEq_Freq", 40, 1, false, 65},
    {"BassEq_QFact", 41, 1, false, 140},
    {"BassEq_AOrdr", 42, 1, false, 0},
    {"BassLim_thr", 43, 2, true, -30},
    {"BassLim_rel", 45, 2, false, 100},
    {"BassClip_thr", 47, 2, true, -30},
    {"BassClip_shape", 49, 1, false, 3},
    {"StereoExpander_active", 19, 1, false, 0},
    {"StereoExpander_level", 20, 1, false, 0},
};
constexpr int kNameOffset = 3;
constexpr int kNameRoom = 16;

// The slot a load of one preset gives, by a plain reading of the file.
struct Expected {
  std::optional<bool> versionsRead;  // DSP_VERSION 2 and PRESET_VERSION 0
  fuzz::RecordAsInFile slot;

  // Whether the load succeeds; none when the reading cannot tell.
  std::optional<bool> Loads() const {
    if (versionsRead == false || slot.Refused()) return false;
    if (!versionsRead || slot.Unsettled()) return std::nullopt;
    return true;
  }
};

Expected AsInFile(const fuzz::PlainIni& ini, const QByteArray& suffix) {
  Expected e{std::nullopt, fuzz::RecordAsInFile(QByteArray(sizeof(TPresetSlot), '\0'))};
  const std::optional<int> dsp = ini.Integer("ProcInfo" + suffix, "DSP_VERSION", -1);
  const std::optional<int> preset = ini.Integer("ProcInfo" + suffix, "PRESET_VERSION", -1);
  if (dsp && preset) e.versionsRead = *dsp == 2 && *preset == 0;
  e.slot.SetByte(0, 2);
  e.slot.SetByte(1, 0);
  const QByteArray params = "ProcParams" + suffix;
  // A name of printable ASCII is stored as it stands, cut to 16 bytes and padded with spaces.
  const std::optional<QByteArray> name = ini.Text(params, "Name", "DEFAULT");
  if (name && std::all_of(name->begin(), name->end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
    for (int i = 0; i < kNameRoom; ++i)
      e.slot.SetByte(kNameOffset + i, i < name->size() ? static_cast<quint8>((*name)[i]) : ' ');
  } else {
    e.slot.Unknown(kNameOffset, kNameRoom);
  }
  for (const PresetKey& k : kPresetKeys)
    e.slot.Number(k.Offset, k.Width, k.Signed, ini.Integer(params, k.Name, k.Default));
  return e;
}

// The loaded slot holds every byte the plain reading settles.
void CheckAsInFile(const TPresetSlot& slot, const Expected& e) {
  FUZZ_CHECK(e.Loads() != false);
  e.slot.Check(RecordBytes(slot));
}

template <class T>
void Fill(T& record, std::size_t seed) {
  quint8* bytes = reinterpret_cast<quint8*>(&record);
  for (std::size_t i = 0; i < sizeof record; ++i) bytes[i] = static_cast<quint8>(i * 29 + seed);
}

template <class T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// What a load makes of the bytes the file does not store.
bool LoadedShape(const TPresetSlot& s) {
  return s.DSP_VERSION == kDspVersion && s.PRESET_VERSION == kPresetVersion && s.PresetIndex == 0 &&
         s.Reserved21[0] == 0 && s.Reserved21[1] == 0 && s.Reserved21[2] == 0 && s.Reserved25 == 0 &&
         s.Reserved50 == 0;
}

// The name may be cut to its field: only the numbers are compared.
std::optional<int> Number(const QString& key, int value) {
  if (key.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) return std::nullopt;
  return value;
}

// The slot as a save and a load give it back.
TPresetSlot AsSaved(const TPresetSlot& slot) {
  QString name = PresetName(slot);
  for (QChar& c : name)
    if (c.category() == QChar::Other_Control) c = u' ';
  qsizetype blanks = 0;
  while (blanks < name.size() && name[blanks] == u' ') ++blanks;
  TPresetSlot saved = slot;
  SetPresetName(saved, name.mid(blanks));
  return saved;
}

void CheckPreset(const QString& path, const fuzz::PlainIni& file, std::size_t seed) {
  TPresetSlot before;
  Fill(before, seed);
  TPresetSlot slot = before;
  const TFileResult load = LoadPresetFile(path, slot);
  const Expected expected = AsInFile(file, {});
  if (!load.Ok()) {
    FUZZ_CHECK(load.Outcome == TFileOutcome::Failed && !load.Error.isEmpty());
    FUZZ_CHECK(Same(slot, before));
    FUZZ_CHECK(expected.Loads() != true);
    return;
  }
  FUZZ_CHECK(LoadedShape(slot));
  CheckAsInFile(slot, expected);
  IniFile saved(fuzz::ScratchDir() + kUnsavedName);
  SavePreset(slot, saved, false, 0);
  FUZZ_CHECK(fuzz::IntegersAsInSource(IniFile(path), saved, QStringLiteral("ProcParams"), Number));

  FUZZ_CHECK(SavePresetFile(path, slot).Ok());
  TPresetSlot again = before;
  FUZZ_CHECK(LoadPresetFile(path, again).Ok());
  FUZZ_CHECK(Same(again, AsSaved(slot)));
}

bool InPack(int slot) {
  return slot >= kPackFirstSlot && slot < kPackFirstSlot + kPackPresetCount;
}

void CheckPack(const QString& path, const fuzz::PlainIni& file, std::size_t seed) {
  TPresets before;
  Fill(before, seed);
  TPresets presets = before;
  const TFileResult load = LoadPresetPack(path, presets);
  std::vector<Expected> expected;
  for (int n = 0; n < kPackPresetCount; ++n) expected.push_back(AsInFile(file, "_" + QByteArray::number(n)));
  if (!load.Ok()) {
    FUZZ_CHECK(load.Outcome == TFileOutcome::Failed && !load.Error.isEmpty());
    FUZZ_CHECK(Same(presets, before));
    FUZZ_CHECK(
        std::any_of(expected.begin(), expected.end(), [](const Expected& e) { return e.Loads() != true; }));
    return;
  }
  for (int slot = 0; slot < kPresetCount; ++slot) {
    const auto i = static_cast<std::size_t>(slot);
    if (InPack(slot)) {
      FUZZ_CHECK(LoadedShape(presets[i]));
      CheckAsInFile(presets[i], expected[static_cast<std::size_t>(slot - kPackFirstSlot)]);
    } else {
      FUZZ_CHECK(Same(presets[i], before[i]));
    }
  }
  const IniFile source(path);
  IniFile saved(fuzz::ScratchDir() + kUnsavedName);
  for (int n = 0; n < kPackPresetCount; ++n) {
    SavePreset(presets[static_cast<std::size_t>(kPackFirstSlot + n)], saved, true, n);
    FUZZ_CHECK(fuzz::IntegersAsInSource(source, saved, QStringLiteral("ProcParams_%1").arg(n), Number));
  }
  FUZZ_CHECK(SavePresetPack(path, presets).Ok());
  TPresets again = before;
  FUZZ_CHECK(LoadPresetPack(path, again).Ok());
  for (int slot = 0; slot < kPresetCount; ++slot) {
    const auto i = static_cast<std::size_t>(slot);
    FUZZ_CHECK(Same(again[i], InPack(slot) ? AsSaved(presets[i]) : before[i]));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  const fuzz::PlainIni file(bytes);
  CheckPreset(fuzz::WriteScratch(kName, bytes), file, size);
  CheckPack(fuzz::WriteScratch(kName, bytes), file, size + 7);
  fuzz::RemoveScratch(kName);
  return 0;
}
