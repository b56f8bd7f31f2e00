// The preset file (".kvan3") and the preset pack (".kvan3pack") as the console loads and saves
// them, on any file: a load either takes the whole preset (or all nine of a pack) or changes
// nothing, and a failure says why; a loaded preset carries the versions 2 and 0, no slot state and
// zero bytes where the file stores nothing, and each number the file gives as it is written there
// (a number outside its field fails the load, none is cut to its low bits); what was loaded saves
// and loads back the same, but for what a name cannot keep in the file: what follows a zero byte,
// control characters (saved as spaces) and leading blanks (the file keeps no blanks around a
// value).
#include <cstring>
#include <optional>

#include "console/PresetFile.h"
#include "platform/IniFile.h"
#include "tests/common/TestSupport.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// An INI object in memory only: the file is never written.
const QString kUnsavedName = QStringLiteral("unsaved.ini");

const QString kName = QStringLiteral("preset.kvan3");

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

void CheckPreset(const QString& path, std::size_t seed) {
  TPresetSlot before;
  Fill(before, seed);
  TPresetSlot slot = before;
  const TFileResult load = LoadPresetFile(path, slot);
  if (!load.Ok()) {
    FUZZ_CHECK(load.Outcome == TFileOutcome::Failed && !load.Error.isEmpty());
    FUZZ_CHECK(Same(slot, before));
    return;
  }
  FUZZ_CHECK(LoadedShape(slot));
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

void CheckPack(const QString& path, std::size_t seed) {
  TPresets before;
  Fill(before, seed);
  TPresets presets = before;
  const TFileResult load = LoadPresetPack(path, presets);
  if (!load.Ok()) {
    FUZZ_CHECK(load.Outcome == TFileOutcome::Failed && !load.Error.isEmpty());
    FUZZ_CHECK(Same(presets, before));
    return;
  }
  for (int slot = 0; slot < kPresetCount; ++slot) {
    const auto i = static_cast<std::size_t>(slot);
    if (InPack(slot))
      FUZZ_CHECK(LoadedShape(presets[i]));
    else
      FUZZ_CHECK(Same(presets[i], before[i]));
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
  CheckPreset(fuzz::WriteScratch(kName, bytes), size);
  CheckPack(fuzz::WriteScratch(kName, bytes), size + 7);
  fuzz::RemoveScratch(kName);
  return 0;
}
