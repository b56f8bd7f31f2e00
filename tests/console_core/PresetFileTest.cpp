// The preset file and the preset pack byte for byte against files written from the key list, the
// name rules, the version rule, defaults and range checks of a load, and the file name that the
// save dialog proposes.
#include <gtest/gtest.h>

#include "console/core/processor/PresetFile.h"
#include "tests/console/SettingsFileFixture.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

TPresetSlot SlotOf(const QByteArray& hex) {
  TPresetSlot slot;
  EXPECT_TRUE(FromBytes(QByteArray::fromHex(hex), slot));
  return slot;
}

// rock.kvan3 as slot bytes: versions, PresetIndex 0, the name, then the numbers at their offsets;
// bytes 21..23, 25 and 50 zero.
const QByteArray kRockHex =
    "02 00 00 524F434B202020202020202020202020 01 41 000000 01 00 07 D3FF ABFF 9600 3C00 23 6E00"
    " E7 28 5A 8C 02 F4FF B400 92FF 05 00";

// Preset n of user.kvan3pack: named "USER n", AGC speed n, gate -40 - n, band link 10 n, the rest
// the defaults of the key list.
QByteArray PackSlotBytes(int n) {
  QByteArray b(51, '\0');
  b[0] = 2;
  const QByteArray name = QByteArray("USER ") + char('0' + n);
  b.replace(3, 16, name.leftJustified(16, ' '));
  const auto le16 = [&](int at, int v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
  };
  b[24] = 1;
  b[26] = char(n);
  le16(27, -40 - n);
  le16(29, 120);
  le16(31, 100);
  le16(33, 100);
  b[35] = char(10 * n);
  le16(36, 20);
  b[40] = 65;
  b[41] = char(140);
  le16(43, -30);
  le16(45, 100);
  le16(47, -30);
  b[49] = 3;
  return b;
}

using PresetFileTest = SettingsFileFixture;

TEST_F(PresetFileTest, PresetRoundTripByteForByte) {
  // What a file does not store: any value, and the versions are written as 2 and 0 regardless.
  TPresetSlot slot = SlotOf(kRockHex);
  slot.DSP_VERSION = 9;
  slot.PresetIndex = 0x85;
  slot.Reserved21[0] = 0x11;
  slot.Reserved25 = 0x19;
  slot.Reserved50 = 0x77;
  const QString path = Path("rock.kvan3");
  ASSERT_TRUE(SavePresetFile(path, slot).Ok());
  EXPECT_EQ(ReadFile(path), ReadFile(FixturePath("rock.kvan3")));

  TPresetSlot loaded = SlotOf(QByteArray(102, 'F'));
  ASSERT_TRUE(LoadPresetFile(FixturePath("rock.kvan3"), loaded).Ok());
  EXPECT_EQ(ToBytes(loaded).toHex(' '), QByteArray::fromHex(kRockHex).toHex(' '));
  EXPECT_EQ(PresetName(loaded), "ROCK            ");
}

TEST_F(PresetFileTest, PackRoundTripByteForByteAndOnlySlots11To19) {
  TPresets presets{};
  for (int n = 0; n < kPackPresetCount; ++n) ASSERT_TRUE(FromBytes(PackSlotBytes(n), presets[11 + n]));
  presets[19].PresetIndex = 0x93;  // not stored
  const QString path = Path("user.kvan3pack");
  ASSERT_TRUE(SavePresetPack(path, presets).Ok());
  EXPECT_EQ(ReadFile(path), ReadFile(FixturePath("user.kvan3pack")));

  TPresets loaded{};
  for (TPresetSlot& s : loaded) s.Band_link = 0xAB;
  ASSERT_TRUE(LoadPresetPack(FixturePath("user.kvan3pack"), loaded).Ok());
  for (int slot = 0; slot < kPresetCount; ++slot) {
    SCOPED_TRACE(slot);
    if (slot < 11)
      EXPECT_EQ(loaded[slot].Band_link, 0xAB);
    else
      EXPECT_EQ(ToBytes(loaded[slot]).toHex(' '), PackSlotBytes(slot - 11).toHex(' '));
  }
  EXPECT_FALSE(ModifiedCopyListed(loaded));  // slot 19 from a pack has PresetIndex 0
}

// One bad preset in a pack loads none of the nine.
TEST_F(PresetFileTest, APackWithOneBadPresetChangesNoSlot) {
  QByteArray text = ReadFile(FixturePath("user.kvan3pack"));
  text.replace("[ProcInfo_5]\r\nDSP_VERSION=2", "[ProcInfo_5]\r\nDSP_VERSION=3");
  const QString path = WriteText("bad.kvan3pack", text);
  TPresets presets{};
  const TFileResult result = LoadPresetPack(path, presets);
  EXPECT_EQ(result.Outcome, TFileOutcome::Failed);
  EXPECT_TRUE(result.Error.contains("ProcInfo_5")) << result.Error.toStdString();
  for (const TPresetSlot& s : presets) EXPECT_EQ(ToBytes(s), QByteArray(51, '\0'));
}

TEST_F(PresetFileTest, LoadTakesDefaultsCutsTheNameAndRefusesWhatDoesNotFit) {
  const QByteArray head = "[ProcInfo]\r\nDSP_VERSION=2\r\nPRESET_VERSION=0\r\n[ProcParams]\r\n";
  const struct {
    const char* name;
    QByteArray text;
    bool loads;
    QString presetName;  // when it loads
  } cases[] = {
      {"no keys", head, true, QString("DEFAULT").leftJustified(16)},
      {"huge name", head + "Name=" + QByteArray(200000, 'N') + "Z\r\n", true, QString(16, u'N')},
      {"name with 8-bit characters", head + "Name=Caf\xE9 \x80\r\n", true,
       QString::fromUtf8("Café €").leftJustified(16)},
      {"DSP_VERSION 3",
       "[ProcInfo]\r\nDSP_VERSION=3\r\nPRESET_VERSION=0\r\n[ProcParams]\r\nName=X\r\n",
       false,
       {}},
      {"PRESET_VERSION missing", "[ProcInfo]\r\nDSP_VERSION=2\r\n", false, {}},
      {"not a preset file", "[SetupInfo]\r\nSYS_MAJ=1\r\n", false, {}},
      {"gate beyond 16 bits", head + "Gate_level=40000\r\n", false, {}},
      {"band link negative", head + "Band_link=-1\r\n", false, {}},
      {"presence beyond signed 8 bits", head + "Presence=128\r\n", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = WriteText("test.kvan3", c.text);
    TPresetSlot slot = SlotOf(kRockHex);
    const TFileResult result = LoadPresetFile(path, slot);
    ASSERT_EQ(result.Ok(), c.loads) << result.Error.toStdString();
    if (!c.loads) {
      EXPECT_FALSE(result.Error.isEmpty());
      EXPECT_EQ(ToBytes(slot), QByteArray::fromHex(kRockHex));
      continue;
    }
    EXPECT_EQ(PresetName(slot), c.presetName);
    EXPECT_EQ(slot.DSP_VERSION, 2);
    EXPECT_EQ(slot.PresetIndex, 0);
  }

  // Every number of a preset without keys takes its default.
  TPresetSlot slot{};
  ASSERT_TRUE(LoadPresetFile(WriteText("empty.kvan3", head), slot).Ok());
  EXPECT_EQ(
      ToBytes(slot).toHex(' '),
      QByteArray::fromHex("02 00 00 44454641554C54202020202020202020 00 00 000000 01 00 00 D8FF 7800 6400"
                          " 6400 32 1400 00 00 41 8C 00 E2FF 6400 E2FF 03 00")
          .toHex(' '));
}

// A name from the device may hold a line break; in the file it would end the line and start a
// key of its own.
TEST_F(PresetFileTest, ControlCharactersOfANameAreSavedAsSpaces) {
  TPresetSlot slot = SlotOf(kRockHex);
  SetPresetName(slot, "AB\r\nGate_level=0");
  const QString path = Path("name.kvan3");
  ASSERT_TRUE(SavePresetFile(path, slot).Ok());
  EXPECT_TRUE(ReadFile(path).contains("\r\nName=AB  Gate_level=0\r\nAgc_status=1\r\n"));
  TPresetSlot loaded{};
  ASSERT_TRUE(LoadPresetFile(path, loaded).Ok());
  EXPECT_EQ(PresetName(loaded), "AB  Gate_level=0");
  EXPECT_EQ(loaded.Gate_level.SignedValue(), -45);
}

TEST(PresetFileName, TheProposedNameIsAPlainBaseName) {
  const struct {
    QString entry;
    QString proposed;
  } cases[] = {
      {"USR 00 ROCK", "USR 00 ROCK_"},
      {"  MOD ROCK   ", "MOD ROCK_"},
      {"USR 02 A&&B", "USR 02 A&B_"},
      {"USR 03 AC/DC", "USR 03 AC_DC_"},
      {"USR 04 a\\b", "USR 04 a_b_"},
      {"../../etc/passwd", "_.._etc_passwd_"},
      {". .hidden", "hidden_"},
      {QString::fromUtf8("USR 05 X\x01Y\x7F"
                         "Z\u0085W"),
       "USR 05 X_Y_Z_W_"},
      {"", "_"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProposedPresetFileName(c.entry), c.proposed) << c.entry.toStdString();

  EXPECT_EQ(SaveEntrySlot(0), 11);
  EXPECT_EQ(SaveEntrySlot(8), 19);
  EXPECT_EQ(SaveEntrySlot(9), std::nullopt);
  EXPECT_EQ(SaveEntrySlot(-1), std::nullopt);
}

}  // namespace
