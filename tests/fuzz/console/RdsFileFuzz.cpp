// The ".rds" file as the console loads and saves it, on any file, with either lowest AF frequency
// and either current file version: a load either succeeds or names what failed; what it gives fits
// the editor (texts and names within their fields, durations 0..255, a programme type 0..31, a PI
// of hex digits, the mute box only where the file offers it); against a plain reading of the
// file, the numbers, boxes and PI are the file's own, or their defaults where the file lacks
// them, and every AF code is the file's own number where that is a code the band accepts, and an
// empty slot otherwise, never a number cut to its low bits; what was loaded saves and loads back
// exactly the same.
#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <optional>

#include "console/core/rds/AfCodes.h"
#include "console/core/rds/RdsFile.h"
#include "console/core/rds/RdsRecords.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/PlainIni.h"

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

// A value the file settles checked against what was loaded: when the plain reading gives one.
template <class T>
void CheckSettled(const std::optional<T>& inFile, const T& loaded) {
  if (inFile) FUZZ_CHECK(loaded == *inFile);
}

// A duration as the file gives it, where it is one the editor holds.
std::optional<int> PlainDuration(const fuzz::PlainIni& ini, const QByteArray& key) {
  const std::optional<int> d = ini.Integer("RDSSettings", key, 5);
  return d && *d >= 0 && *d <= 255 ? d : std::nullopt;
}

// The PI: one to four hex digits as upper-case hex of at least two digits; 5000 where the file
// lacks it or holds no hex digit; none for the other forms.
std::optional<QString> PlainPi(const fuzz::PlainIni& ini) {
  const std::optional<QByteArray> text = ini.Text("RDSSettings", "PI", {});
  if (!text) return std::nullopt;
  const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  if (std::none_of(text->begin(), text->end(), hex)) return QStringLiteral("5000");
  if (text->size() > 4 || !std::all_of(text->begin(), text->end(), hex)) return std::nullopt;
  return QString::asprintf("%02X", text->toUInt(nullptr, 16));
}

// What was loaded against a plain reading of the file: the version, the durations, the AF
// counts and codes (the file's number where the band accepts it as a code, else the filler), the
// programme type, the PI and the boxes.
void CheckAsInFile(const QByteArray& file, const TRdsFileLoad& load, double lowest, int currentVersionMin) {
  const fuzz::PlainIni ini(file);
  const QByteArray rds = "RDSSettings";
  const TRdsDataSet& d = load.Data;
  CheckSettled(ini.Integer("Version", "FileVersionMaj", 0), load.Version.Maj);
  const std::optional<int> versionMin = ini.Integer("Version", "FileVersionMin", currentVersionMin);
  CheckSettled(versionMin, load.Version.Min);
  for (int i = 0; i < kPsCount; ++i) {
    const std::optional<bool> enabled = ini.Bool(rds, "PSN_Enabled" + QByteArray::number(i), false);
    const std::optional<int> duration = PlainDuration(ini, "PSN_Duration" + QByteArray::number(i));
    // A PS entry marked enabled shows the duration 0.
    std::optional<int> expected;
    if (enabled) expected = *enabled ? std::optional<int>(0) : duration;
    CheckSettled(expected, d.Ps[static_cast<std::size_t>(i)].Duration);
  }
  for (int i = 0; i < kRtCount; ++i)
    CheckSettled(PlainDuration(ini, "RT" + QByteArray::number(i)),
                 d.Rt[static_cast<std::size_t>(i)].Duration);
  const int lowestCode = lowest < 87.55 ? 0 : 1;  // 87.5 MHz is code 0
  for (int i = 0; i < kAfListCount; ++i) {
    const TAfListRecord& list = d.AfLists[static_cast<std::size_t>(i)];
    const QByteArray prefix = "AF_List_" + QByteArray::number(i) + "_";
    if (const std::optional<int> count = ini.Integer(rds, prefix + "FreqsCount", 0))
      FUZZ_CHECK(list.CountCode == static_cast<quint8>(*count + 224));
    for (int j = 0; j < kAfSlotCount; ++j) {
      const std::optional<int> code = ini.Integer(rds, prefix + "Freq_" + QByteArray::number(j), kAfFiller);
      if (code)
        FUZZ_CHECK(list.AfCodes[static_cast<std::size_t>(j)] ==
                   (*code >= lowestCode && *code <= 204 ? *code : kAfFiller));
    }
  }
  const std::optional<int> pty = ini.Integer(rds, "PTY", 9);
  if (pty && *pty >= 0 && *pty < 32) FUZZ_CHECK(d.Pty == *pty);
  CheckSettled(PlainPi(ini), d.PiText);
  const std::pair<const char*, bool> boxes[] = {
      {"TP", d.Tp},
      {"TA", d.Ta},
      {"Music", d.Music},
      {"Stereo", d.Stereo},
      {"ArtificialHead", d.ArtificialHead},
      {"Compressed", d.Compressed},
      {"RadioTextEnabled", d.RadioTextEnabled},
  };
  for (const auto& [key, on] : boxes) CheckSettled(ini.Bool(rds, key, false), on);
  // The mute box only where the file offers it.
  if (versionMin && *versionMin > 0) CheckSettled(ini.Bool(rds, "RdsAudioMute", false), d.RdsAudioMute);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  const QString path = fuzz::WriteScratch(kName, bytes);
  const double lowest = size % 2 == 0 ? 87.6 : 87.5;
  const int currentVersionMin = size % 3 == 0 ? 0 : 1;

  const TRdsFileLoad load = LoadRdsFile(path, lowest, currentVersionMin);
  FUZZ_CHECK(load.Ok == load.Error.isEmpty());
  if (load.Ok) {
    CheckFits(load, lowest);
    CheckAsInFile(bytes, load, lowest, currentVersionMin);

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
