// What the meter answers show, without a window: the four tables, a meter record's bars and
// lamps, the MPX levels, the backup lamps, the received PI, the status colours and the preset a
// new on-air input brings up. Records are built from their bytes as the device sends them.
#include <gtest/gtest.h>

#include "console/core/meters/MeterDisplay.h"
#include "console/core/meters/MeterTables.h"
#include "tests/console/MeterAnswers.h"

namespace {

using meters::TMeterView;

TMeterRecord Record(const MeterBytes& m) {
  TMeterRecord r{};
  EXPECT_TRUE(FromBytes(m.Bytes(), r));
  return r;
}

TEST(MeterTables, TellingRowsOfEachTable) {
  struct Row {
    const char* table;
    std::optional<int> (*lookup)(int);
    int index;
    std::optional<int> position;
  };
  const Row rows[] = {
      {"A", meters::LevelA, 0, 0},      {"A", meters::LevelA, 6, 0},      {"A", meters::LevelA, 7, 2},
      {"A", meters::LevelA, 8, 4},      {"A", meters::LevelA, 512, 75},   {"A", meters::LevelA, 1024, 87},
      {"A", meters::LevelA, 2047, 99},  {"A", meters::LevelA, 2048, 100}, {"A", meters::LevelA, 2049, {}},
      {"A", meters::LevelA, -1, {}},    {"B", meters::LevelB, 117, 0},    {"B", meters::LevelB, 118, 1},
      {"B", meters::LevelB, 512, 51},   {"B", meters::LevelB, 1024, 75},  {"B", meters::LevelB, 2046, 99},
      {"B", meters::LevelB, 2047, 100}, {"B", meters::LevelB, 2048, {}},  {"AGC", meters::Agc, 15, 0},
      {"AGC", meters::Agc, 16, 2},      {"AGC", meters::Agc, 17, 5},      {"AGC", meters::Agc, 50, 62},
      {"AGC", meters::Agc, 100, 100},   {"AGC", meters::Agc, 101, {}},    {"clip", meters::Clip, 0, 0},
      {"clip", meters::Clip, 3, 2},     {"clip", meters::Clip, 35, 33},   {"clip", meters::Clip, 127, 100},
      {"clip", meters::Clip, 128, 100}, {"clip", meters::Clip, 129, {}},  {"clip", meters::Clip, -1, {}},
  };
  for (const Row& r : rows) EXPECT_EQ(r.lookup(r.index), r.position) << r.table << "[" << r.index << "]";
  // Every table rises from 0 to 100 without a step back.
  for (const auto* t :
       {meters::LevelTableA().data(), meters::LevelTableB().data(), meters::AgcTable().data()})
    EXPECT_EQ(t[0], 0);
  EXPECT_TRUE(std::is_sorted(meters::LevelTableA().begin(), meters::LevelTableA().end()));
  EXPECT_TRUE(std::is_sorted(meters::LevelTableB().begin(), meters::LevelTableB().end()));
  EXPECT_TRUE(std::is_sorted(meters::ClipTable.begin(), meters::ClipTable.end()));
}

TEST(MeterAnswer, WordsBecomeBarPositionsThroughTheirTables) {
  MeterBytes m = TellingMeters();
  m.input = 2;
  const TMeterView v = meters::ReadMeters(Record(m), false);
  EXPECT_EQ(v.OnAirInput, 2);
  EXPECT_TRUE(v.HardwareBypass && v.Gated && v.AnalogueClip);
  EXPECT_FALSE(v.ClipLevelMode);
  // Input bars: analog L/R, digital L/R, network L/R; no MPX pair on a processor.
  const std::array<std::optional<int>, 8> in{100, 99, 0, 2, 75, 87, std::nullopt, std::nullopt};
  EXPECT_EQ(v.InLevels, in);
  EXPECT_EQ(v.OutLevels, (std::array<std::optional<int>, 2>{4, 0}));
  // The limiters show the reduction: 100 - B.
  EXPECT_EQ(v.BassLim, 49);
  EXPECT_EQ(v.MasterLim, 0);
  EXPECT_EQ(v.HfLim, 100);
  EXPECT_EQ(v.Agc, 62);
}

TEST(MeterAnswer, ChangeoverAndClipLevelMode) {
  MeterBytes m;
  m.bass = 1024, m.master = 512;
  // Clip-level mode: bits 4..10 of the HF word, 0x7FF0 -> 0x7F0 >> 4 = 127; bits above 10 ignored.
  m.hf = 0xFFF0;
  m.status = 0x80;
  const TMeterView v = meters::ReadMeters(Record(m), true);
  EXPECT_TRUE(v.ClipLevelMode);
  EXPECT_EQ(v.HfLim, 100);
  // The limiter words also carry the MPX pair on a changeover model.
  EXPECT_EQ(v.InLevels[6], 87);
  EXPECT_EQ(v.InLevels[7], 75);
  EXPECT_EQ(v.BassLim, 25);
  EXPECT_EQ(v.MasterLim, 49);
  m.hf = 0x0230;  // 0x23 = 35
  EXPECT_EQ(meters::ReadMeters(Record(m), true).HfLim, 33);
}

TEST(MeterAnswer, WordsOutsideTheirTablesLeaveTheirBarsAlone) {
  MeterBytes m;
  m.net[0] = -1;      // 0xFFFF: negative
  m.net[1] = 2049;    // past A
  m.bass = 2048;      // past B
  m.master = -32768;  // 0x8000
  m.hf = 0x7FFF;      // past B in limiter mode
  m.agc = 101;        // past the AGC table
  m.ana[0] = 100;
  const TMeterView v = meters::ReadMeters(Record(m), true);
  EXPECT_EQ(v.InLevels[4], std::nullopt);
  EXPECT_EQ(v.InLevels[5], std::nullopt);
  EXPECT_EQ(v.BassLim, std::nullopt);
  EXPECT_EQ(v.InLevels[6], 100);  // 2048 still fits A as the MPX left level
  EXPECT_EQ(v.MasterLim, std::nullopt);
  EXPECT_EQ(v.InLevels[7], std::nullopt);
  EXPECT_EQ(v.HfLim, std::nullopt);
  EXPECT_EQ(v.Agc, std::nullopt);
  // The fields that fit still show.
  EXPECT_EQ(v.InLevels[0], meters::LevelA(100));
}

TEST(MeterAnswer, StatusLabelColours) {
  struct Case {
    qint32 kind;
    bool on;
    quint32 color;
  };
  const Case cases[] = {{meters::kGreenKind, true, 0x00FF00},
                        {meters::kGreenKind, false, 0x008000},
                        {meters::kRedKind, true, 0x0000FF},
                        {meters::kRedKind, false, 0x000080},
                        {0, true, 0xFFFFFF},
                        {0x123456, false, 0x808080}};
  for (const Case& c : cases) EXPECT_EQ(meters::IndicatorColor(c.kind, c.on), c.color) << c.kind << c.on;
}

TEST(OnAirInput, PresetOfTheNewInput) {
  TSetupRecord setup{};
  setup.Dep_Preset_Anlg = 3;
  setup.Dep_Preset_Dig = 12;
  setup.Dep_Preset_Net = 18;
  setup.CommonPreset = 5;  // byte 41, the fourth input's
  setup.Use_Dep_Presets = 1;
  struct Case {
    const char* name;
    int input;
    int selected;
    int listCount;
    std::optional<int> preset;
  };
  const Case cases[] = {
      {"analog", 0, 0, 18, 3},
      {"digital", 1, 0, 18, 12},
      {"network, list with the modified copy", 2, 0, 19, 18},
      {"network, past a list of 18", 2, 0, 18, {}},
      {"MPX input: byte 41", 3, 0, 18, 5},
      {"already selected", 1, 12, 18, {}},
      {"input past the labels", 4, 0, 18, {}},
      {"negative input", -1, 0, 18, {}},
      {"empty list", 0, -1, 0, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(meters::OnAirInputPreset(setup, c.input, c.selected, c.listCount), c.preset) << c.name;
  setup.Use_Dep_Presets = 0;
  EXPECT_EQ(meters::OnAirInputPreset(setup, 0, 0, 18), std::nullopt);
  EXPECT_TRUE(meters::OnAirInputFits(3));
  EXPECT_FALSE(meters::OnAirInputFits(4));
}

TEST(MpxLevels, TextsPositionsAndTheDeviationLimit) {
  struct Case {
    QByteArray bytes;  // as the device sends them
    QString mpx, pilot, rds;
    int mpxPos, pilotPos, rdsPos;
    bool over;
  };
  const Case cases[] = {
      // RDS 350 (3.50 kHz), pilot 680 (6.80 kHz), MPX 1000 (100.0 kHz): not yet red.
      {QByteArray::fromHex("005E01A802E80300"), "100.0K", "6.8K", "3.5K", 100, 68, 35, false},
      {QByteArray::fromHex("0000000000E90300"), "100.1K", "0.0K", "0.0K", 100, 0, 0, true},
      {QByteArray::fromHex("00FFFFFFFFFFFFFF"), "6553.5K", "655.4K", "655.4K", 6553, 6553, 6553, true},
  };
  for (const Case& c : cases) {
    TMpxLevels levels{};
    ASSERT_TRUE(FromBytes(c.bytes, levels));
    const meters::TMpxLevelsView v = meters::ReadMpxLevels(levels);
    EXPECT_EQ(v.MpxText, c.mpx);
    EXPECT_EQ(v.PilotText, c.pilot);
    EXPECT_EQ(v.RdsText, c.rds);
    EXPECT_EQ(v.MpxPosition, c.mpxPos);
    EXPECT_EQ(v.PilotPosition, c.pilotPos);
    EXPECT_EQ(v.RdsPosition, c.rdsPos);
    EXPECT_EQ(v.OverDeviation, c.over);
  }
}

TEST(BackupStatus, LampsAndTheInputLabelsTheyMark) {
  TSetupRecord setup{};
  setup.Backup_AlmTimeOut = 10;
  setup.Backup_MainAudioInput = 1;
  setup.Backup_BackupAudioInput = 3;
  setup.Backup_BackupSpare[0] = 7;  // past the labels: marks none
  setup.Backup_BackupSpare[1] = 1;  // the digital input again: the later slot wins
  TBackupStatus status{};
  // Slot 0 lost (0, 0), slot 1 in alarm (first byte 9 < 10), slot 2 present (10), slot 3 (0, 1)
  // in alarm: only both bytes zero count as lost.
  ASSERT_TRUE(FromBytes(QByteArray::fromHex("0000090A0A000001"), status));
  const quint32 frame = meters::kWindowFrameColor;

  const meters::TBackupView off = meters::ReadBackupStatus(status, setup);
  EXPECT_EQ(off.LampColors, (std::array<quint32, 4>{frame, frame, frame, frame}));
  EXPECT_EQ(off.InputBorders, (std::array<quint32, 4>{frame, frame, frame, frame}));

  setup.Backup_ModeFlags = 0x0D;  // enabled, with the changeover bits beside it
  const meters::TBackupView on = meters::ReadBackupStatus(status, setup);
  EXPECT_EQ(on.LampColors, (std::array<quint32, 4>{0x0000FF, 0x0080FF, 0x00FF00, 0x0080FF}));
  EXPECT_EQ(on.InputBorders, (std::array<quint32, 4>{frame, 0x0080FF, frame, 0x0080FF}));
}

TEST(ReceivedPi, FourUpperCaseHexDigits) {
  TReceivedPi pi{};
  ASSERT_TRUE(FromBytes(QByteArray::fromHex("AB0000000000000000FFFF"), pi));
  EXPECT_EQ(meters::ReceivedPiText(pi), "00AB");
  ASSERT_TRUE(FromBytes(QByteArray::fromHex("01C0000000000000000000"), pi));
  EXPECT_EQ(meters::ReceivedPiText(pi), "C001");
}

}  // namespace
