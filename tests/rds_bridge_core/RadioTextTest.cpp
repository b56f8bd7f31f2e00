/*
 * Tests RadioText building. ShortenWithEllipsis cuts a part to a width. BuildRadioText joins
 * artist, separator and title behind a prefix into a 64-byte text. When both parts are present it
 * also packs RT+ tags into a 37-bit value and flips a caller-held toggle for each tagged text.
 * RadioTextDataBlock serialises a built job. Decode splits the tag value back into its fields.
 */
#include <gtest/gtest.h>

#include "rds_bridge/core/RadioText.h"

namespace {

struct Tags {
  int toggle, running, type1, start1, len1, type2, start2, len2;
};

// The shifts give this bit layout: toggle at 36, running at 35, type1 at 34..29, start1 at 28..23,
// len1 at 22..17, type2 at 16..11, start2 at 10..5, and len2 in the five bits 4..0.
Tags Decode(quint64 v) {
  return {int(v >> 36 & 1),  int(v >> 35 & 1),  int(v >> 29 & 63), int(v >> 23 & 63),
          int(v >> 17 & 63), int(v >> 11 & 63), int(v >> 5 & 63),  int(v & 31)};
}

}  // namespace

TEST(RadioText, ShortenWithEllipsis) {
  EXPECT_EQ(ShortenWithEllipsis("abcdefgh", 5), "abcde");
  EXPECT_EQ(ShortenWithEllipsis("abcdefgh", 6), "abcdef");  // up to 6, no room for the dots
  // At width 7 the dots fit: 4 letters plus "..." gives 7. At widths up to 6 the text is simply
  // cut.
  EXPECT_EQ(ShortenWithEllipsis("abcdefgh", 7), "abcd...");
  EXPECT_EQ(ShortenWithEllipsis("abcdefgh", 8), "abcdefgh");
  EXPECT_EQ(ShortenWithEllipsis("abcdefgh", 0), "");
  EXPECT_EQ(ShortenWithEllipsis("abcdefgh", -3), "");
  EXPECT_EQ(ShortenWithEllipsis("", 5), "");
}

TEST(RadioText, ArtistAndTitleWithTags) {
  bool toggle = false;
  const auto job = BuildRadioText("Anna Blue", "Summer Rain", "", " - ", false, toggle);
  ASSERT_TRUE(job);
  EXPECT_EQ(job->Text, FitTo64("Anna Blue - Summer Rain"));
  EXPECT_EQ(job->Text.size(), 64);
  const Tags t = Decode(job->RtPlusTags);
  EXPECT_EQ(t.toggle, 1);
  EXPECT_EQ(t.running, 1);
  EXPECT_EQ(t.type1, 4);
  EXPECT_EQ(t.start1, 0);
  EXPECT_EQ(t.len1, 8);
  EXPECT_EQ(t.type2, 1);
  EXPECT_EQ(t.start2, 12);
  // In "Anna Blue - Summer Rain" the artist starts at 0 and the title at 9 + 3 = 12. The lengths 9
  // and 11 are stored as 8 and 10, so each length field holds the length minus one.
  EXPECT_EQ(t.len2, 10);
  EXPECT_EQ(job->RtPlusTags >> 37, 0u);
  // Least significant byte first; the fifth byte holds bits 36..32 only.
  quint64 back = 0;
  // Rebuilds the value from the five TagBytes, index 0 as the lowest byte, to show they carry
  // RtPlusTags exactly.
  for (int i = 4; i >= 0; --i) back = back << 8 | job->TagBytes[i];
  EXPECT_EQ(back, job->RtPlusTags);
  // 69 bytes is the 64 text bytes plus the 5 tag bytes.
  EXPECT_EQ(RadioTextDataBlock(*job).size(), 69);

  const auto next = BuildRadioText("Anna Blue", "Summer Rain", "", " - ", false, toggle);
  EXPECT_EQ(Decode(next->RtPlusTags).toggle, 0);
}

TEST(RadioText, LongPartsShareTheRoom) {
  bool toggle = false;
  const QByteArray a(40, 'a'), t(40, 't');
  const auto job = BuildRadioText(a, t, "P", "--", true, toggle);
  ASSERT_TRUE(job);
  const QByteArray expected = "P" + QByteArray(27, 'A') + "..." + "--" + QByteArray(27, 'T') + "...";
  EXPECT_EQ(expected.size(), 63);
  // With uppercase set, each 40-letter part is cut to 27 letters plus "..." (30). That gives 1 +
  // 30 + 2 + 30 = 63, padded to 64. The tags follow: start1 1, len1 30 - 1, start2 1 + 30 + 2 =
  // 33.
  EXPECT_EQ(job->Text, expected + " ");
  const Tags tags = Decode(job->RtPlusTags);
  EXPECT_EQ(tags.start1, 1);
  EXPECT_EQ(tags.len1, 29);
  EXPECT_EQ(tags.start2, 33);
  EXPECT_EQ(tags.len2, 29);

  // A title longer than 32 with a short artist: the title tag length stops at 31.
  const auto longTitle = BuildRadioText("Ab", QByteArray(50, 'x'), "", " - ", false, toggle);
  EXPECT_EQ(longTitle->Text, FitTo64("Ab - " + QByteArray(50, 'x')));
  // The title starts at 5 and 59 of its characters fit, but len2 has five bits, so it stops at 31.
  EXPECT_EQ(Decode(longTitle->RtPlusTags).len2, 31);
}

TEST(RadioText, OnePartAloneIsUntaggedAndAsWritten) {
  bool toggle = true;
  // A single part is not joined, so the prefix, separator and uppercase setting are not applied.
  const auto job = BuildRadioText("", "only a title", "P:", " - ", true, toggle);
  ASSERT_TRUE(job);
  EXPECT_EQ(job->Text, FitTo64("only a title"));
  EXPECT_EQ(job->RtPlusTags, 0u);
  EXPECT_EQ(RadioTextDataBlock(*job).right(5), QByteArray(5, '\0'));
  EXPECT_TRUE(toggle);  // the next tagged text continues from here
  EXPECT_EQ(Decode(BuildRadioText("a", "b", "", " ", false, toggle)->RtPlusTags).toggle, 0);

  // With neither part there is no job at all, whatever the prefix and separator.
  EXPECT_FALSE(BuildRadioText("", "", "P", "S", false, toggle));
  EXPECT_EQ(BuildRadioText(QByteArray(70, 'z'), "", "", "", false, toggle)->Text, QByteArray(64, 'z'));
}

TEST(RadioText, PrefixAndSeparatorThatLeaveNoRoom) {
  bool toggle = false;
  // The 40-byte prefix plus the separator cut to 24 fill all 64 bytes. No part fits, so nothing is
  // tagged and the toggle keeps its value.
  const auto job = BuildRadioText("Artist", "Title", QByteArray(40, 'p'), QByteArray(30, 's'), false, toggle);
  ASSERT_TRUE(job);
  EXPECT_EQ(job->Text, QByteArray(40, 'p') + QByteArray(24, 's'));
  EXPECT_EQ(job->RtPlusTags, 0u);
  EXPECT_FALSE(toggle);
}
