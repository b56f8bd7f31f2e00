#pragma once
// The readers of the seven now-playing layouts. Each takes the file's bytes and gives title,
// artist, whether its elements were found, and (layouts 0 and 4) the command text of the item.
//
//   0 Xautomation FM  SONG000 children TITLE, ARTIST, COMMANDTEXT          (simple parser)
//   1 Networks 2000   palinsesto/onair/title, interprete                    (document)
//   2 raw text        ID lines, or fields cut at separator characters
//   3 BitOnLive       ELEMENT: child 0 TITLE, child 1 ARTIST                 (simple parser)
//   4 Xautomation XL  item/Title, Artist, CommandText, Visible               (document)
//   5 DjPro           ATTUALE: BRANO and ARTISTA, each by its first attribute NAME (simple parser)
//   6 Next            SONG: first attribute TITLE is the artist, its text the title (simple parser)
//
// Simple-parser layouts match element and attribute names in any letter case and keep values as
// written. Document layouts match the outer element in any letter case and the inner elements
// exactly; an inner element whose text cannot be read (it holds elements, or several text nodes)
// counts as a failed read of that field only.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

struct TBridgeSettings;

#include "rds_bridge/core/FeedError.h"

enum TFeedType : int {
  ftXautomationFm = 0,
  ftNetworks2000 = 1,
  ftRawText = 2,
  ftBitOnLive = 3,
  ftXautomationXl = 4,
  ftDjPro = 5,
  ftNext = 6,
  ftNone = 65535,
};

struct FeedResult {
  QString FeedTitle;
  QString FeedArtist;
  bool FeedParsed = false;
  std::optional<QString> Commands;  // set when the file replaces the pass's command string
  std::optional<FeedError> Error;   // the file could not be read or parsed
};

// Layouts 0, 3, 5 and 6.
FeedResult ReadSongFeed(const QByteArray& bytes, int feedType);
// Layout 1.
FeedResult ReadPalinsestoFeed(const QByteArray& bytes);
// Layout 4.
FeedResult ReadItemFeed(const QByteArray& bytes);

// The raw-text layout's settings (IDs and separators as text; a separator is any character of
// `Separators`, compared by its 8-bit code).
struct RawTextOptions {
  QString TitleId;
  QString ArtistId;
  int TitleItem = 0;
  int ArtistItem = 1;
  QByteArray Separators = ";";
  bool MustArtistAndTitle = false;
};
// The raw-text reader's options as the settings give them.
RawTextOptions RawOptionsOf(const TBridgeSettings& settings);

// The lines of a raw-text file as the reader takes them: the text decoded by its byte-order mark
// (Windows-1252 without one), cut at CR LF, LF or CR.
QStringList RawTextFileLines(const QByteArray& bytes);
// Layout 2 on the lines of a file: ID mode when both IDs are set, else fields. `fileLines`, when
// given, receives what the reader leaves in its line list (the lines in ID mode, the fields
// otherwise).
FeedResult ReadRawTextFeed(const QByteArray& bytes, const RawTextOptions& options,
                           QStringList* fileLines = nullptr);
// The configuration window's preview on sample lines: sets the two outputs, except that sample
// lines that join to nothing in separator mode leave them as they were.
void PreviewRawTextFeed(const QStringList& sampleLines, const RawTextOptions& options, QString& previewArtist,
                        QString& previewTitle, QStringList* fileLines = nullptr);

// The reader of a layout (0 to 6); another layout reads nothing.
FeedResult ReadFeed(const QByteArray& bytes, int feedType, const RawTextOptions& rawOptions);
