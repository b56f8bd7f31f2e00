// Every layout's reader on small files: names and letter case, positions and attribute order,
// entities, white space, encodings and malformed files.
#include <gtest/gtest.h>

#include <functional>

#include "rds_bridge/core/FeedReaders.h"

namespace {

struct Expect {
  const char* name;
  QByteArray file;
  QString title;
  QString artist;
  bool parsed;
  std::optional<QString> commands = std::nullopt;
};

// Passes only when the reader reports no error, streaming the error's message when there is one so
// a failing row shows why; the row's name is attached to every failure through SCOPED_TRACE.
void Check(const Expect& c, const FeedResult& r) {
  SCOPED_TRACE(c.name);
  EXPECT_FALSE(r.Error.has_value()) << (r.Error ? r.Error->message.toStdString() : "");
  EXPECT_EQ(r.FeedTitle, c.title);
  EXPECT_EQ(r.FeedArtist, c.artist);
  // FeedParsed is checked apart from the texts because the two can disagree: an item hidden by
  // Visible is parsed with empty title and artist, and a failing artist in the palinsesto layout
  // keeps its title while leaving the feed unparsed.
  EXPECT_EQ(r.FeedParsed, c.parsed);
  // Comparing the optionals also tells "no command" (nullopt, the default for rows that leave it
  // out) from an empty command text (""), which the XautomationXl rows require.
  EXPECT_EQ(r.Commands, c.commands);
}

}  // namespace

// This layout finds SONG000 and its TITLE, ARTIST and COMMANDTEXT children by name in any letter
// case, upper-cases the command, and lets a later SONG000 overwrite only the fields it carries: in
// the third row, B replaces A while X stays.
TEST(FeedReaders, XautomationFm) {
  const Expect cases[] = {
      {"children in any order and case; command upper-cased",
       "<NowPlaying><song000><Commandtext>ta on</Commandtext><title>Song</title><ARTIST>Band</ARTIST>"
       "</song000></NowPlaying>",
       "Song", "Band", true, "TA ON"},
      {"title only", "<R><SONG000><TITLE>Only</TITLE></SONG000></R>", "Only", "", true},
      {"the later SONG000 wins for the fields it carries",
       "<R><SONG000><TITLE>A</TITLE><ARTIST>X</ARTIST></SONG000><SONG000><TITLE>B</TITLE></SONG000></R>", "B",
       "X", true},
      {"values kept as written, entities decoded",
       "<R><SONG000><TITLE>  Rock &amp; Roll </TITLE><ARTIST>AC&#47;DC</ARTIST></SONG000></R>",
       "  Rock & Roll ", "AC/DC", true},
      {"a command without title or artist parses nothing",
       "<R><SONG000><COMMANDTEXT>rt+ stop</COMMANDTEXT></SONG000></R>", "", "", false, "RT+ STOP"},
      {"other elements ignored", "<R><SONG001><TITLE>No</TITLE></SONG001></R>", "", "", false},
      {"windows-1252 without declaration", "<R><SONG000><TITLE>Caf\xE9</TITLE></SONG000></R>",
       QString::fromUtf8("Caf\xC3\xA9"), "", true},
  };
  // Every row goes through the shared song reader with this layout's tag; only the tag differs
  // between the four song layouts.
  for (const Expect& c : cases) Check(c, ReadSongFeed(c.file, ftXautomationFm));
}

// Here the ELEMENT's children are taken by position, not by name: the first is the title and the
// second the artist. So swapping the tags gives nothing parsed, and a comment does not use up a
// position.
TEST(FeedReaders, BitOnLive) {
  const Expect cases[] = {
      {"title first, artist second", "<X><element><Title>Song</Title><artist>Band</artist></element></X>",
       "Song", "Band", true},
      {"position counts, not names", "<X><ELEMENT><ARTIST>Band</ARTIST><TITLE>Song</TITLE></ELEMENT></X>", "",
       "", false},
      {"one child", "<X><ELEMENT><TITLE>Song</TITLE></ELEMENT></X>", "Song", "", true},
      {"a comment is no child element",
       "<X><ELEMENT><!-- now --><TITLE>S</TITLE><ARTIST>B</ARTIST></ELEMENT></X>", "S", "B", true},
  };
  for (const Expect& c : cases) Check(c, ReadSongFeed(c.file, ftBitOnLive));
}

// Only an element's first attribute is read, and only when it is NAME in any case. BRANO with ID
// first yields no title, and the visit ends as soon as both BRANO and ARTISTA are found, so a
// later BRANO is not read.
TEST(FeedReaders, DjPro) {
  const Expect cases[] = {
      {"first attribute NAME in any case",
       "<D><attuale><Brano name=\"Song\" len=\"3\"/><ARTISTA NAME='Band'/></attuale></D>", "Song", "Band",
       true},
      {"only the first attribute counts",
       "<D><ATTUALE><BRANO ID=\"1\" NAME=\"Song\"/><ARTISTA NAME=\"B\"/></ATTUALE></D>", "", "B", true},
      {"the visit stops once both are found",
       "<D><ATTUALE><BRANO NAME=\"A\"/><ARTISTA NAME=\"B\"/><BRANO NAME=\"C\"/></ATTUALE></D>", "A", "B",
       true},
      {"missing artist", "<D><ATTUALE><BRANO NAME=\"A\"/></ATTUALE></D>", "A", "", true},
      {"attribute entities", "<D><ATTUALE><BRANO NAME=\"&quot;Hey&quot; &lt;live&gt;\"/></ATTUALE></D>",
       "\"Hey\" <live>", "", true},
  };
  for (const Expect& c : cases) Check(c, ReadSongFeed(c.file, ftDjPro));
}

// The first attribute must be TITLE. Its value becomes the artist and the element's text the
// title, with the text's white space kept: SONG TITLE="X" holding Y gives title Y and artist X.
TEST(FeedReaders, Next) {
  const Expect cases[] = {
      {"attribute TITLE is the artist, the text the title", "<N><song Title=\"X\">Y</song></N>", "Y", "X",
       true},
      {"first attribute must be TITLE", "<N><SONG ID=\"1\" TITLE=\"X\">Y</SONG></N>", "", "", false},
      {"no attributes", "<N><SONG>Y</SONG></N>", "", "", false},
      {"white space of the text kept", "<N><SONG TITLE=\"X\">\n  Y \n</SONG></N>", "\n  Y \n", "X", true},
  };
  for (const Expect& c : cases) Check(c, ReadSongFeed(c.file, ftNext));
}

// Only the outer PALINSESTO matches in any case. ONAIR, title and interprete must match exactly,
// the first element of a name counts, and an interprete holding a child element clears both the
// artist and the parse.
TEST(FeedReaders, Networks2000) {
  const Expect cases[] = {
      {"outer element in capitals matches",
       "<?xml version=\"1.0\"?>\n<PALINSESTO>\n  <onair>\n    <title>Song</title>\n    "
       "<interprete>Band</interprete>\n"
       "  </onair>\n</PALINSESTO>\n",
       "Song", "Band", true},
      {"inner elements are exact", "<palinsesto><ONAIR><title>S</title></ONAIR></palinsesto>", "", "", false},
      {"inner title exact",
       "<palinsesto><onair><Title>S</Title><interprete>B</interprete></onair></palinsesto>", "", "B", true},
      {"empty element", "<palinsesto><onair><title/><interprete>B</interprete></onair></palinsesto>", "", "B",
       true},
      {"a failing artist clears the parse",
       "<palinsesto><onair><title>S</title><interprete>B<i>x</i></interprete></onair></palinsesto>", "S", "",
       false},
      {"the first match of a name counts",
       "<palinsesto><onair><title>1</title><title>2</title></onair></palinsesto>", "1", "", true},
      {"CDATA is one text node", "<palinsesto><onair><title><![CDATA[A&B]]></title></onair></palinsesto>",
       "A&B", "", true},
  };
  for (const Expect& c : cases) Check(c, ReadPalinsestoFeed(c.file));
}

// Visible hides the item only when it reads as a false Boolean ("FALSE" or "0"). "yes" is ignored
// and "2" counts as true. A child element or a comment inside a field makes that field fail.
TEST(FeedReaders, XautomationXl) {
  const Expect cases[] = {
      {"all fields, command not upper-cased",
       "<Item><Title>Song</Title><Artist>Band</Artist><CommandText>RT+ PAUSE</CommandText></Item>", "Song",
       "Band", true, "RT+ PAUSE"},
      {"Visible false in any case empties the item",
       "<item><Title>S</Title><Artist>B</Artist><Visible>FALSE</Visible></item>", "", "", true},
      {"Visible 0", "<item><Title>S</Title><Artist>B</Artist><Visible>0</Visible></item>", "", "", true},
      {"Visible that is no Boolean is ignored",
       "<item><Title>S</Title><Artist>B</Artist><Visible>yes</Visible></item>", "S", "B", true},
      {"Visible 2 is true", "<item><Title>S</Title><Artist>B</Artist><Visible>2</Visible></item>", "S", "B",
       true},
      {"a title holding an element fails, the artist read after it wins",
       "<item><Title>S<b>x</b></Title><Artist>B</Artist></item>", "", "B", true},
      {"a title holding an element alone leaves nothing parsed", "<item><Title>S<b>x</b></Title></item>", "",
       "", false},
      {"a failing command text empties the commands",
       "<item><Title>S</Title><CommandText>A<x/></CommandText></item>", "S", "", true, ""},
      {"inner names are exact", "<item><title>S</title><artist>B</artist></item>", "", "", false},
      {"text mixed with a comment is two nodes", "<item><Title>S<!--c-->T</Title></item>", "", "", false},
      {"blank text between the tags is no node",
       "<item>\n  <Title>\n    <![CDATA[S]]>\n  </Title>\n  <Artist>B</Artist>\n</item>\n", "S", "B", true},
      {"a title of blank text only is empty", "<item><Title> \t </Title><Artist>B</Artist></item>", "", "B",
       true},
  };
  for (const Expect& c : cases) Check(c, ReadItemFeed(c.file));
}

// Each of the four broken inputs goes to each of the six readers, 24 pairs in all, and every pair
// must report an EXmlParseError and nothing parsed.
TEST(FeedReaders, MalformedXmlIsAnErrorForEveryXmlLayout) {
  // The last input is built with an explicit length of 6 so that its leading NUL byte is kept.
  // Built from the literal alone, it would end at that NUL.
  const QByteArray broken[] = {"", "<R><SONG000><TITLE>x</TITLE>", "<R><a></b></R>",
                               QByteArray("\x00\x01<R/>", 6)};
  // std::function lets the lambdas that fix a layout for ReadSongFeed sit in one array with the
  // two one-argument readers.
  const std::function<FeedResult(const QByteArray&)> readers[] = {
      [](const QByteArray& b) { return ReadSongFeed(b, ftXautomationFm); },
      [](const QByteArray& b) { return ReadSongFeed(b, ftBitOnLive); },
      [](const QByteArray& b) { return ReadSongFeed(b, ftDjPro); },
      [](const QByteArray& b) { return ReadSongFeed(b, ftNext); },
      ReadPalinsestoFeed,
      ReadItemFeed,
  };
  for (const auto& read : readers) {
    for (const QByteArray& file : broken) {
      const FeedResult r = read(file);
      // ASSERT rather than EXPECT, because Error is dereferenced on the next line; a failure ends
      // the whole test, leaving later pairs unchecked.
      ASSERT_TRUE(r.Error.has_value()) << file.toStdString();
      EXPECT_EQ(r.Error->className, "EXmlParseError");
      EXPECT_FALSE(r.FeedParsed);
    }
  }
}
