/*
 * Checks the framing, checksum and small helper functions through fixed inputs and expected
 * outputs. Command frames, checksums over text and byte blocks, and hex bytes are covered first.
 * Colour brightness, trimming, netmask and prefix conversion, and byte-order helpers follow, each
 * with its edge cases.
 */
#include <gtest/gtest.h>

#include "device_comm/T_Utils.h"
#include "device_comm/u_comm.h"

TEST(Framing, CommandFrames) {
  const struct {
    QByteArray body, frame;
  } cases[] = {
      {"010400", "[01040005]"},  // the flags record
      {"010217", "[01021705]"},  // PS entry 23
      {"02F002", "[02F00276]"},  // keep-alive
      {"", "[00]"},
  };
  // Each frame is the body in brackets followed by two hex characters; an empty body still yields
  // "[00]".
  for (const auto& c : cases) EXPECT_EQ(FrameCommand(c.body), c.frame) << c.body.constData();
}

TEST(Framing, ChecksOfTextAndBlocks) {
  // 0x0141 contributes only its low byte, 0x41, so XOR with 'A' gives 0.
  EXPECT_EQ(XorChecksum(QString(QChar(0x0141)) + "A"), 0x41 ^ 0x41);  // only the low byte counts
  EXPECT_EQ(XorChecksum(QByteArray("<0104")), '<' ^ '0' ^ '1' ^ '0' ^ '4');
  const unsigned char block[] = {0x41, 0x42, 0x43, 0x00};
  // These expectations fit 1 plus the sum of all but the last byte, mod 256: 1+0x41+0x42+0x43 =
  // 0xC7, and one or zero bytes both give 1.
  EXPECT_EQ(BlockChecksum(block, 4), 0xC7);
  EXPECT_EQ(BlockChecksum(block, 1), 1);
  EXPECT_EQ(BlockChecksum(block, 0), 1);
  EXPECT_EQ(BlockChecksum(QByteArray(300, char(0xFF))), static_cast<quint8>(1 + 299 * 0xFF));
  EXPECT_EQ(HexByte(0xAB), QByteArray("AB"));
  EXPECT_EQ(HexByte(0x05), QByteArray("05"));
}

TEST(Utilities, ColourShades) {
  // The delta is 255 times the percent over 100, truncated: -45 gives -114, and 0x80-114 = 0x0E in
  // each channel.
  EXPECT_EQ(ChangeColorBrightness(0x808080, -45), 0x0E0E0Eu);  // delta -114
  EXPECT_EQ(ChangeColorBrightness(0xF0F0F0, 10), 0xFFFFFFu);   // delta 25, clamped
  EXPECT_EQ(ChangeColorBrightness(0x12000000, 0), 0u);         // the top byte is not carried
  EXPECT_EQ(ChangeColorBrightness(0x000010, -10), 0u);         // clamped at 0
}

TEST(Utilities, TrimTakesSpacesAndControlCharactersOffBothEndsOnly) {
  struct Case {
    QByteArray text;
    QByteArray trimmed;
  };
  const Case cases[] = {
      {"", ""},
      {" \t\r\n\x01", ""},
      {QByteArray("\0 AB C\x1F", 7), "AB C"},
      {"\x7F"
       "A\xFF",
       "\x7F"
       "A\xFF"},  // DEL and 8-bit characters are text
  };
  for (const Case& c : cases) {
    // Byte and Latin-1 forms must trim alike; only characters up to space go, and only at the
    // ends.
    EXPECT_EQ(TrimControls(c.text), c.trimmed) << c.text.toHex().constData();
    EXPECT_EQ(TrimControls(QString::fromLatin1(c.text)), QString::fromLatin1(c.trimmed))
        << c.text.toHex().constData();
  }
  // Unicode spaces such as U+00A0 and U+2003 are not trimmed.
  EXPECT_EQ(TrimControls(QString::fromUtf8("\xC2\xA0x\xE2\x80\x83")),
            QString::fromUtf8("\xC2\xA0x\xE2\x80\x83"));
}

TEST(Utilities, AddressesAndMasks) {
  const unsigned char m24[] = {255, 255, 255, 0}, gappy[] = {255, 0, 255, 0}, all[] = {255, 255, 255, 255},
                      none[] = {0, 0, 0, 0}, m17[] = {255, 255, 128, 0};
  EXPECT_TRUE(IsValidNetmask(m24));
  EXPECT_EQ(NetmaskToPrefix(m24), 24);
  EXPECT_FALSE(IsValidNetmask(gappy));
  EXPECT_EQ(NetmaskToPrefix(gappy), 8);
  EXPECT_TRUE(IsValidNetmask(all));
  EXPECT_EQ(NetmaskToPrefix(all), 32);
  EXPECT_FALSE(IsValidNetmask(none));
  EXPECT_EQ(NetmaskToPrefix(m17), 17);

  unsigned char out[4] = {1, 2, 3, 4};
  EXPECT_TRUE(PrefixToNetmask(24, out));
  EXPECT_EQ(IpToStr(out), "255.255.255.0");
  EXPECT_TRUE(PrefixToNetmask(32, out));
  EXPECT_EQ(IpToStr(out), "255.255.255.255");
  EXPECT_TRUE(PrefixToNetmask(1, out));
  EXPECT_EQ(IpToStr(out), "128.0.0.0");
  unsigned char kept[4] = {9, 9, 9, 9};
  // Out-of-range prefixes return false and leave the output bytes as they were.
  EXPECT_FALSE(PrefixToNetmask(0, kept));
  EXPECT_FALSE(PrefixToNetmask(33, kept));
  EXPECT_EQ(IpToStr(kept), "9.9.9.9");

  const unsigned char addr[] = {192, 0, 2, 10};
  EXPECT_EQ(IpToStr(addr), "192.0.2.10");
  unsigned char be[4];
  // The most significant byte is written first, so 0x11 lands at index 0 as 17.
  PutLongBE(0x11223344, be);
  EXPECT_EQ(IpToStr(be), "17.34.51.68");
  EXPECT_EQ(SwapLong(0x11223344), 0x44332211u);
}
