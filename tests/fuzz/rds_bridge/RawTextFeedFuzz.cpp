// The raw-text now-playing reader on any file with settings from the input. Input: a first line
// of settings (byte 0: bit 0 ID mode, bit 1 artist and title required; byte 1 title item; byte 2
// artist item; then separators, title ID and artist ID apart by 0x1F), the rest the file.
// Invariants: title and artist never hold a line end; in ID mode each comes from a line holding
// its ID, minus as many characters as the ID has; in field mode each is a field that starts with
// no blank; with both required, both or neither are given; the settings window's preview of the
// same lines agrees. Files written from the input's fields read back as written.
#include <QStringEncoder>

#include "platform/Win1252.h"
#include "rds_bridge/core/FeedReaders.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

RawTextOptions OptionsFrom(const QByteArray& line) {
  RawTextOptions o;
  const auto at = [&](int i) { return i < line.size() ? static_cast<signed char>(line[i]) : 0; };
  const QList<QByteArray> texts = line.mid(3).split('\x1F');
  o.Separators = texts.value(0);
  if (at(0) & 1) {
    o.TitleId = win1252::Decode(texts.value(1));
    o.ArtistId = win1252::Decode(texts.value(2));
  }
  o.MustArtistAndTitle = (at(0) & 2) != 0;
  o.TitleItem = at(1) % 8;
  o.ArtistItem = at(2) % 8;
  return o;
}

bool FromLineWithId(const QString& value, const QString& id, const QStringList& lines) {
  for (const QString& line : lines)
    if (line.contains(id) && line.mid(id.size()) == value) return true;
  return false;
}

// A field as the separator rule leaves it: no separator, quote, line end or NUL, no leading blank;
// and no byte-order mark, which a decoder may take for the file's own.
QString PlainField(const QString& s, const QString& cut) {
  QString f;
  for (QChar c : s)
    if (!cut.contains(c) && c != u'"' && c != u'\r' && c != u'\n' && c != QChar(0) && c != QChar(0xFEFF))
      f += c;
  while (f.startsWith(u' ')) f.remove(0, 1);
  return f;
}

// The file in the code page, or as UTF-8 or UTF-16 with a byte-order mark when it does not fit.
QByteArray Encoded(const QString& text, int how) {
  if (how % 3 == 0 && !win1252::Encode(text, '\0').contains('\0')) return win1252::Encode(text);
  if (how % 3 == 1) return "\xEF\xBB\xBF" + text.toUtf8();
  QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
  return utf16.encode(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  const qsizetype nl = bytes.indexOf('\n');
  const RawTextOptions o = OptionsFrom(nl < 0 ? bytes : bytes.left(nl));
  const QByteArray file = nl < 0 ? QByteArray() : bytes.mid(nl + 1);
  const bool idMode = !o.TitleId.isEmpty() && !o.ArtistId.isEmpty();

  QStringList lines;
  const FeedResult r = ReadRawTextFeed(file, o, &lines);
  FUZZ_CHECK(r.FeedParsed && !r.Error && !r.Commands);
  for (const QString* v : {&r.FeedTitle, &r.FeedArtist})
    FUZZ_CHECK(!v->contains(u'\r') && !v->contains(u'\n'));
  if (o.MustArtistAndTitle) FUZZ_CHECK(r.FeedTitle.isEmpty() == r.FeedArtist.isEmpty());
  if (idMode) {
    if (!r.FeedTitle.isEmpty()) FUZZ_CHECK(FromLineWithId(r.FeedTitle, o.TitleId, lines));
    if (!r.FeedArtist.isEmpty()) FUZZ_CHECK(FromLineWithId(r.FeedArtist, o.ArtistId, lines));
  } else {
    for (const QString* v : {&r.FeedTitle, &r.FeedArtist})
      FUZZ_CHECK(v->isEmpty() || (lines.contains(*v) && !v->startsWith(u' ')));
  }

  // The preview of the same lines: in ID mode the reader leaves them in its list.
  if (idMode) {
    QString previewArtist = "-", previewTitle = "-";
    PreviewRawTextFeed(lines, o, previewArtist, previewTitle);
    if (!o.MustArtistAndTitle) FUZZ_CHECK(previewArtist == r.FeedArtist && previewTitle == r.FeedTitle);
  }

  // Written fields read back: "title;artist" in field mode, "T:title" and "A:artist" lines in ID
  // mode, in any encoding the reader knows.
  const QString text = QString::fromUtf8(file);
  const QString title = PlainField(fuzz::TextPart(text, 0, 2), ";:"),
                artist = PlainField(fuzz::TextPart(text, 1, 2), ";:");
  const int how = size > 0 ? data[0] / 4 : 0;
  RawTextOptions fields;
  const FeedResult f = ReadRawTextFeed(Encoded(title + ";" + artist + "\r\n", how), fields);
  FUZZ_CHECK(f.FeedTitle == (title.isEmpty() ? artist : title));
  FUZZ_CHECK(f.FeedArtist == (title.isEmpty() ? QString() : artist));
  RawTextOptions ids;
  ids.TitleId = "T:";
  ids.ArtistId = "A:";
  const FeedResult i = ReadRawTextFeed(Encoded("A:" + artist + "\nT:" + title + "\n", how), ids);
  FUZZ_CHECK(i.FeedTitle == title && i.FeedArtist == artist);
  return 0;
}
