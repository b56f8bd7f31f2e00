/*
 * Turns raw device records into display values. Meter words pass through the meter tables, status
 * bits become flags, MPX words become texts and bar positions, and backup slots become lamp and
 * border colours. Each function reads one record and returns a fresh view, whose present values
 * the window applies.
 */
#include "console/core/meters/MeterDisplay.h"

#include "console/core/meters/MeterTables.h"

namespace meters {

namespace {

// Limiter bars show gain reduction, so a table-B position p becomes 100 - p; for example, 70 shows
// as 30.
std::optional<int> Reduction(const TLe16& word) {
  const std::optional<int> b = LevelB(word.SignedValue());
  return b ? std::optional<int>(100 - *b) : std::nullopt;
}

std::optional<int> Level(const TLe16& word) {
  return LevelA(word.SignedValue());
}

}  // namespace

quint32 IndicatorColor(qint32 kind, bool on) {
  switch (kind) {
    case kGreenKind:
      return on ? 0x00FF00 : 0x008000;  // lime, green
    case kRedKind:
      return on ? 0x0000FF : 0x000080;  // red, maroon
    default:
      return on ? 0xFFFFFF : 0x808080;  // white, grey
  }
}

TMeterView ReadMeters(const TMeterRecord& r, bool changeOver) {
  TMeterView v;
  v.HardwareBypass = (r.Status & meterstatus::kHardwareBypass) != 0;
  v.ClipLevelMode = (r.Status & meterstatus::kClipLevelMode) != 0;
  v.Gated = (r.Status & meterstatus::kGate) != 0;
  v.AnalogueClip = (r.Status & meterstatus::kAnalogueClip) != 0;
  v.OnAirInput = r.OnAirInput;
  v.BassLim = Reduction(r.BassLim);
  v.MasterLim = Reduction(r.MasterLim);
  // Clip-level mode: bits 4..10 of the word, 0..127, always inside the clip table.
  v.HfLim = v.ClipLevelMode ? Clip((r.HfLim.Value() & 0x7FF) >> 4) : Reduction(r.HfLim);
  v.Agc = Agc(r.Agc);
  v.InLevels = {Level(r.AnaLeft),  Level(r.AnaRight), Level(r.DigLeft),
                Level(r.DigRight), Level(r.NetLeft),  Level(r.NetRight)};
  if (changeOver) {
    // On changeover models bytes 17..20 are read twice: as limiter reductions through table B
    // above, and here as MPX levels through table A.
    v.InLevels[6] = Level(r.BassLim);
    v.InLevels[7] = Level(r.MasterLim);
  }
  v.OutLevels = {Level(r.OutLeft), Level(r.OutRight)};
  return v;
}

bool OnAirInputFits(int input) {
  return input >= 0 && input < kInputCount;
}

std::optional<int> OnAirInputPreset(const TSetupRecord& setup, int input, int selectedIndex, int listCount) {
  if (!OnAirInputFits(input) || setup.Use_Dep_Presets == 0) return std::nullopt;
  // Bytes 38..40 name the presets of the analog, digital and network inputs; byte 41 follows them.
  const int p = RecordBytes(setup)[offsetof(TSetupRecord, Dep_Preset_Anlg) + static_cast<std::size_t>(input)];
  if (p == selectedIndex || p >= listCount || p + 1 >= kPresetCount) return std::nullopt;
  return p;
}

TMpxLevelsView ReadMpxLevels(const TMpxLevels& levels) {
  const int mpx = levels.Mpx.Value();
  const int pilot = levels.Pilot.Value();
  const int rds = levels.Rds.Value();
  TMpxLevelsView v;
  // Mpx is in 0.1 kHz, and Pilot and Rds are in 0.01 kHz. So Mpx 1005 shows "100.5K" with position
  // 100, and Pilot 900 shows "9.0K" with position 90.
  v.MpxText = QString::asprintf("%3.1fK", mpx / 10.0);
  v.PilotText = QString::asprintf("%3.1fK", pilot / 100.0);
  v.RdsText = QString::asprintf("%3.1fK", rds / 100.0);
  v.MpxPosition = mpx / 10;
  v.PilotPosition = pilot / 10;
  v.RdsPosition = rds / 10;
  v.OverDeviation = mpx > 1000;
  return v;
}

TBackupView ReadBackupStatus(const TBackupStatus& status, const TSetupRecord& setup) {
  TBackupView v;
  if ((setup.Backup_ModeFlags & kBackupEnabledBit) == 0) return v;
  // The sources of slots 0..3: main, backup, third and fourth input (bytes 84..87).
  const quint8 sources[4] = {setup.Backup_MainAudioInput, setup.Backup_BackupAudioInput,
                             setup.Backup_BackupSpare[0], setup.Backup_BackupSpare[1]};
  for (int i = 0; i < 4; ++i) {
    const TBackupStatus::Pair& pair = status.Slots[i];
    // A slot with both bytes zero is lost whatever the time-out. Otherwise, First below
    // Backup_AlmTimeOut means alarm; for example, First 3 against a time-out of 5 gives orange.
    const quint32 color = pair.First == 0 && pair.Second == 0    ? kBackupLost
                          : pair.First < setup.Backup_AlmTimeOut ? kBackupAlarm
                                                                 : kBackupPresent;
    v.LampColors[static_cast<std::size_t>(i)] = color;
    // A source number past the input labels marks none.
    if (sources[i] < kInputCount) v.InputBorders[sources[i]] = color;
  }
  return v;
}

QString ReceivedPiText(const TReceivedPi& pi) {
  // The format pads to four digits; for example, 0xA3 shows as 00A3.
  return QString::asprintf("%04X", pi.Pi.Value());
}

}  // namespace meters
