// The setup record's editors without a window: which bytes each model's editors show, and the
// rules of ticks, choices, addresses, the mask and the PI to match.
#include <gtest/gtest.h>

#include <cstring>

#include "console/core/processor/SetupEditors.h"

namespace {

using E = TSetupEditor;

// IsMpxChangeover is always false here, so only the other four switches vary between the test
// models.
TSetupModel Model(bool presets, bool changeover, bool delay, bool conform) {
  TSetupModel m;
  m.HasPresets = presets;
  m.IsChangeOver = changeover;
  m.IsDelay = delay;
  m.IsMpxChangeover = false;
  m.Conform32xx = conform;
  return m;
}

// This searches linearly and returns the first field for the editor, or nullopt when the model has
// no such editor.
std::optional<TSetupEditorField> FieldOf(const TSetupModel& model, E editor) {
  for (const TSetupEditorField& f : SetupEditorFields(model))
    if (f.Editor == editor) return f;
  return std::nullopt;
}

// Every byte of the record is set through its raw byte view, so any byte an editor leaves alone
// keeps the fill.
TSetupRecord Filled(quint8 fill) {
  TSetupRecord r;
  std::memset(RecordBytes(r), fill, sizeof r);
  return r;
}

// The same byte can mean different things per model: byte 99 is the input filter on a 3.2 preset
// model but the low byte of a two-byte audio delay on the delay model. The scale is 10 (tenths of
// a dB) with Conform32xx and 1 without it.
TEST(SetupEditors, EachModelNamesTheBytesItsEditorsMean) {
  const TSetupModel preset32 = Model(true, false, false, true);
  const TSetupModel preset31 = Model(true, false, false, false);
  const TSetupModel coder = Model(false, false, false, true);
  const TSetupModel delay = Model(false, true, true, true);
  struct Case {
    const char* what;
    TSetupModel model;
    E editor;
    std::optional<int> offset;  // none: not an editor of the model
    int width, scale;
  };
  const Case cases[] = {
      {"analog level in 0.1 dB", preset32, E::seAnalogInputLevel, 48, 1, 10},
      {"analog level in whole dB", preset31, E::seAnalogInputLevel, 48, 1, 1},
      {"analog level on a coder", coder, E::seAnalogInputLevel, 48, 1, 10},
      {"bypass 16-bit", preset32, E::seBypassInputLevel, 51, 2, 10},
      {"bypass byte 51 alone", delay, E::seBypassInputLevel, 51, 1, 10},
      {"no bypass on a coder", coder, E::seBypassInputLevel, std::nullopt, 0, 0},
      {"input filter", preset32, E::cbInputHPF, 99, 1, 1},
      {"no input filter before 3.2", preset31, E::cbInputHPF, std::nullopt, 0, 0},
      {"no input filter on a coder", coder, E::cbInputHPF, std::nullopt, 0, 0},
      {"audio delay", delay, E::seAudioDelay, 99, 2, 1},
      {"MPX limiter", coder, E::cbMpxLimiter, 100, 1, 1},
      {"no MPX limiter on a changeover", delay, E::cbMpxLimiter, std::nullopt, 0, 0},
      {"no MPX limiter before 3.2", preset31, E::seMpxPower, std::nullopt, 0, 0},
      {"clip level", coder, E::seOutClipLevel, 41, 1, 10},
      {"no clip level with presets", preset32, E::seOutClipLevel, std::nullopt, 0, 0},
      {"preset choice", preset32, E::cbNetworkProc, 40, 1, 1},
      {"PI to match", delay, E::edPiToMatch, 91, 2, 1},
      {"no PI to match on a coder", coder, E::edPiToMatch, std::nullopt, 0, 0},
      {"fourth input", delay, E::cbFourthInput, 87, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<TSetupEditorField> f = FieldOf(c.model, c.editor);
    // ASSERT stops the case when presence differs, so the lines after it never dereference an
    // empty optional.
    ASSERT_EQ(f.has_value(), c.offset.has_value());
    if (!f) continue;
    EXPECT_EQ(f->Field.Offset, *c.offset);
    EXPECT_EQ(f->Field.Width, c.width);
    EXPECT_EQ(f->Field.Scale, c.scale);
  }
  // No model lists an editor twice, and the same byte is never two editors' (but for the bits of
  // the backup flags).
  for (const TSetupModel& m : {preset32, preset31, coder, delay}) {
    QList<int> editors, bytes;
    for (const TSetupEditorField& f : SetupEditorFields(m)) {
      EXPECT_FALSE(editors.contains(static_cast<int>(f.Editor)));
      editors << static_cast<int>(f.Editor);
      // Bit editors share the backup flags byte, so they are left out of the overlap check. An
      // address covers four bytes whatever its Field.Width says.
      if (f.Kind == TSetupEditorKind::Bit) continue;
      const int width = f.Kind == TSetupEditorKind::Address ? 4 : f.Field.Width;
      for (int b = f.Field.Offset; b < f.Field.Offset + width; ++b) {
        EXPECT_FALSE(bytes.contains(b)) << b;
        bytes << b;
      }
    }
  }
}

TEST(SetupEditors, TicksChoicesAndTextsKeepWhatTheyDoNotOwn) {
  const TSetupModel delay = Model(false, true, true, true);
  const TSetupEditorField backup = *FieldOf(delay, E::cbAudioBackupEnabled);
  const TSetupEditorField checkPi = *FieldOf(delay, E::cbCheckPI);
  const TSetupEditorField regional = *FieldOf(delay, E::cbIgnoreRegional);
  TSetupRecord r = Filled(0);
  r.Backup_ModeFlags = 0x0D;
  // 0x0D has bits 0, 2 and 3 set, and all three ticks read true.
  EXPECT_TRUE(SetupTick(r, backup) && SetupTick(r, checkPi) && SetupTick(r, regional));
  r.Backup_ModeFlags = 0xF2;
  StoreSetupTick(r, backup, true);
  StoreSetupTick(r, regional, true);
  StoreSetupTick(r, checkPi, false);
  // 0xF2 with two bits set and one cleared gives 0xFB. The two set ticks are bits 0 and 3, the
  // cleared one is bit 2, and the 0xF0 bits and bit 1 are kept.
  EXPECT_EQ(r.Backup_ModeFlags, 0xFB);

  // A flag is the whole byte; the MPX limiter shows bit 0 only.
  const TSetupEditorField limiter = *FieldOf(Model(false, false, false, true), E::cbMpxLimiter);
  r.MPXPowerLimiterActive = 0xFE;
  EXPECT_FALSE(SetupTick(r, limiter));
  StoreSetupTick(r, limiter, true);
  // Storing true writes the whole byte as 1, not 0xFF, and the tick shows bit 0 only.
  EXPECT_EQ(r.MPXPowerLimiterActive, 1);

  // A list with no entry keeps the byte.
  const TSetupEditorField fourth = *FieldOf(delay, E::cbFourthInput);
  r.Backup_BackupSpare[1] = 3;
  // Index -1 means no entry is chosen, so the byte is left as it was.
  StoreSetupChoice(r, fourth, -1);
  EXPECT_EQ(r.Backup_BackupSpare[1], 3);
  StoreSetupChoice(r, fourth, 2);
  EXPECT_EQ(r.Backup_BackupSpare[1], 2);

  const TSetupEditorField ip = *FieldOf(delay, E::edProcessorIp);
  const TSetupEditorField mask = *FieldOf(delay, E::edNetMask);
  const TSetupEditorField pi = *FieldOf(delay, E::edPiToMatch);
  StoreSetupText(r, ip, "192.168.1.50");
  // The four bytes are stored in dotted order, with the first number first.
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(r.NetworkParams_IpAddress), 4), "\xC0\xA8\x01\x32");
  EXPECT_EQ(SetupText(r, ip), "192.168.1.50");
  StoreSetupText(r, ip, "192.168.1");  // not an address: kept
  EXPECT_EQ(SetupText(r, ip), "192.168.1.50");
  StoreSetupText(r, mask, "255.255.255.0");
  // The mask is stored as its prefix length. Masks that are not contiguous, are all zero or are
  // incomplete are rejected and leave 24.
  EXPECT_EQ(r.NetworkParams_NetMask, 24);
  for (const char* notAMask : {"255.255.0.255", "0.0.0.0", "255.255"}) {
    StoreSetupText(r, mask, notAMask);
    EXPECT_EQ(r.NetworkParams_NetMask, 24) << notAMask;
  }
  EXPECT_EQ(SetupText(r, mask), "255.255.255.0");
  for (const quint8 prefix : {0, 33}) {
    r.NetworkParams_NetMask = prefix;
    // A stored prefix of 0 or 33 has no mask text at all.
    EXPECT_FALSE(SetupText(r, mask)) << prefix;
  }
  StoreSetupText(r, pi, "5a01");
  // The PI is stored with its low byte first and shown as four upper-case hex digits.
  EXPECT_EQ(r.Backup_BackupSpare[5], 0x01);
  EXPECT_EQ(r.Backup_BackupSpare[6], 0x5A);
  EXPECT_EQ(SetupText(r, pi), "5A01");
  StoreSetupText(r, pi, "");  // no hex number: 0
  EXPECT_EQ(SetupText(r, pi), "0000");
}

TEST(SetupEditors, DottedAddresses) {
  // There must be exactly four decimal parts, each 0..255, with no blanks and at most three
  // digits. The first part becomes the high byte.
  EXPECT_EQ(DottedIpv4("10.0.255.1"), 0x0A00FF01u);
  EXPECT_EQ(DottedIpv4("0.0.0.0"), 0u);
  for (const char* bad :
       {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1..2.3", "1.2.3.x", " 1.2.3.4", "1.2.3.0004"})
    EXPECT_FALSE(DottedIpv4(bad)) << bad;
  EXPECT_EQ(DottedIpv4Text(0xC0A80132), "192.168.1.50");
  EXPECT_EQ(InputChangeQuestion(2), "Put sdi-net input On Air ?");
}

}  // namespace
