#pragma once
// What the meter answers show, worked out without a window: the bar positions of a meter record
// through the meter tables, the limiter/clip-level mode and the status lamps, the MPX level texts
// and bars, the backup lamps and the input labels they mark, the received PI, the colours of the
// status labels and the preset a change of the on-air input brings up.
//
// Every value that indexes a table, a label or a list is checked: one that does not fit gives no
// value (std::nullopt), and the display it would have changed stays as it is.
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

#include "console/core/meters/MeterRecords.h"
#include "console/core/processor/ProcessorRecords.h"

namespace meters {

// Kinds of status label (their colour family) and the colours of TProcessorPage::SetIndicatorColor,
// as Windows colour values 0x00BBGGRR.
inline constexpr qint32 kGreenKind = 0x8000;
inline constexpr qint32 kRedKind = 255;
quint32 IndicatorColor(qint32 kind, bool on);

// Inputs as the meter record and the setup record number them.
inline constexpr int kInputCount = 4;  // analog, digital, network, MPX

// The bars of one meter answer, each a position 0..100 or nothing when its word lies outside its
// table. InLevels follow the input bars: analog L/R, digital L/R, network L/R, MPX L/R (the MPX
// pair only on changeover models, where bytes 17..20 carry it).
struct TMeterView {
  bool HardwareBypass = false;
  bool ClipLevelMode = false;
  bool Gated = false;
  bool AnalogueClip = false;
  quint8 OnAirInput = 0;
  std::optional<int> BassLim;
  std::optional<int> MasterLim;
  std::optional<int> HfLim;
  std::optional<int> Agc;
  std::array<std::optional<int>, 8> InLevels{};
  std::array<std::optional<int>, 2> OutLevels{};
};
TMeterView ReadMeters(const TMeterRecord& record, bool changeOver);

// An on-air input the labels can show: 0..3.
bool OnAirInputFits(int input);
// The preset list position that a new on-air input brings on air, from the setup record's preset
// per input (byte 38 + input, byte 41 for the MPX input), when per-input presets are on and that
// position is not the selected one. Nothing for an input outside 0..3 or a position past the
// list's `listCount` entries.
std::optional<int> OnAirInputPreset(const TSetupRecord& setup, int input, int selectedIndex, int listCount);

// One MPX levels answer: the value texts ("%3.1fK"), the bar positions (the words div 10) and
// whether the deviation is above 100.0 kHz.
struct TMpxLevelsView {
  QString MpxText;
  QString PilotText;
  QString RdsText;
  int MpxPosition = 0;
  int PilotPosition = 0;
  int RdsPosition = 0;
  bool OverDeviation = false;
};
TMpxLevelsView ReadMpxLevels(const TMpxLevels& levels);
// The MPX bar's colours: red above 100.0 kHz, else its colour in the window design.
inline constexpr quint32 kMpxBarColor = 0xF2BC00;
inline constexpr quint32 kMpxOverDeviationColor = 0x0000FF;

// One backup status answer: the colour of each backup slot's lamp and of the border of each
// input label. While backup is off every lamp takes the window-frame colour; so does the border
// of every input label that no slot names.
inline constexpr quint32 kWindowFrameColor = 0x000000;
inline constexpr quint32 kBackupLost = 0x0000FF;     // both bytes of the slot zero: red
inline constexpr quint32 kBackupAlarm = 0x0080FF;    // below the alarm time-out: orange
inline constexpr quint32 kBackupPresent = 0x00FF00;  // lime
struct TBackupView {
  std::array<quint32, 4> LampColors{kWindowFrameColor, kWindowFrameColor, kWindowFrameColor,
                                    kWindowFrameColor};
  std::array<quint32, kInputCount> InputBorders{kWindowFrameColor, kWindowFrameColor, kWindowFrameColor,
                                                kWindowFrameColor};
};
TBackupView ReadBackupStatus(const TBackupStatus& status, const TSetupRecord& setup);

// The received PI as four upper-case hex digits.
QString ReceivedPiText(const TReceivedPi& pi);

}  // namespace meters
