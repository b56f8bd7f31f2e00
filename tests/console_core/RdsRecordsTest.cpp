// The RDS records byte for byte: PS, RadioText and flags as they are sent (offsets, padding, check
// byte), the flags block read back, and the AF lists: count codes, clearing, the compact copy and
// the bytes of an AF write.
#include <gtest/gtest.h>

#include "console/core/rds/AfLists.h"
#include "console/core/rds/RdsRecords.h"

namespace {

// The record `head` (hex) followed by its check byte: 1 plus the sum of the bytes, modulo 256.
QByteArray Sealed(const QByteArray& headHex) {
  // The sum starts at 1 and wraps because it is a quint8. For the "ABC" case the bytes are 41 42
  // 43, five spaces and 05 00 00 00, so 1 + 198 + 160 + 5 = 364, which wraps to 108 (0x6C), the
  // last byte of that case.
  QByteArray bytes = QByteArray::fromHex(headHex);
  quint8 sum = 1;
  for (const char b : bytes) sum += static_cast<quint8>(b);
  return bytes + char(sum);
}

// This returns hex text, not raw spaces, so it can be joined to other hex strings before Sealed
// decodes the whole record.
QByteArray Spaces(int n) {
  return QByteArray(n, ' ').toHex();
}

// A PS entry is 8 text bytes padded with spaces, then a 4-byte duration with its low byte first,
// then the check byte. Text beyond 8 characters is cut off. The duration 300 is sent as FF (255).
// A negative duration, or an empty text, is sent as 0, while a text of blanks keeps its duration.
// Each character becomes one byte, as the last case's hex shows.
TEST(RdsRecords, PsEntriesAsSent) {
  const struct {
    QString text;
    int duration;
    QByteArray bytes;
  } cases[] = {
      {"ABC", 5, QByteArray::fromHex("4142432020202020050000006C")},
      {"", 9, QByteArray::fromHex("20202020202020200000000001")},  // empty: duration 0
      {"  ", 9, Sealed(Spaces(8) + "09000000")},                   // blanks are a text
      {"ABCDEFGHIJ", 300,
       Sealed("4142434445464748"
              "FF"
              "000000")},
      {QString::fromUtf8("Ü€x"), -4, Sealed("DC8078" + Spaces(5) + "00000000")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    // Comparing hex strings makes a failure print readable bytes instead of raw characters.
    EXPECT_EQ(ToBytes(PackPsRecord(c.text, c.duration)).toHex(), c.bytes.toHex());
  }
}

// A RadioText record has 64 text bytes instead of 8, with the same duration and check byte. "Hello
// World\nX" is 13 bytes, so 51 spaces follow it. 70 characters are cut to 64, and an empty text
// sends duration 0 just as PS does.
TEST(RdsRecords, RadioTextsAsSent) {
  // A carriage return is sent as a space, a line feed as it is.
  const QByteArray text = "Hello World\nX";
  EXPECT_EQ(ToBytes(PackRtRecord("Hello\rWorld\nX", 2)).toHex(),
            Sealed(text.toHex() + Spaces(64 - text.size()) + "02000000").toHex());
  EXPECT_EQ(ToBytes(PackRtRecord(QString(70, 'r'), 1)).toHex(),
            Sealed(QByteArray(64, 'r').toHex() + "01000000").toHex());
  EXPECT_EQ(ToBytes(PackRtRecord("", 5)), Sealed(Spaces(64) + "00000000"));
}

// The layout is: PI with its low byte first ("5000" gives 00 50), the flag byte, PTY, the byte for
// stereo, artificial head and compressed, the station id padded with spaces to 16 bytes, the mute
// byte, and 15 zero bytes. With every flag set these bytes are E5, 0E and 01.
TEST(RdsRecords, FlagsBlockAsSent) {
  TFlagsView f;
  f.StationId = "ABC";
  f.Pty = 9;
  f.PiText = "5000";
  f.Ta = f.Tp = f.MusicSpeech = f.Stereo = f.ArtificialHead = f.Compressed = true;
  f.RtEnabled = f.RdsMute = f.RdsEnabled = true;
  EXPECT_EQ(ToBytes(PackFlagsRecord(f)).toHex(), Sealed("0050"
                                                        "E5"
                                                        "09"
                                                        "0E"
                                                        "414243" +
                                                        Spaces(13) + "01" + QByteArray(30, '0'))
                                                     .toHex());

  TFlagsView none;
  // Only the first 16 characters are sent, and the PI "12" is read as 0x0012, so it goes out as 12
  // 00.
  none.StationId = "VX RADIO 101.7 FM+extra";  // 16 of its characters
  none.PiText = "12";
  EXPECT_EQ(ToBytes(PackFlagsRecord(none)).toHex(),
            Sealed("1200"
                   "00"
                   "00"
                   "00" +
                   QByteArray("VX RADIO 101.7 F").toHex() + "00" + QByteArray(30, '0'))
                .toHex());
}

TEST(RdsRecords, PiTexts) {
  // The PI as read from a text, and whether the text may be sent at all (one to four hex digits).
  const struct {
    const char* text;
    quint16 pi;
    bool sendable;
  } cases[] = {{"5000", 0x5000, true}, {"12", 0x0012, true}, {"d3a1", 0xD3A1, true},   {"D3A1", 0xD3A1, true},
               {"F", 0xF, true},       {" 7 ", 7, true},     {"12345", 0x2345, false}, {"", 0, false},
               {"  ", 0, false},       {"xyz", 0, false},    {"5O00", 0, false},       {"0x12", 0, false},
               {"-12", 0, false},      {"1 2", 0, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(PiCodeFromText(c.text), c.pi) << c.text;
    // ValidPiCode gives a value only when the trimmed text is one to four hex digits.
    // PiCodeFromText still yields the last four digits of "12345" and 0 for anything it cannot
    // read.
    EXPECT_EQ(ValidPiCode(c.text), c.sendable ? std::optional<quint16>(c.pi) : std::nullopt) << c.text;
  }
  // The text form is always four digits, zero-padded and in upper case.
  EXPECT_EQ(PiCodeText(0x12), "0012");
  EXPECT_EQ(PiCodeText(0xd3a1), "D3A1");
}

TEST(RdsRecords, FlagsBlockReadBack) {
  TRdsFlagsRecord r{};
  r.PiCode.Set(0xD3A1);
  r.FlagBits = 0xFF;  // bits 1, 3 and 4 carry nothing
  r.Pty = 31;
  // Only bits 1 to 3 are read, so packing back gives 0: bit 0 and the high bits do not survive a
  // round trip.
  r.DiBits = 0xF1;  // dynamic PTY and the high bits are ignored
  // The station id ends at the first zero byte, so "CD" is never read.
  std::memcpy(r.StationId, "AB\0CD", 5);
  // Mute is bit 0 only, so 0xFE reads as not muted.
  r.MuteBits = 0xFE;
  const TFlagsView v = FlagsView(r);
  EXPECT_EQ(v.PiText, "D3A1");
  EXPECT_EQ(v.Pty, 31);
  EXPECT_EQ(v.StationId, "AB");
  EXPECT_TRUE(v.Ta && v.Tp && v.MusicSpeech && v.RtEnabled && v.RdsEnabled);
  EXPECT_FALSE(v.Stereo || v.ArtificialHead || v.Compressed || v.RdsMute);
  const TRdsFlagsRecord back = PackFlagsRecord(v);
  EXPECT_EQ(back.FlagBits, 0xE5);
  EXPECT_EQ(back.DiBits, 0);
  EXPECT_EQ(back.PiCode.Value(), 0xD3A1);

  r.Pty = 32;
  // A PTY outside 0..31 reads back as -1.
  EXPECT_EQ(FlagsView(r).Pty, -1);

  // Only bit 0 of the first byte decides RdsEnabled: 0x01 reads true and 0xFE reads false.
  TRdsFlagsShort s{{0x01, 0, 0}};
  EXPECT_TRUE(s.RdsEnabled());
  s.Bytes[0] = 0xFE;
  EXPECT_FALSE(s.RdsEnabled());
}

TEST(RdsRecords, ReceivedTextsEndAtTheFirstZeroByte) {
  TPsRecord ps{};
  std::memcpy(ps.PsText, "AB\0\0\0\0\0\0", 8);
  EXPECT_EQ(PsText(ps), "AB");
  std::memcpy(ps.PsText, "ABCDEFGH", 8);
  ps.Duration = 'Z';  // no zero byte: eight characters, nothing of the next field
  EXPECT_EQ(PsText(ps), "ABCDEFGH");
  TRtRecord rt{};
  // Each byte 0xE9 becomes the character U+00E9, one character per byte.
  std::memset(rt.RtText, 0xE9, 64);
  EXPECT_EQ(RtText(rt), QString(64, QChar(0xE9)));
}

// The codes fill the slots from the first one, and the other slots and the CountCode stay as a new
// record has them.
TAfListRecord List(std::initializer_list<int> codes, const char* name = "") {
  TAfListRecord list;
  int k = 0;
  for (const int code : codes) {
    list.AfCodes[k] = static_cast<quint8>(code);
    list.AfNames[k] = "name " + QByteArray::number(k);
    ++k;
  }
  list.ListName = name;
  return list;
}

TEST(AfLists, CountCodes) {
  // 224 is the count code for zero entries, and AfCountCode(n) adds n: 3 gives 227 and 25 gives
  // 249.
  EXPECT_EQ(TAfListRecord{}.CountCode, 224);  // a list starts empty
  EXPECT_EQ(TAfListRecord{}.AfCodes, EmptyAfSlots());
  const struct {
    TAfListRecord list;
    int entries;
  } cases[] = {
      {List({}), 0},
      {List({1, 2, 3}), 3},
      {List({1, 205, 3}), 2},
      {List({255, 210}), 2},  // values read from a device count as entries
      {[] {
         // All 25 slots are filled, so 25 is the largest count.
         TAfListRecord full;
         full.AfCodes.fill(100);
         return full;
       }(),
       25},
  };
  for (const auto& c : cases) EXPECT_EQ(AfEntryCount(c.list), c.entries);
  EXPECT_EQ(AfCountCode(3), 227);
  EXPECT_EQ(AfCountCode(25), 249);
  // The second method gives 229 for two entries, not the 226 that AfCountCode would give.
  EXPECT_EQ(AfCountCodeMethodB(2), 229);
}

TEST(AfLists, ClearingAListOrOnlyItsCodes) {
  TAfListRecord list = List({1, 2, 3}, "Main");
  list.CountCode = 227;
  // This clears only the codes and the count code; the list name and the AF names stay.
  ClearAfCodes(list);
  EXPECT_EQ(list.CountCode, 224);
  EXPECT_EQ(list.AfCodes, EmptyAfSlots());
  EXPECT_EQ(list.ListName, "Main");
  EXPECT_EQ(list.AfNames[2], "name 2");
  ClearAfList(list);
  EXPECT_TRUE(list.ListName.isEmpty());
  for (const QByteArray& name : list.AfNames) EXPECT_TRUE(name.isEmpty());

  // A name is cut to 255 bytes, one byte per character.
  EXPECT_EQ(AfNameBytes(QString(300, QChar(0xE9))), QByteArray(255, '\xE9'));
}

TEST(AfLists, TheCompactCopyMovesFilledListsToTheFront) {
  TAfLists lists;
  lists[0] = List({106, 105}, "first");
  lists[2] = List({1}, "third");
  lists[5] = List({0, 204}, "sixth");
  lists[0].CountCode = 0;  // recounted
  TAfLists compact;
  compact[10] = List({7});
  // Each list's CountCode is recounted in place: 0 becomes 226, and the empty list 1 becomes 224.
  // The filled lists are copied in order to the front of compact, and every later slot of compact
  // is reset, which clears the old entry at 10. Moved is set because lists 2 and 5 did not keep
  // their positions.
  const TAfValidation found = RecountAndCompactAfLists(lists, compact);
  EXPECT_TRUE(found.Moved);
  EXPECT_TRUE(found.Has875);
  EXPECT_EQ(lists[0].CountCode, 226);
  EXPECT_EQ(lists[1].CountCode, 224);
  EXPECT_EQ(lists[5].CountCode, 226);
  EXPECT_EQ(compact[0].ListName, "first");
  EXPECT_EQ(compact[1].ListName, "third");
  EXPECT_EQ(compact[1].AfNames[0], "name 0");
  EXPECT_EQ(compact[2].ListName, "sixth");
  // The copy matches the source byte for byte, count code included.
  EXPECT_EQ(ToBytes(compact[2].Item()), ToBytes(lists[5].Item()));
  for (size_t i = 3; i < compact.size(); ++i) {
    EXPECT_EQ(compact[i].CountCode, 224) << i;
    EXPECT_EQ(compact[i].AfCodes, EmptyAfSlots()) << i;
    EXPECT_TRUE(compact[i].ListName.isEmpty() && compact[i].AfNames[0].isEmpty()) << i;
  }

  // Filled lists already at the front: nothing moves.
  TAfLists front;
  front[0] = List({100});
  front[1] = List({101});
  // compact is reused, so its old slot 2 must be cleared again and slot 1 overwritten.
  const TAfValidation none = RecountAndCompactAfLists(front, compact);
  EXPECT_FALSE(none.Moved);
  EXPECT_FALSE(none.Has875);
  EXPECT_EQ(compact[1].AfCodes[0], 101);
  EXPECT_EQ(compact[2].CountCode, 224);
}

TEST(AfLists, AnAfWriteSendsTheItemWithItsCheckByte) {
  TAfListRecord list = List({1, 204, 105});
  list.CountCode = AfCountCode(3);
  // The block is the count code E3, the codes 01 CC 69, 22 filler bytes up to the 25 slots, and
  // the check byte: 1 + 3 + 22 + 1 = 27 bytes. The call also stores the check byte in the list.
  const QByteArray block = AfListWriteBlock(list);
  EXPECT_EQ(block.toHex(), Sealed("E3"
                                  "01CC69" +
                                  QByteArray(22, char(kAfFiller)).toHex())
                               .toHex());
  EXPECT_EQ(list.CheckByte, static_cast<quint8>(block.back()));  // kept in the record
  EXPECT_EQ(block.size(), 27);
}

}  // namespace
