/*
 * Checks the Windows-1252 codec: all 256 byte values survive decoding and encoding back,
 * typographic characters encode to their code-page bytes, and characters the page lacks become "?"
 * or, with EncodeDropping, disappear.
 */
#include <gtest/gtest.h>

#include "platform/Win1252.h"

TEST(Win1252, EveryByteSurvivesARoundTrip) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
  EXPECT_EQ(win1252::Encode(win1252::Decode(all)), all);
}

TEST(Win1252, TypographicCharactersMapToTheirBytes) {
  const QString text =
      QString::fromUtf8("\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\x93\xE2\x80\xA6\xE2\x82\xAC\xC3\xA9");
  EXPECT_EQ(win1252::Encode(text), QByteArray("\x92\x93\x94\x96\x85\x80\xE9"));
}

TEST(Win1252, CharactersTheCodePageLacks) {
  const QString text = QString::fromUtf8(
      "a\xE2\x86\x92"
      "b\xF0\x9F\x8E\xB5"
      "c");  // arrow, emoji
  EXPECT_EQ(win1252::Encode(text), QByteArray("a?b?c"));
  EXPECT_EQ(win1252::EncodeDropping(text), QByteArray("abc"));
}
