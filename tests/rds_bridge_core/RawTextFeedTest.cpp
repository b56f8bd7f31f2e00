// The raw-text layout: fields cut at separators, or lines marked by IDs; and the preview.
#include <gtest/gtest.h>

#include "rds_bridge/core/FeedReaders.h"

namespace {
// Default options as the cases use them: ';' separates, field 0 is the title, field 1 the artist,
// and no IDs.
const RawTextOptions kRawDefaults;
}  // namespace

TEST(RawTextFeed, FieldsAndIds) {
  struct Raw {
    const char* name;
    QByteArray file;
    RawTextOptions options;
    QString title;
    QString artist;
  };
  RawTextOptions ids;
  ids.TitleId = "T:";
  ids.ArtistId = "A:";
  RawTextOptions pipes;
  pipes.Separators = "|-";
  // With "|-" every listed character is a separator. "Band - Song|x" splits into "Band ", " Song"
  // and "x". Leading blanks are skipped, giving title "Song" and artist "Band ".
  pipes.TitleItem = 1;
  pipes.ArtistItem = 0;
  RawTextOptions must;
  must.MustArtistAndTitle = true;
  RawTextOptions far;
  far.TitleItem = 5;
  // In "an ID inside the line", "T:" is found at position 1. The reader then drops as many leading
  // characters as the ID is long, which leaves ":Song". Only when both IDs are set are lines
  // matched by ID; otherwise fields are cut.
  const Raw cases[] = {
      {"one line", "Song;Artist", kRawDefaults, "Song", "Artist"},
      {"lines are joined", "Song;\r\nArtist\r\n", kRawDefaults, "Song", "Artist"},
      {"empty fields do not count", ";;Song;;Artist", kRawDefaults, "Song", "Artist"},
      {"leading blanks skipped, trailing kept", "  Song  ;  Artist", kRawDefaults, "Song  ", "Artist"},
      {"a quoted stretch keeps its separator and quotes", "\"A;B\";C", kRawDefaults, "\"A;B\"", "C"},
      {"every character separates", "Band - Song|x", pipes, "Song", "Band "},
      {"item beyond the fields gives nothing", "a;b", far, "", "b"},
      {"IDs", "x\nT:Song\nA:Artist\n", ids, "Song", "Artist"},
      {"an ID inside the line drops as many characters", "xT:Song\nA:B", ids, ":Song", "B"},
      {"one line may give both", "T:A:x", ids, "A:x", "A:x"},
      {"both IDs needed, else fields", "T:Song;A:Artist", RawTextOptions{"T:", "", 0, 1, ";", false},
       "T:Song", "A:Artist"},
      {"artist and title both required", "Song", must, "", ""},
      {"code page without mark", "Caf\xE9;B", kRawDefaults, QString::fromUtf8("Caf\xC3\xA9"), "B"},
      {"UTF-8 with mark",
       "\xEF\xBB\xBF"
       "Caf\xC3\xA9;B",
       kRawDefaults, QString::fromUtf8("Caf\xC3\xA9"), "B"},
      {"empty file", "", kRawDefaults, "", ""},
  };
  for (const Raw& c : cases) {
    SCOPED_TRACE(c.name);
    const FeedResult r = ReadRawTextFeed(c.file, c.options);
    // Every case parses without error, including the empty file and a file where both parts are
    // required, and the raw layout never yields commands.
    EXPECT_TRUE(r.FeedParsed);
    EXPECT_FALSE(r.Error.has_value());
    EXPECT_EQ(r.FeedTitle, c.title);
    EXPECT_EQ(r.FeedArtist, c.artist);
    EXPECT_FALSE(r.Commands.has_value());
  }
}

TEST(RawTextFeed, PreviewKeepsOutputsOnEmptySamples) {
  QString artist = "old artist", title = "old title";
  QStringList lines{"stale"};
  // Default options on all-empty samples keep the earlier artist and title and clear the line
  // list.
  PreviewRawTextFeed({"", ""}, kRawDefaults, artist, title, &lines);
  EXPECT_EQ(artist, "old artist");
  EXPECT_EQ(title, "old title");
  EXPECT_TRUE(lines.isEmpty());

  RawTextOptions ids;
  ids.TitleId = "T:";
  ids.ArtistId = "A:";
  // With IDs set, the same empty samples do overwrite both outputs with empty text, and the line
  // list gets one empty entry per sample.
  PreviewRawTextFeed({"", ""}, ids, artist, title, &lines);
  EXPECT_EQ(artist, "");
  EXPECT_EQ(title, "");
  EXPECT_EQ(lines, QStringList({"", ""}));

  // The line list receives the fields found, with the trailing separator of "S;" giving no extra
  // field.
  PreviewRawTextFeed({"S;", "B"}, kRawDefaults, artist, title, &lines);
  EXPECT_EQ(title, "S");
  EXPECT_EQ(artist, "B");
  EXPECT_EQ(lines, QStringList({"S", "B"}));
}

TEST(RawTextFeed, ReadFeedPicksTheReaderOfTheLayout) {
  EXPECT_EQ(ReadFeed("S;A", ftRawText, kRawDefaults).FeedArtist, "A");
  EXPECT_EQ(ReadFeed("<R><SONG TITLE=\"A\">S</SONG></R>", ftNext, kRawDefaults).FeedArtist, "A");
  EXPECT_EQ(ReadFeed("<item><Artist>A</Artist></item>", ftXautomationXl, kRawDefaults).FeedArtist, "A");
  EXPECT_EQ(ReadFeed("<palinsesto><onair><interprete>A</interprete></onair></palinsesto>", ftNetworks2000,
                     kRawDefaults)
                .FeedArtist,
            "A");
  // An unknown layout number, negative or out of range, or ftNone gives an unparsed result without
  // an error.
  for (int type : {7, -1, int(ftNone)}) {
    const FeedResult r = ReadFeed("<R/>", type, kRawDefaults);
    EXPECT_FALSE(r.FeedParsed);
    EXPECT_FALSE(r.Error.has_value());
  }
}
