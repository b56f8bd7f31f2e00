/*
 * Builds the 64-byte RadioText and its RT+ tag value from ASCII artist and title. FitTo64 pads or
 * cuts the text, and ShortenWithEllipsis trims each part. BuildRadioText places the parts and
 * packs the tag bits. RadioTextDataBlock appends the five tag bytes to the text for the native
 * job.
 */
#include "rds_bridge/core/RadioText.h"

#include <algorithm>

#include "rds_bridge/core/AsciiText.h"

QByteArray FitTo64(const QByteArray& text) {
  if (text.size() >= kRadioTextLength) return text.left(kRadioTextLength);
  return text + QByteArray(kRadioTextLength - text.size(), ' ');
}

QByteArray ShortenWithEllipsis(const QByteArray& text, int n) {
  if (n <= 0 || text.isEmpty()) return {};
  if (text.size() <= n) return text;
  // Below 7 there is no room for text plus "...", so the text is cut plainly. For example, n 10 on
  // "ABCDEFGHIJKL" gives "ABCDEFG...".
  if (n <= 6) return text.left(n);
  return text.left(n - 3) + "...";
}

std::optional<TRadioTextJob> BuildRadioText(const QByteArray& artist, const QByteArray& title,
                                            const QByteArray& prefix, const QByteArray& separator,
                                            bool upperCase, bool& toggle) {
  if (artist.isEmpty() && title.isEmpty()) return std::nullopt;
  TRadioTextJob job;
  // A part on its own is neither prefixed nor upper-cased, and it gets no tags, so the toggle
  // stays as it is.
  if (artist.isEmpty() || title.isEmpty()) {
    job.Text = FitTo64(artist + title);
    return job;
  }

  QByteArray a = artist;
  QByteArray t = title;
  const int fixed = static_cast<int>(prefix.size() + separator.size());
  if (fixed + a.size() + t.size() > kRadioTextLength) {
    // Each part keeps at most half the room the prefix and separator leave.
    const int half = (fixed + 1) / 2;
    if (a.size() + half > 32) a = ShortenWithEllipsis(a, 32 - half);
    if (half + title.size() > 32) t = ShortenWithEllipsis(t, 32 - half);
  }
  QByteArray text = prefix + a + separator + t;
  if (upperCase) text = AsciiUpper(text);
  job.Text = FitTo64(text);
  // A prefix and separator that leave no room: the text goes out, but there is nothing to tag.
  if (a.isEmpty() || t.isEmpty()) return job;

  // Starts are capped at 63 for their 6-bit fields and the title length at 31 for its 5 bits;
  // lengths are stored minus one.
  const int artistStart = std::min<int>(prefix.size(), 63);
  int artistLength = static_cast<int>(a.size()) - 1;
  const int titleStart = std::min<int>(prefix.size() + a.size() + separator.size(), 63);
  const int titleLength = std::min<int>(static_cast<int>(t.size()) - 1, 31);
  if (artistLength > 63) {
    if (titleLength != 0) return std::nullopt;
    artistLength = 63;
  }

  // The toggle flips only for a tagged text, so bit 36 changes with each new tagged item.
  toggle = !toggle;
  // Example: no prefix, separator " - ", artist "ABBA" and title "SOS" give artist start 0, length
  // 3, title start 7 and title length 2.
  const quint64 tags = quint64(toggle ? 1 : 0) << 36 | quint64(1) << 35 |
                       quint64(kRtPlusContentArtist) << 29 | quint64(artistStart) << 23 |
                       quint64(artistLength) << 17 | quint64(kRtPlusContentTitle) << 11 |
                       quint64(titleStart) << 5 | quint64(titleLength);
  job.RtPlusTags = tags;
  // Least significant byte first, so bit 36 lands in bit 4 of the fifth byte.
  for (int i = 0; i < 5; ++i) job.TagBytes[i] = static_cast<quint8>(tags >> (8 * i));
  return job;
}

QByteArray RadioTextDataBlock(const TRadioTextJob& job) {
  QByteArray block = job.Text;
  // All five tag bytes are appended even when RtPlusTags is 0, so a 64-byte text always gives a
  // 69-byte block.
  for (quint8 b : job.TagBytes) block.append(static_cast<char>(b));
  return block;
}
