// The raw-text layout: lines with an ID before the title and the artist, or fields cut at
// separator characters.
#include "platform/XmlText.h"
#include "rds_bridge/core/BridgeSettings.h"
#include "rds_bridge/core/FeedReaders.h"
#include "rds_bridge/core/T_Utils.h"

namespace {

// The lines of a text file: CR LF, LF and CR each end a line; a last line end adds no line.
QStringList SplitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') continue;
    lines.append(text.mid(start, i - start));
    if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.append(text.mid(start));
  return lines;
}

struct RawFields {
  QString title;
  QString artist;
  bool joinedEmpty = false;  // separator mode found no text at all
};

RawFields ReadRawLines(const QStringList& lines, const RawTextOptions& o, QStringList& fileLines) {
  RawFields f;
  if (!o.TitleId.isEmpty() && !o.ArtistId.isEmpty()) {
    fileLines = lines;
    for (const QString& line : lines) {
      // The ID may stand anywhere in the line; the line loses as many characters as the ID has.
      if (line.contains(o.TitleId)) f.title = line.mid(o.TitleId.size());
      if (line.contains(o.ArtistId)) f.artist = line.mid(o.ArtistId.size());
      if (!f.title.isEmpty() && !f.artist.isEmpty()) break;
    }
    return f;
  }
  const QString joined = lines.join(QString());
  fileLines.clear();
  if (joined.isEmpty()) {
    f.joinedEmpty = true;
    return f;
  }
  SplitQuoted(o.Separators, " ", joined, &fileLines);
  if (o.ArtistItem >= 0 && o.ArtistItem < fileLines.size()) f.artist = fileLines[o.ArtistItem];
  if (o.TitleItem >= 0 && o.TitleItem < fileLines.size()) f.title = fileLines[o.TitleItem];
  return f;
}

}  // namespace

RawTextOptions RawOptionsOf(const TBridgeSettings& settings) {
  RawTextOptions o;
  o.TitleId = settings.RawTitleIDString;
  o.ArtistId = settings.RawArtistIDString;
  o.TitleItem = settings.RawTitleItem;
  o.ArtistItem = settings.RawArtistItem;
  o.Separators = settings.RawTextSeparator;
  o.MustArtistAndTitle = settings.RawMustArtistAndTitle;
  return o;
}

QStringList RawTextFileLines(const QByteArray& bytes) {
  return SplitLines(DecodeTextWithBom(bytes));
}

FeedResult ReadRawTextFeed(const QByteArray& bytes, const RawTextOptions& options, QStringList* fileLines) {
  FeedResult r;
  r.FeedParsed = true;
  QStringList lines;
  const RawFields f = ReadRawLines(RawTextFileLines(bytes), options, lines);
  r.FeedTitle = f.title;
  r.FeedArtist = f.artist;
  if (options.MustArtistAndTitle && (r.FeedArtist.isEmpty() || r.FeedTitle.isEmpty())) {
    r.FeedArtist.clear();
    r.FeedTitle.clear();
  }
  if (fileLines) *fileLines = lines;
  return r;
}

void PreviewRawTextFeed(const QStringList& sampleLines, const RawTextOptions& options, QString& previewArtist,
                        QString& previewTitle, QStringList* fileLines) {
  QStringList lines;
  const RawFields f = ReadRawLines(sampleLines, options, lines);
  if (fileLines) *fileLines = lines;
  if (f.joinedEmpty) return;
  previewArtist = f.artist;
  previewTitle = f.title;
}
