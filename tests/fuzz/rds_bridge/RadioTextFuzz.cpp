// Transliterate and the RadioText builder. Input: byte 0 the switches (bit 0 upper case, bit 1
// the RT+ toggle before), then artist, title, prefix and separator apart by NUL bytes; artist and
// title are feed text (UTF-8), reduced to ASCII as the now-playing pass does; prefix and separator
// are 8-bit settings.
// Transliterate: plain ASCII out, one character at a time, at most two out per character in,
// ASCII without the grave accent kept, and a second pass changes nothing.
// RadioText: 64 text bytes and 5 tag bytes; one part alone goes as it is, untagged; both go as
// prefix, artist, separator, title (each part shortened to half the room when all do not fit),
// and the RT+ tags point at where artist and title stand in the text.
#include <QList>

#include <algorithm>

#include "rds_bridge/core/AsciiText.h"
#include "rds_bridge/core/RadioText.h"
#include "rds_bridge/core/Transliterate.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void CheckTransliterate(const QString& in) {
  const QString out = Transliterate(in);
  for (QChar c : out) FUZZ_CHECK(c.unicode() < 127 && c != u'`');
  FUZZ_CHECK(Transliterate(out) == out);
  const QList<uint> points = in.toUcs4();
  FUZZ_CHECK(out.size() <= 2 * points.size());
  bool plain = true;
  for (uint p : points) plain = plain && p < 127 && p != '`';
  if (plain) FUZZ_CHECK(out == in);
  // Character by character: the text cut in two reduces to the same.
  FUZZ_CHECK(Transliterate(fuzz::TextPart(in, 0, 2)) + Transliterate(fuzz::TextPart(in, 1, 2)) == out);
}

void CheckRadioText(const QByteArray& artist, const QByteArray& title, const QByteArray& prefix,
                    const QByteArray& separator, bool upper, bool toggleBefore) {
  bool toggle = toggleBefore;
  const std::optional<TRadioTextJob> job = BuildRadioText(artist, title, prefix, separator, upper, toggle);
  if (artist.isEmpty() && title.isEmpty()) {
    FUZZ_CHECK(!job && toggle == toggleBefore);
    return;
  }
  FUZZ_CHECK(job.has_value());
  FUZZ_CHECK(job->Text.size() == kRadioTextLength);
  const QByteArray block = RadioTextDataBlock(*job);
  FUZZ_CHECK(block.size() == kRadioTextLength + 5 && block.startsWith(job->Text));
  for (int i = 0; i < 5; ++i) {
    FUZZ_CHECK(job->TagBytes[i] == static_cast<quint8>(job->RtPlusTags >> (8 * i)));
    FUZZ_CHECK(static_cast<quint8>(block[kRadioTextLength + i]) == job->TagBytes[i]);
  }
  FUZZ_CHECK(job->RtPlusTags >> 37 == 0);

  if (artist.isEmpty() || title.isEmpty()) {
    FUZZ_CHECK(job->Text == FitTo64(artist + title));
    FUZZ_CHECK(job->RtPlusTags == 0 && toggle == toggleBefore);
    return;
  }
  // What goes of each part: all of it, or, when the whole does not fit, at most half the room
  // the prefix and separator leave.
  QByteArray a = artist, t = title;
  const int fixed = static_cast<int>(prefix.size() + separator.size());
  if (fixed + artist.size() + title.size() > kRadioTextLength) {
    const int room = 32 - (fixed + 1) / 2;
    if (a.size() > room) a = room <= 0 ? QByteArray() : room <= 6 ? a.left(room) : a.left(room - 3) + "...";
    if (t.size() > room) t = room <= 0 ? QByteArray() : room <= 6 ? t.left(room) : t.left(room - 3) + "...";
  }
  const auto up = [&](const QByteArray& s) { return upper ? AsciiUpper(s) : s; };
  FUZZ_CHECK(job->Text == FitTo64(up(prefix + a + separator + t)));
  if (a.isEmpty() || t.isEmpty()) {
    FUZZ_CHECK(job->RtPlusTags == 0 && toggle == toggleBefore);
    return;
  }

  const quint64 tags = job->RtPlusTags;
  const auto field = [tags](int low, int bits) {
    return static_cast<int>((tags >> low) & ((1u << bits) - 1));
  };
  FUZZ_CHECK(toggle != toggleBefore && field(36, 1) == (toggle ? 1 : 0) && field(35, 1) == 1);
  FUZZ_CHECK(field(29, 6) == kRtPlusContentArtist && field(11, 6) == kRtPlusContentTitle);
  const int artistStart = field(23, 6), artistLength = field(17, 6) + 1;
  const int titleStart = field(5, 6), titleLength = field(0, 5) + 1;
  const int realTitleStart = static_cast<int>(prefix.size() + a.size() + separator.size());
  FUZZ_CHECK(artistStart == std::min<int>(prefix.size(), 63) && artistLength == a.size());
  FUZZ_CHECK(titleStart == std::min(realTitleStart, 63) && titleLength == std::min<int>(t.size(), 32));
  // A receiver cuts artist and title out of the text where the tags say.
  if (prefix.size() <= 63 && artistStart + artistLength <= kRadioTextLength)
    FUZZ_CHECK(job->Text.mid(artistStart, artistLength) == up(a));
  if (realTitleStart <= 63 && titleStart + titleLength <= kRadioTextLength)
    FUZZ_CHECK(job->Text.mid(titleStart, titleLength) == up(t).left(titleLength));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const QByteArray bytes = fuzz::Bytes(data, size);
  const QList<QByteArray> parts = bytes.mid(1).split('\0');
  const QString feedArtist = QString::fromUtf8(parts.value(0)), feedTitle = QString::fromUtf8(parts.value(1));
  CheckTransliterate(feedArtist);
  CheckTransliterate(feedTitle);
  CheckTransliterate(QString::fromUtf8(bytes));
  CheckRadioText(Transliterate(feedArtist).toLatin1(), Transliterate(feedTitle).toLatin1(), parts.value(2),
                 parts.size() > 3 ? parts[3] : QByteArray(" - "), (data[0] & 1) != 0, (data[0] & 2) != 0);
  // A short text in n characters: the text, its start, or its start and "...".
  const int n = static_cast<int>(data[0] % 70) - 2;
  const QByteArray s = ShortenWithEllipsis(parts.value(0), n);
  const QByteArray& whole = parts.value(0);
  if (n <= 0 || whole.isEmpty())
    FUZZ_CHECK(s.isEmpty());
  else if (whole.size() <= n)
    FUZZ_CHECK(s == whole);
  else
    FUZZ_CHECK(s == (n <= 6 ? whole.left(n) : whole.left(n - 3) + "..."));
  return 0;
}
