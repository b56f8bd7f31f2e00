// The word filter: its rules in list order, word_filter.txt read and written, and the one-time
// conversion of the older wordfilter.txt.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "rds_bridge/core/WordFilter.h"
#include "tests/common/TestSupport.h"

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Builds an entry whose item holds the mode in value and the replacement in value2.
WordFilterEntry Entry(const QString& word, const QString& mode, const QString& replacement = {}) {
  return {word, {mode, replacement}};
}

// Load and save take a folder ending in '/' and append the file names to it.
QString Folder(const QTemporaryDir& dir) {
  return dir.path() + "/";
}

}  // namespace

TEST(WordFilterRules, Table) {
  struct Case {
    const char* name;
    TWordFilterList list;
    QString text;
    bool hit;
    QString after;
  };
  // Whole Word matches only the entire text and Any Occurrence matches a substring, both ignoring
  // case. The mode text is matched ignoring case, and an unknown mode never hits. Replace with
  // swaps every occurrence in any case and never counts as a hit. Rules run in list order, and the
  // first hit stops them.
  const Case cases[] = {
      {"whole word, other case", {Entry("news", "Whole Word")}, "NEWS", true, "NEWS"},
      {"whole word, only part of the text",
       {Entry("news", "Whole Word")},
       "Evening news",
       false,
       "Evening news"},
      {"any occurrence inside",
       {Entry("news", "Any Occurrence")},
       "Evening NeWs today",
       true,
       "Evening NeWs today"},
      {"any occurrence, whole text", {Entry("news", "Any Occurrence")}, "news", true, "news"},
      {"mode text in capitals", {Entry("news", "WHOLE WORD")}, "News", true, "News"},
      {"unknown mode never hits", {Entry("news", "Block")}, "news", false, "news"},
      {"replace every occurrence, any case",
       {Entry("feat.", "Replace with", "ft")},
       "A feat. B FEAT. C",
       false,
       "A ft B ft C"},
      {"replace, then an occurrence hit",
       {Entry("feat.", "Replace with", "ft"), Entry("ft", "Any Occurrence")},
       "Song feat. X",
       true,
       "Song ft X"},
      {"first hit stops, later replacements are not applied",
       {Entry("song", "Any Occurrence"), Entry("song", "Replace with", "tune")},
       "A Song",
       true,
       "A Song"},
      {"replacement with an empty word changes nothing",
       {Entry("", "Replace with", "x")},
       "abc",
       false,
       "abc"},
      {"empty word is found nowhere", {Entry("", "Any Occurrence")}, "abc", false, "abc"},
      {"letters beyond a..z in whole word compare exactly",
       {Entry(QString::fromUtf8("caf\xC3\xA9"), "Whole Word")},
       QString::fromUtf8("CAF\xC3\x89"),
       false,
       QString::fromUtf8("CAF\xC3\x89")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString text = c.text;
    // IsFiltered returns the hit and leaves the text as the rules before the stop changed it.
    EXPECT_EQ(IsFiltered(c.list, true, text), c.hit);
    EXPECT_EQ(text, c.after);
  }
}

TEST(WordFilterRules, FilterOffTouchesNothing) {
  const TWordFilterList list{Entry("a", "Replace with", "b"), Entry("x", "Any Occurrence")};
  QString text = "a x";
  // The second argument switches the filter off. Then no rule runs, neither replacement nor match,
  // for one text or for title and artist.
  EXPECT_FALSE(IsFiltered(list, false, text));
  EXPECT_EQ(text, "a x");
  QString title = "a x", artist = "x";
  EXPECT_FALSE(FilterTitleAndArtist(list, false, title, artist));
  EXPECT_EQ(title, "a x");
  EXPECT_EQ(artist, "x");
}

TEST(WordFilterRules, TitleFirstThenArtist) {
  const TWordFilterList list{Entry("feat.", "Replace with", "ft"), Entry("Bad Band", "Whole Word")};
  // The artist hits: both are emptied; the caller logs them as the filter left them.
  QString title = "Song feat. X", artist = "bad band", loggedTitle, loggedArtist;
  // The title is filtered first: "feat." becomes "ft", with no hit. The artist then hits Whole
  // Word, so both outputs are emptied. The log pointers receive the texts as they stood before
  // being emptied.
  EXPECT_TRUE(FilterTitleAndArtist(list, true, title, artist, &loggedTitle, &loggedArtist));
  EXPECT_TRUE(title.isEmpty());
  EXPECT_TRUE(artist.isEmpty());
  EXPECT_EQ(loggedTitle, "Song ft X");
  EXPECT_EQ(loggedArtist, "bad band");

  // The title hits: the artist is not looked at, so its replacement is not made.
  QString t2 = "BAD BAND", a2 = "A feat. B";
  // "BAD BAND" hits as a title, so the artist is left as given and its "feat." is not replaced.
  EXPECT_TRUE(FilterTitleAndArtist(list, true, t2, a2, &loggedTitle, &loggedArtist));
  EXPECT_EQ(loggedArtist, "A feat. B");

  // No hit: the replacements stay in both.
  QString t3 = "One feat. Two", a3 = "Three feat. Four";
  // Without a hit the result is false, and both texts keep their replacements.
  EXPECT_FALSE(FilterTitleAndArtist(list, true, t3, a3));
  EXPECT_EQ(t3, "One ft Two");
  EXPECT_EQ(a3, "Three ft Four");
}

TEST(WordFilterRules, ReplacementThatWouldGrowTheTextTooFarIsNotApplied) {
  // Four entries of 255 characters each would multiply a title 255-fold four times over.
  const TWordFilterList list(4, Entry("a", "Replace with", QString(255, 'a')));
  QString text = "a";
  QStringList notApplied;
  EXPECT_FALSE(IsFiltered(list, true, text, &notApplied));
  EXPECT_EQ(text, QString(255, 'a'));  // the first fits, the result of the others would not
  EXPECT_EQ(notApplied, QStringList({"a", "a", "a"}));

  // Up to the limit it applies; a text already longer is still shortened or kept in length.
  const TWordFilterList fits{Entry("x", "Replace with", "yy")};
  // Doubling half the limit lands exactly on kMaxReplacedText, which is still applied, so the
  // limit is inclusive.
  text = QString(kMaxReplacedText / 2, 'x');
  EXPECT_FALSE(IsFiltered(fits, true, text));
  EXPECT_EQ(text.size(), kMaxReplacedText);
  const TWordFilterList shrinks{Entry("yy", "Replace with", "z"), Entry("z", "Replace with", "w")};
  // The text starts at twice the limit. "yy"→"z" halves it and "z"→"w" keeps its length. Neither
  // grows it, so both apply, and nothing is reported.
  text = QString(2 * kMaxReplacedText, 'y');
  notApplied.clear();
  EXPECT_FALSE(IsFiltered(shrinks, true, text, &notApplied));
  EXPECT_EQ(text, QString(kMaxReplacedText, 'w'));
  EXPECT_TRUE(notApplied.isEmpty());
}

TEST(WordFilterFile, LinesAndFields) {
  QTemporaryDir dir;
  // Fields are split at the byte FF, and lines may end in CRLF, LF or nothing. A line needs a word
  // and a mode, or it is skipped. Blanks before a field are dropped, and quotes are ordinary
  // characters. Seven lines give five entries.
  const QByteArray file =
      "news\xFFWhole Word\xFF\r\n"
      "feat.\xFFReplace with\xFF  ft\r\n"  // blanks before a field are dropped
      "lonely\r\n"                         // one field: skipped
      "\"quoted; word\"\xFF"
      "Any Occurrence\r\n"       // quotes are ordinary characters
      "\xFFWhole Word\xFF\r\n"   // empty word: one field left, skipped
      "caf\xE9\xFFWhole Word\n"  // LF only, code page byte
      "last\xFF"
      "Any Occurrence";  // no line end
  ASSERT_TRUE(WriteFile(Folder(dir) + "word_filter.txt", file));
  const TWordFilterList list = LoadWordFilter(Folder(dir));
  ASSERT_EQ(list.size(), 5);
  EXPECT_EQ(list[0].word, "news");
  EXPECT_EQ(list[0].item.value, "Whole Word");
  EXPECT_EQ(list[0].item.value2, "");
  EXPECT_EQ(list[1].item.value2, "ft");
  EXPECT_EQ(list[2].word, "\"quoted; word\"");
  EXPECT_EQ(list[3].word, QString::fromUtf8("caf\xC3\xA9"));
  EXPECT_EQ(list[4].word, "last");
}

TEST(WordFilterFile, SavedListSurvivesARestart) {
  QTemporaryDir dir;
  const TWordFilterList list{Entry("say \"hi\"", "Any Occurrence"), Entry("feat.", "Replace with", "ft"),
                             Entry(QString::fromUtf8("\xC3\xA9t\xC3\xA9"), "Whole Word")};
  ASSERT_EQ(SaveWordFilter(Folder(dir), list), QString());
  // Each saved line is word, FF, mode, FF, replacement (even when empty) and CRLF. Text is in the
  // single-byte code page, so é is written as E9.
  EXPECT_EQ(ReadFile(Folder(dir) + "word_filter.txt"),
            QByteArray("say \"hi\"\xFF"
                       "Any Occurrence\xFF\r\nfeat.\xFFReplace with\xFF"
                       "ft\r\n\xE9t\xE9\xFFWhole Word\xFF\r\n"));
  const TWordFilterList back = LoadWordFilter(Folder(dir));
  ASSERT_EQ(back.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(back[i].word, list[i].word);
    EXPECT_EQ(back[i].item.value, list[i].item.value);
    EXPECT_EQ(back[i].item.value2, list[i].item.value2);
  }
}

TEST(WordFilterFile, OwnFileThatBeginsLikeAByteOrderMarkLoadsBackTheSame) {
  QTemporaryDir dir;
  // These words make the saved file begin with FE, or with EF BB BF, as a byte-order mark would.
  // Loading must still read them as code-page text and give the same words back.
  const QString thorn = QString::fromUtf8("\xC3\xBE");                     // the byte FE
  const QString utf8Mark = QString::fromUtf8("\xC3\xAF\xC2\xBB\xC2\xBF");  // EF BB BF
  for (const QString& first : {thorn, thorn + "x", utf8Mark + "x"}) {
    SCOPED_TRACE(first.toStdString());
    const TWordFilterList list{Entry(first, "Whole Word"), Entry("feat.", "Replace with", "ft")};
    ASSERT_EQ(SaveWordFilter(Folder(dir), list), QString());
    const TWordFilterList back = LoadWordFilter(Folder(dir));
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].word, first);
    EXPECT_EQ(back[0].item.value, "Whole Word");
    EXPECT_EQ(back[1].item.value2, "ft");
  }
}

TEST(WordFilterFile, FileWrittenAsUnicodeWithAByteOrderMarkIsRead) {
  QTemporaryDir dir;
  const QString text = QString::fromUtf8(
      "caf\xC3\xA9\xC3\xBFWhole Word\r\nnews\xC3\xBF"
      "Any Occurrence\r\n");
  // Writes the same text as UTF-16 little- and big-endian, each with its mark, and then as UTF-8
  // with a mark. The separator appears here as the character U+00FF, and all three files must load
  // to the same two entries.
  QByteArray le("\xFF\xFE"), be("\xFE\xFF");
  for (QChar c : text) {
    const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
    le.append(low).append(high);
    be.append(high).append(low);
  }
  for (const QByteArray& bytes : {le, be, "\xEF\xBB\xBF" + text.toUtf8()}) {
    ASSERT_TRUE(WriteFile(Folder(dir) + "word_filter.txt", bytes));
    const TWordFilterList list = LoadWordFilter(Folder(dir));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].word, QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_EQ(list[1].item.value, "Any Occurrence");
  }
}

TEST(WordFilterFile, OldFileIsConvertedOnce) {
  QTemporaryDir dir;
  const QString f = Folder(dir);
  ASSERT_TRUE(WriteFile(f + "word_filter.txt", "gone\xFFWhole Word\xFF\r\n"));
  ASSERT_TRUE(WriteFile(f + "wordfilter.txt_old", "an earlier copy"));
  ASSERT_TRUE(WriteFile(f + "wordfilter.txt",
                        "news\xA7Whole Word\r\nno separator\r\nA\xA7"
                        "B\xA7"
                        "Any Occurrence\r\n"));

  // The older wordfilter.txt splits each line at the first '§' only, and a line without one is
  // dropped. On load it takes precedence over word_filter.txt and is converted: the new file is
  // rewritten in the FF format, the old file replaces wordfilter.txt_old, and wordfilter.txt is
  // removed.
  TWordFilterList list = LoadWordFilter(f);
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].word, "news");
  EXPECT_EQ(list[0].item.value, "Whole Word");
  EXPECT_EQ(list[1].word, "A");
  EXPECT_EQ(list[1].item.value, QString::fromUtf8("B\xC2\xA7"
                                                  "Any Occurrence"));  // after the first only
  EXPECT_FALSE(QFile::exists(f + "wordfilter.txt"));
  EXPECT_EQ(ReadFile(f + "wordfilter.txt_old").left(4), QByteArray("news"));
  EXPECT_EQ(ReadFile(f + "word_filter.txt"), QByteArray("news\xFFWhole Word\xFF\r\nA\xFF"
                                                        "B\xA7"
                                                        "Any Occurrence\xFF\r\n"));

  // The operator edits the list; the next start reads the edits, not the old file again.
  ASSERT_EQ(SaveWordFilter(f, {Entry("edited", "Any Occurrence")}), QString());
  // With the old file renamed away, this load reads the saved edits and does not convert again.
  list = LoadWordFilter(f);
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list[0].word, "edited");
}

TEST(WordFilterFile, MissingFileGivesAnEmptyList) {
  QTemporaryDir dir;
  EXPECT_TRUE(LoadWordFilter(Folder(dir)).isEmpty());
  // A folder that does not exist also gives an empty list rather than an error.
  EXPECT_TRUE(LoadWordFilter(Folder(dir) + "no/such/folder/").isEmpty());
}

TEST(WordFilterItem, TextsPassTheCodePageAndAreCut) {
  // The texts go through the single-byte code page, so the arrow becomes '?'. The replacement is
  // then cut from 301 to 255 characters.
  const Twordfilter_item item =
      MakeFilterItem("Replace with", QString::fromUtf8("\xE2\x86\x92") + QString(300, 'r'));
  EXPECT_EQ(item.value, "Replace with");
  EXPECT_EQ(item.value2.size(), 255);
  EXPECT_EQ(item.value2.front(), QChar('?'));
}
