// The ".rds" file as the console loads and saves it, on any file, with either lowest AF frequency
// and either current file version: a load either succeeds or names what failed; what it gives fits
// the editor (texts and names within their fields, durations 0..255, a programme type 0..31, a PI
// of hex digits, the mute box only where the file offers it); every AF code is the file's own
// number where that is a code the band accepts, and an empty slot otherwise, never a number cut
// to its low bits; what was loaded saves and loads back exactly the same.
#include <QRegularExpression>

#include <optional>

#include "console/AfCodes.h"
#include "console/RdsFile.h"
#include "console/RdsRecords.h"
#include "platform/IniFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

const QString kName = QStringLiteral("settings.rds");
const QString kCopyName = QStringLiteral("copy.rds");

bool SameText(const TRdsTextEntry& a, const TRdsTextEntry& b) {
  return a.Text == b.Text && a.Duration == b.Duration;
}

bool SameList(const TAfListRecord& a, const TAfListRecord& b) {
  return a.CountCode == b.CountCode && a.AfCodes == b.AfCodes && a.ListName == b.ListName &&
         a.AfNames == b.AfNames;
}

bool Same(const TRdsDataSet& a, const TRdsDataSet& b) {
  for (int i = 0; i < kPsCount; ++i)
    if (!SameText(a.Ps[i], b.Ps[i])) return false;
  for (int i = 0; i < kRtCount; ++i)
    if (!SameText(a.Rt[i], b.Rt[i])) return false;
  for (int i = 0; i < kAfListCount; ++i)
    if (!SameList(a.AfLists[i], b.AfLists[i])) return false;
  return a.StationId == b.StationId && a.Pty == b.Pty && a.PiText == b.PiText && a.Tp == b.Tp &&
         a.Ta == b.Ta && a.Music == b.Music && a.Stereo == b.Stereo && a.ArtificialHead == b.ArtificialHead &&
         a.Compressed == b.Compressed && a.RadioTextEnabled == b.RadioTextEnabled &&
         a.RdsAudioMute == b.RdsAudioMute;
}

void CheckFits(const TRdsFileLoad& load, double lowest) {
  const TRdsDataSet& d = load.Data;
  FUZZ_CHECK(d.StationId.size() <= kStationIdRoom);
  for (const TRdsTextEntry& e : d.Ps)
    FUZZ_CHECK(e.Text.size() <= kPsRoom && e.Duration >= 0 && e.Duration <= 255);
  for (const TRdsTextEntry& e : d.Rt)
    FUZZ_CHECK(e.Text.size() <= kRtRoom && e.Duration >= 0 && e.Duration <= 255);
  for (const TAfListRecord& list : d.AfLists) {
    FUZZ_CHECK(list.ListName.size() <= TAfListRecord::kNameRoom);
    for (int j = 0; j < kAfSlotCount; ++j) {
      FUZZ_CHECK(list.AfCodes[j] == kAfFiller || AfCodeAccepted(list.AfCodes[j], lowest));
      FUZZ_CHECK(list.AfNames[j].size() <= TAfListRecord::kNameRoom);
    }
  }
  FUZZ_CHECK(d.Pty >= 0 && d.Pty < TRdsFlagsRecord::kPtyCount);
  static const QRegularExpression pi(QStringLiteral("^[0-9A-F]{2,4}$"));
  FUZZ_CHECK(pi.match(d.PiText).hasMatch());
  FUZZ_CHECK(load.MuteOffered == (load.Version.Min > 0));
  if (!load.MuteOffered) FUZZ_CHECK(!d.RdsAudioMute);
}

// Each AF code the file gives as a number: that code where the band accepts it, else the filler.
void CheckAfCodes(const QString& path, const TRdsDataSet& d, double lowest) {
  const IniFile source(path);
  for (int i = 0; i < kAfListCount; ++i) {
    for (int j = 0; j < kAfSlotCount; ++j) {
      const std::optional<int> number = IniFile::ParseInteger(source.ReadString(
          QStringLiteral("RDSSettings"), QString::asprintf("AF_List_%d_Freq_%d", i, j), {}));
      if (!number) continue;
      const int expected =
          *number >= 0 && *number <= 0xFF && AfCodeAccepted(*number, lowest) ? *number : kAfFiller;
      FUZZ_CHECK(d.AfLists[static_cast<std::size_t>(i)].AfCodes[static_cast<std::size_t>(j)] == expected);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = fuzz::WriteScratch(kName, fuzz::Bytes(data, size));
  const double lowest = size % 2 == 0 ? 87.6 : 87.5;
  const int currentVersionMin = size % 3 == 0 ? 0 : 1;

  const TRdsFileLoad load = LoadRdsFile(path, lowest, currentVersionMin);
  FUZZ_CHECK(load.Ok == load.Error.isEmpty());
  if (load.Ok) {
    CheckFits(load, lowest);
    CheckAfCodes(path, load.Data, lowest);

    const QString copy = fuzz::ScratchDir() + kCopyName;
    FUZZ_CHECK(SaveRdsFile(copy, load.Data, load.Version).isEmpty());
    const TRdsFileLoad again = LoadRdsFile(copy, lowest, currentVersionMin);
    FUZZ_CHECK(again.Ok);
    FUZZ_CHECK(again.Version.Maj == load.Version.Maj && again.Version.Min == load.Version.Min);
    FUZZ_CHECK(Same(again.Data, load.Data));
    fuzz::RemoveScratch(kCopyName);
  }
  fuzz::RemoveScratch(kName);
  return 0;
}
