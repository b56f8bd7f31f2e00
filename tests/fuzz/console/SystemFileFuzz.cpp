// The system file (".kvansys") as the console loads and saves it, on any file and for each kind of
// model: a load either takes the whole file or changes nothing (a failure says why; a declined
// version question is the only other way out); the MPX limiter keys never reach a changeover
// model's byte 101; each number the file gives lands as it is written there (a number outside its
// field fails the load, none is cut to its low bits); what a load gave saves back and loads again as it was,
// whatever the record it lands in held.
#include <cstring>
#include <optional>

#include "console/SystemFile.h"
#include "platform/IniFile.h"
#include "tests/common/TestSupport.h"
#include "tests/fuzz/FuzzSupport.h"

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
    bool asked = false;
    const bool yes = (size + static_cast<std::size_t>(kind)) % 2 == 0;
    const TFileResult load = LoadSystemFile(path, record, model, kVersion, [&](const QString& question) {
      FUZZ_CHECK(question == OtherReleaseQuestion(kVersion) || question == kNoSettingsForModelQuestion);
      asked = true;
      return yes;
    });
    if (load.Outcome == TFileOutcome::Failed) {
      FUZZ_CHECK(!load.Error.isEmpty());
      FUZZ_CHECK(Same(record, before));
      continue;
    }
    if (load.Outcome == TFileOutcome::Cancelled) {
      FUZZ_CHECK(asked && !yes);
      FUZZ_CHECK(Same(record, before));
      continue;
    }
    FUZZ_CHECK(!asked || yes);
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
