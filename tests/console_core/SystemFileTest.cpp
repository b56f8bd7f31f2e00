// The system file byte for byte against files written from the key lists, for a preset model, a
// delay model and a coder model: the keys each model carries, their order, signs and defaults,
// the version question, range checks, and what a failed load or save leaves behind.
#include <gtest/gtest.h>

#include <QDir>

#include <utility>
#include <vector>

#include "console/core/processor/SystemFile.h"
#include "tests/console/SettingsFileFixture.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

constexpr TConsoleVersion kVersion{1, 0};
constexpr int kFlagBitsByte = 2;

using TBytes = std::vector<std::pair<int, int>>;  // offset, value

// Every byte `fill`, then the bytes the file's keys name.
TSetupRecord Record(quint8 fill, const TBytes& keyBytes = {}) {
  TSetupRecord r;
  std::memset(RecordBytes(r), fill, sizeof r);
  for (const auto& [offset, value] : keyBytes) RecordBytes(r)[offset] = static_cast<quint8>(value);
  return r;
}

TSetupModel PresetModel() {
  TSetupModel m;
  m.HasPresets = true;
  m.Conform32xx = true;
  return m;
}
TSetupModel DelayModel() {
  TSetupModel m;
  m.IsChangeOver = m.IsDelay = m.Conform32xx = true;
  return m;
}
TSetupModel CoderModel() {
  return {};
}

struct TModelCase {
  const char* fixture;
  TSetupModel model;
  bool rdsEnabled;  // RdsEncoderEnabled: bit 0 of byte 2
  TBytes keyBytes;
};

std::vector<TModelCase> ModelCases() {
  return {
      {"system_preset_model.kvansys",
       PresetModel(),
       true,
       {{37, 35},   {99, 1},   {51, 0xDD}, {52, 0xFF}, {41, 4},    {42, 1},  {38, 2},    {39, 11},
        {40, 18},   {43, 75},  {44, 0xE7}, {45, 2},    {46, 1},    {47, 4},  {48, 0xF6}, {49, 25},
        {50, 0x88}, {53, 2},   {54, 0xDD}, {98, 0xC4}, {55, 0},    {56, 1},  {58, 95},   {57, 0xF1},
        {100, 1},   {101, 45}, {59, 10},   {60, 20},   {61, 30},   {62, 40}, {63, 10},   {64, 20},
        {65, 30},   {66, 1},   {77, 16},   {78, 0x08}, {79, 0xCF}, {80, 1},  {81, 200},  {82, 15},
        {83, 0xC4}, {84, 1},   {85, 2},    {86, 0},    {87, 3},    {88, 4},  {89, 5},    {90, 6},
        {91, 171},  {92, 205}, {93, 7},    {94, 1},    {95, 2},    {96, 10}, {97, 250}}},
      // Bytes 99..100 hold the audio delay 1200 (0x04B0); byte 101 is no MPX limiter here.
      {"system_delay_model.kvansys",
       DelayModel(),
       false,
       {{37, 40},   {42, 1},     {41, 85}, {43, 90}, {44, 100},  {45, 0},  {46, 2},  {47, 3},  {48, 120},
        {49, 0xFB}, {50, 60},    {53, 1},  {54, 0},  {98, 0x88}, {55, 2},  {56, 0},  {58, 70}, {57, 60},
        {59, 172},  {60, 16},    {61, 5},  {62, 9},  {63, 172},  {64, 16}, {65, 0},  {66, 1},  {77, 12},
        {78, 1},    {79, 0},     {80, 13}, {81, 0},  {82, 255},  {83, 0},  {84, 3},  {85, 0},  {86, 2},
        {99, 0xB0}, {100, 0x04}, {87, 1},  {88, 0},  {89, 0},    {90, 0},  {91, 52}, {92, 18}, {93, 0},
        {94, 0},    {95, 0},     {96, 30}, {97, 0}}},
      {"system_coder_model.kvansys",
       CoderModel(),
       true,
       {{37, 60},   {42, 0},    {41, 120}, {43, 40},   {44, 0x9C}, {45, 3},  {46, 0},   {47, 0},
        {48, 0x80}, {49, 127},  {50, 0},   {53, 0},    {54, 120},  {98, 0},  {55, 1},   {56, 2},
        {58, 100},  {57, 0xC4}, {59, 192}, {60, 168},  {61, 1},    {62, 50}, {63, 192}, {64, 168},
        {65, 1},    {66, 254},  {77, 24},  {78, 0xFF}, {79, 0xFF}, {80, 0},  {81, 120}, {82, 30},
        {83, 0x80}, {84, 0},    {85, 1},   {86, 2},    {87, 9},    {88, 8},  {89, 7},   {90, 6},
        {91, 5},    {92, 4},    {93, 255}, {94, 255},  {95, 3},    {96, 0},  {97, 44}}},
  };
}

TSetupRecord WithRdsFlag(TSetupRecord r, bool on) {
  RecordBytes(r)[kFlagBitsByte] = static_cast<quint8>(on ? r.FlagBits | 1 : r.FlagBits & ~1);
  return r;
}

bool NeverAsked(const QString&) {
  ADD_FAILURE() << "asked about the version";
  return false;
}

using SystemFileTest = SettingsFileFixture;

TEST_F(SystemFileTest, SavesEachModelsKeysByteForByte) {
  for (const TModelCase& c : ModelCases()) {
    SCOPED_TRACE(c.fixture);
    const TSetupRecord record = WithRdsFlag(Record(0xEE, c.keyBytes), c.rdsEnabled);
    const QString path = Path(c.fixture);
    ASSERT_TRUE(SaveSystemFile(path, record, c.model, kVersion).Ok());
    EXPECT_EQ(ReadFile(path), ReadFile(FixturePath(c.fixture)));
  }
}

TEST_F(SystemFileTest, LoadsEachModelsKeysAndKeepsTheOtherBytes) {
  for (const TModelCase& c : ModelCases()) {
    SCOPED_TRACE(c.fixture);
    // Round trip: loading the file into the record it was saved from changes nothing.
    const TSetupRecord saved = WithRdsFlag(Record(0xEE, c.keyBytes), c.rdsEnabled);
    TSetupRecord same = saved;
    ASSERT_TRUE(LoadSystemFile(FixturePath(c.fixture), same, c.model, kVersion, NeverAsked).Ok());
    EXPECT_EQ(ToBytes(same).toHex(' '), ToBytes(saved).toHex(' '));

    // Over another record: the keys' bytes come from the file; bit 0 of byte 2 alone; every
    // other byte as it was (on the delay model byte 101 too, although the file names it).
    TSetupRecord other = Record(0x22);
    ASSERT_TRUE(LoadSystemFile(FixturePath(c.fixture), other, c.model, kVersion, NeverAsked).Ok());
    EXPECT_EQ(ToBytes(other).toHex(' '),
              ToBytes(WithRdsFlag(Record(0x22, c.keyBytes), c.rdsEnabled)).toHex(' '));
  }
}

// Bytes 100 and 101 are the MPX power limiter only on models that are not changeover models
// and follow the firmware 3.2 rules; elsewhere the keys are written but a load leaves the bytes.
TEST_F(SystemFileTest, AppliesTheMpxLimiterKeysOnlyWhereTheBytesMeanThat) {
  const QString path =
      WriteText("limiter.kvansys",
                "[SetupInfo]\r\nSYS_MAJ=1\r\nSYS_MIN=0\r\n[CoderSetup]\r\n"
                "Pilot_Amplitude=60\r\nMPXPowerLimiterActive=7\r\nMPXPowerLimiterLevel=-10\r\n");
  TSetupModel changeover;
  changeover.IsChangeOver = changeover.Conform32xx = true;
  TSetupModel older;  // no firmware 3.2 rules: the keys are not in its files
  TSetupModel coder32;
  coder32.Conform32xx = true;
  const struct {
    const char* name;
    TSetupModel model;
    int byte100, byte101;
  } cases[] = {
      {"changeover", changeover, 0x22, 0x22},
      {"delay", DelayModel(), 0x00, 0x22},  // byte 100: the high byte of the default delay 0
      {"older coder", older, 0x22, 0x22},
      {"coder 3.2", coder32, 0x01, 0xF6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSetupRecord r = Record(0x22);
    ASSERT_TRUE(LoadSystemFile(path, r, c.model, kVersion, NeverAsked).Ok());
    EXPECT_EQ(r.MPXPowerLimiterActive, c.byte100);
    EXPECT_EQ(r.MPXPowerLimiterLevel, c.byte101);
  }
}

TEST_F(SystemFileTest, FlagsAreWrittenAsOneOrZeroFromTheirBits) {
  TSetupRecord r = Record(0);
  r.FlagBits = 0xFE;               // RDS bit clear
  r.InputHPF = 0x40;               // any non-zero byte
  r.MPXPowerLimiterActive = 0xFE;  // bit 0 alone counts
  const QString path = Path("flags.kvansys");
  ASSERT_TRUE(SaveSystemFile(path, r, PresetModel(), kVersion).Ok());
  const QByteArray text = ReadFile(path);
  EXPECT_TRUE(text.contains("\r\nRdsEncoderEnabled=0\r\n"));
  EXPECT_TRUE(text.contains("\r\nInputHPF=1\r\n"));
  EXPECT_TRUE(text.contains("\r\nMPXPowerLimiterActive=0\r\n"));

  // Read back as true for any non-zero integer.
  const QString other = WriteText("flags2.kvansys",
                                  "[SetupInfo]\r\nSYS_MAJ=1\r\nSYS_MIN=0\r\n[ProcSetup]\r\n"
                                  "RdsEncoderEnabled=-3\r\nInputHPF=0\r\nMPXPowerLimiterActive=$10\r\n");
  TSetupRecord loaded = Record(0x22);
  ASSERT_TRUE(LoadSystemFile(other, loaded, PresetModel(), kVersion, NeverAsked).Ok());
  EXPECT_EQ(loaded.FlagBits, 0x23);
  EXPECT_EQ(loaded.InputHPF, 0);
  EXPECT_EQ(loaded.MPXPowerLimiterActive, 1);
}

// A file without the record's keys, or with values that are not integers, gives every key its
// default; bytes no key names keep their values.
TEST_F(SystemFileTest, MissingKeysTakeTheirDefaults) {
  const QString path = WriteText("empty.kvansys",
                                 "[SetupInfo]\r\nSYS_MAJ=1\r\nSYS_MIN=0\r\n[ProcSetup]\r\n"
                                 "Pilot_Amplitude=high\r\nSplitMode.BlankTime=\r\n");
  TSetupRecord r = Record(0x22);
  ASSERT_TRUE(LoadSystemFile(path, r, PresetModel(), kVersion, NeverAsked).Ok());
  const TBytes defaults = {
      {2, 0x22}, {37, 20},   {99, 1},  {51, 0},   {52, 0},    {41, 1},    {42, 0},  {38, 1},
      {39, 1},   {40, 1},    {43, 60}, {44, 0},   {45, 0},    {46, 0},    {47, 3},  {48, 0},
      {49, 0},   {50, 0},    {53, 1},  {54, 0},   {98, 0xFA}, {55, 1},    {56, 0},  {58, 89},
      {57, 0},   {100, 0},   {101, 0}, {59, 192}, {60, 168},  {61, 1},    {62, 50}, {63, 0},
      {64, 0},   {65, 0},    {66, 0},  {77, 24},  {78, 0x08}, {79, 0xCF}, {80, 0},  {81, 120},
      {82, 30},  {83, 0xC4}, {84, 0},  {85, 1},   {86, 1},    {87, 0},    {88, 0},  {89, 0},
      {90, 0},   {91, 0},    {92, 0},  {93, 0},   {94, 0},    {95, 0},    {96, 10}, {97, 44},
  };
  EXPECT_EQ(ToBytes(r).toHex(' '), ToBytes(Record(0x22, defaults)).toHex(' '));
  EXPECT_EQ(kMaxSplitTimeDefault, 44);
}

TEST_F(SystemFileTest, AFileOfAnotherVersionLoadsOnlyAfterYes) {
  const QByteArray keys = "[CoderSetup]\r\nPilot_Amplitude=99\r\n";
  const struct {
    const char* name;
    QByteArray text;
  } files[] = {
      {"newer", "[SetupInfo]\r\nSYS_MAJ=2\r\nSYS_MIN=0\r\n" + keys},
      {"minor", "[SetupInfo]\r\nSYS_MAJ=1\r\nSYS_MIN=3\r\n" + keys},
      {"no version", keys},
  };
  const QString question =
      "The file being loading was made\r\nfor a different firmware release (1.0.x.x)\r\nContinue loading?";
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const QString path = WriteText("other.kvansys", f.text);
    for (const bool yes : {false, true}) {
      TSetupRecord r = Record(0x22);
      QStringList asked;
      const TFileResult result = LoadSystemFile(path, r, CoderModel(), kVersion, [&](const QString& q) {
        asked << q;
        return yes;
      });
      EXPECT_EQ(asked, QStringList{question});
      EXPECT_EQ(result.Outcome, yes ? TFileOutcome::Done : TFileOutcome::Cancelled);
      EXPECT_EQ(r.Pilot_Amplitude, yes ? 99 : 0x22);
    }
  }
}

// A file that holds none of the model's keys (one saved from another kind of device) would set
// every value to its default, the device's network address among them: it loads only after Yes.
TEST_F(SystemFileTest, AFileWithoutSettingsForTheModelLoadsOnlyAfterYes) {
  const QString versionQuestion =
      "The file being loading was made\r\nfor a different firmware release (1.0.x.x)\r\nContinue loading?";
  const QString question =
      "The file being loaded holds no settings for this kind of device.\r\nLoading it sets every value to "
      "its default.\r\nContinue loading?";
  const QByteArray thisVersion = "[SetupInfo]\r\nSYS_MAJ=1\r\nSYS_MIN=0\r\n";
  const struct {
    const char* name;
    QByteArray text;
    QStringList questions;  // asked when every answer is Yes
  } files[] = {
      {"a preset model's file", thisVersion + "[ProcSetup]\r\nNetworkParams_IpAddress_0=172\r\n", {question}},
      {"a section without its keys", thisVersion + "[CoderSetup]\r\nNotes=studio 2\r\n", {question}},
      {"no version either", "[ProcSetup]\r\nPilot_Amplitude=99\r\n", {versionQuestion, question}},
  };
  // A coder at 10.0.0.7/16, port 54000.
  const TSetupRecord before =
      Record(0x22, {{59, 10}, {60, 0}, {61, 0}, {62, 7}, {77, 16}, {78, 0xF0}, {79, 0xD2}});
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const QString path = WriteText("other-model.kvansys", f.text);
    for (const bool yes : {false, true}) {
      TSetupRecord r = before;
      QStringList asked;
      const TFileResult result = LoadSystemFile(path, r, CoderModel(), kVersion, [&](const QString& q) {
        asked << q;
        return yes;
      });
      EXPECT_EQ(asked, yes ? f.questions : f.questions.mid(0, 1));
      EXPECT_EQ(result.Outcome, yes ? TFileOutcome::Done : TFileOutcome::Cancelled);
      const QByteArray network = ToBytes(r).mid(59, 4) + ToBytes(r).mid(77, 3);
      EXPECT_EQ(network.toHex(' '), yes ? "c0 a8 01 32 18 08 cf" : "0a 00 00 07 10 f0 d2");
    }
  }
}

// A value outside what its field holds fails the whole load, names the key, and changes nothing.
TEST_F(SystemFileTest, ValuesOutsideTheirFieldFailTheLoadAndChangeNothing) {
  const struct {
    const char* line;
    TSetupModel model;
    bool loads;
  } cases[] = {
      {"Pilot_Amplitude=255", CoderModel(), true},
      {"Pilot_Amplitude=256", CoderModel(), false},
      {"Pilot_Amplitude=-1", CoderModel(), false},
      {"Pilot_Phase=-128", CoderModel(), true},
      {"Pilot_Phase=-129", CoderModel(), false},
      {"Pilot_Phase=200", CoderModel(), false},
      {"NetworkParams_dataport=65535", CoderModel(), true},
      {"NetworkParams_dataport=65536", CoderModel(), false},
      {"NetworkParams_IpAddress_2=300", CoderModel(), false},
      {"Bypass_InputLevel=-32768", PresetModel(), true},
      {"Bypass_InputLevel=40000", PresetModel(), false},
      {"Audio_Delay=70000", DelayModel(), false},
      {"SplitMode.MaxSplitTime=300", CoderModel(), false},
      {"Backup_BackupSpare3=2147483647", CoderModel(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const QString section = SetupSectionName(c.model);
    const QString path =
        WriteText("range.kvansys", "[SetupInfo]\r\nSYS_MAJ=1\r\nSYS_MIN=0\r\n[" + section.toLatin1() +
                                       "]\r\nCurrentAudioInput=2\r\n" + QByteArray(c.line) + "\r\n");
    TSetupRecord r = Record(0x22);
    const TFileResult result = LoadSystemFile(path, r, c.model, kVersion, NeverAsked);
    EXPECT_EQ(result.Ok(), c.loads);
    if (c.loads) {
      EXPECT_EQ(r.CurrentAudioInput, 2);
    } else {
      EXPECT_EQ(result.Outcome, TFileOutcome::Failed);
      EXPECT_TRUE(result.Error.contains(QByteArray(c.line).left(QByteArray(c.line).indexOf('='))))
          << result.Error.toStdString();
      EXPECT_EQ(ToBytes(r), ToBytes(Record(0x22)));
    }
  }
}

TEST_F(SystemFileTest, AFileThatCannotBeLoadedSaysWhyAndChangesNothing) {
  QByteArray huge = "[SetupInfo]\r\nSYS_MAJ=1\r\nSYS_MIN=0\r\n[CoderSetup]\r\n";
  huge += "Comment=" + QByteArray(int(kMaxSettingsFileSize), 'x') + "\r\n";
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.kvansys"));
  const struct {
    const char* name;
    QString path;
  } cases[] = {
      {"missing", Path("missing.kvansys")},
      {"folder", Path("folder.kvansys")},
      {"too large", WriteText("huge.kvansys", huge)},
      {"device", QStringLiteral("/dev/zero")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSetupRecord r = Record(0x22);
    const TFileResult result = LoadSystemFile(c.path, r, CoderModel(), kVersion, NeverAsked);
    EXPECT_EQ(result.Outcome, TFileOutcome::Failed);
    EXPECT_FALSE(result.Error.isEmpty());
    EXPECT_EQ(ToBytes(r), ToBytes(Record(0x22)));
  }
}

// A save keeps the sections and keys of the chosen file that the format does not use; a save that
// fails says so and leaves the file on disk as it was.
TEST_F(SystemFileTest, SaveKeepsOtherLinesAndAFailedSaveKeepsTheOldFile) {
  const QString path = WriteText("notes.kvansys", "[Notes]\r\nby=studio 2\r\n[CoderSetup]\r\nExtra=1\r\n");
  ASSERT_TRUE(SaveSystemFile(path, Record(0), CoderModel(), kVersion).Ok());
  const QByteArray text = ReadFile(path);
  EXPECT_TRUE(text.startsWith("[Notes]\r\nby=studio 2\r\n[CoderSetup]\r\nExtra=1\r\nRdsSubCarrLevel=0\r\n"));
  EXPECT_TRUE(text.endsWith("SplitMode.MaxSplitTime=0\r\n[SetupInfo]\r\nSYS_MAJ=1\r\nSYS_MIN=0\r\n"));

  // The temporary file beside a file whose name is near the longest allowed cannot be made.
  const QString longName = dir_.filePath(QString(250, u'a'));
  ASSERT_TRUE(WriteFile(longName, "old content"));
  const TFileResult failed = SaveSystemFile(longName, Record(0), CoderModel(), kVersion);
  EXPECT_EQ(failed.Outcome, TFileOutcome::Failed);
  EXPECT_TRUE(failed.Error.contains("not changed")) << failed.Error.toStdString();
  EXPECT_EQ(ReadFile(longName), "old content");

  // A file far larger than any settings file is not taken in and replaced.
  const QByteArray huge(int(kMaxSettingsFileSize) + 1, 'x');
  const QString hugePath = WriteText("huge.kvansys", huge);
  EXPECT_EQ(SaveSystemFile(hugePath, Record(0), CoderModel(), kVersion).Outcome, TFileOutcome::Failed);
  EXPECT_EQ(ReadFile(hugePath), huge);

  // Something other than a file under the chosen name is not replaced.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.kvansys"));
  EXPECT_EQ(SaveSystemFile(Path("folder.kvansys"), Record(0), CoderModel(), kVersion).Outcome,
            TFileOutcome::Failed);
  EXPECT_TRUE(QFileInfo(Path("folder.kvansys")).isDir());
}

}  // namespace
