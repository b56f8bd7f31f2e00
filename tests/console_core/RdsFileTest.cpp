// .rds files: a full data set written byte for byte as the fixture holds it and read back from
// it; the keys' defaults and rules (AF code range, PI text, PSN_Enabled, the mute key and the
// version); texts and names cut to their fields; bad values and unreadable files refused whole;
// other keys of an existing file kept; a save that cannot be written.
#include <gtest/gtest.h>

#include <QDir>

#include "console/core/rds/RdsFile.h"
#include "platform/IniFile.h"
#include "tests/console/SettingsFileFixture.h"

namespace {

// The fixture file that the full data set must match byte for byte, both when saving and when
// loading.
const QString kFixture = FixturePath("full_data_set.rds");
// The lowest frequency passed to every load. Whether AF code 0 is accepted depends on it: with
// 87.5 it is kept, with this value it becomes an empty slot.
constexpr double kStandardLowest = 87.6;

// Builds an AF list record with codes and names in order and the count code set to the base plus
// the number of entries. The load tests show one entry giving 225; the quint8 cast wraps larger
// totals.
TAfListRecord List(const QByteArray& name, const QList<std::pair<int, QByteArray>>& entries) {
  TAfListRecord list;
  list.ListName = name;
  for (int k = 0; k < entries.size(); ++k) {
    list.AfCodes[k] = static_cast<quint8>(entries[k].first);
    list.AfNames[k] = entries[k].second;
  }
  list.CountCode = static_cast<quint8>(kAfCountBase + entries.size());
  return list;
}

// The data set of the fixture, as its maker describes it.
TRdsDataSet FullDataSet() {
  // The data set of the fixture. PS entries 0 to 2 are explicit with durations 5, 10 and 255; the
  // others are "PS nn" with duration i. RT durations cycle from 1 to 10.
  TRdsDataSet d;
  d.StationId = "VX RADIO 101.7";
  // The leading spaces of "  AB" check that leading blanks survive a save and load through the
  // 0xFF bytes tested below.
  const QStringList ps{"  AB", "RADIO 1", QString::fromUtf8(" Zürich")};
  for (int i = 0; i < kPsCount; ++i)
    d.Ps[i] = i < 3 ? TRdsTextEntry{ps[i], QList<int>{5, 10, 255}[i]}
                    : TRdsTextEntry{QString::asprintf("PS %02d", i + 1), i};
  d.AfLists[0] = List("Main list", {{106, "Main Freq"}, {75, "Z\xFCrich"}, {138, "Alt 2"}});
  d.AfLists[2] = List("Coast", {{1, "low"}, {204, "high"}});
  d.Pty = 10;
  d.PiText = "D3A1";
  const QStringList rt{" Hello world", QString::fromUtf8("News at 6 – traffic")};
  for (int i = 0; i < kRtCount; ++i)
    d.Rt[i] = {i < 2 ? rt[i] : QStringLiteral("RadioText number %1").arg(i + 1), i % 10 + 1};
  d.Tp = true;
  d.Music = true;
  d.Stereo = true;
  d.Compressed = true;
  d.RadioTextEnabled = true;
  d.RdsAudioMute = true;
  return d;
}

// Lists match when the first 26 bytes of their item records, their list names and every AF name
// are equal.
void ExpectSameLists(const TAfListRecord& a, const TAfListRecord& b) {
  EXPECT_EQ(ToBytes(a.Item()).left(26), ToBytes(b.Item()).left(26));
  EXPECT_EQ(a.ListName, b.ListName);
  for (int k = 0; k < kAfSlotCount; ++k) EXPECT_EQ(a.AfNames[k], b.AfNames[k]) << k;
}

// Compares every field a load fills, and names the PS or RT index of the first mismatch.
void ExpectSameDataSets(const TRdsDataSet& a, const TRdsDataSet& b) {
  EXPECT_EQ(a.StationId, b.StationId);
  for (int i = 0; i < kPsCount; ++i) {
    EXPECT_EQ(a.Ps[i].Text, b.Ps[i].Text) << "PS " << i;
    EXPECT_EQ(a.Ps[i].Duration, b.Ps[i].Duration) << "PS " << i;
    EXPECT_EQ(a.Rt[i].Text, b.Rt[i].Text) << "RT " << i;
    EXPECT_EQ(a.Rt[i].Duration, b.Rt[i].Duration) << "RT " << i;
  }
  for (int i = 0; i < kAfListCount; ++i) {
    SCOPED_TRACE(i);
    ExpectSameLists(a.AfLists[i], b.AfLists[i]);
  }
  EXPECT_EQ(std::tuple(a.Pty, a.PiText, a.Tp, a.Ta, a.Music, a.Stereo, a.ArtificialHead, a.Compressed,
                       a.RadioTextEnabled, a.RdsAudioMute),
            std::tuple(b.Pty, b.PiText, b.Tp, b.Ta, b.Music, b.Stereo, b.ArtificialHead, b.Compressed,
                       b.RadioTextEnabled, b.RdsAudioMute));
}

class RdsFileTest : public SettingsFileFixture {
 protected:
  // A file of the given lines, loaded with the standard lowest frequency.
  TRdsFileLoad Load(const QByteArray& lines, double lowest = kStandardLowest) {
    // The third argument 0 is the console's own FileVersionMin, used when the file has none. With
    // 0, the mute key is not read.
    return LoadRdsFile(WriteText("t.rds", lines), lowest, 0);
  }
};

TEST_F(RdsFileTest, FullDataSetIsWrittenByteForByte) {
  const TRdsDataSet data = FullDataSet();
  // Saving with version 0.1 must produce exactly the fixture's bytes; an empty string means the
  // save succeeded.
  ASSERT_EQ(SaveRdsFile(Path("full.rds"), data, {0, 1}), "");
  EXPECT_EQ(testsupport::ReadFile(Path("full.rds")), testsupport::ReadFile(kFixture));
}

TEST_F(RdsFileTest, FullDataSetIsReadBack) {
  // The fixture carries version 0.1 itself, so the mute key is offered even though the console's
  // version here is 0.
  const TRdsFileLoad load = LoadRdsFile(kFixture, kStandardLowest, 0);
  ASSERT_TRUE(load.Ok) << load.Error.toStdString();
  EXPECT_EQ(load.Version.Maj, 0);
  EXPECT_EQ(load.Version.Min, 1);
  EXPECT_TRUE(load.MuteOffered);
  const TRdsDataSet want = FullDataSet();
  const TRdsDataSet& got = load.Data;
  EXPECT_EQ(got.StationId, want.StationId);
  for (int i = 0; i < kPsCount; ++i) {
    EXPECT_EQ(got.Ps[i].Text, want.Ps[i].Text) << i;
    EXPECT_EQ(got.Ps[i].Duration, want.Ps[i].Duration) << i;
    EXPECT_EQ(got.Rt[i].Text, want.Rt[i].Text) << i;
    EXPECT_EQ(got.Rt[i].Duration, want.Rt[i].Duration) << i;
  }
  for (int i = 0; i < kAfListCount; ++i) {
    SCOPED_TRACE(i);
    ExpectSameLists(got.AfLists[i], want.AfLists[i]);
  }
  EXPECT_EQ(got.Pty, 10);
  EXPECT_EQ(got.PiText, "D3A1");
  EXPECT_EQ(std::tuple(got.Tp, got.Ta, got.Music, got.Stereo, got.ArtificialHead, got.Compressed,
                       got.RadioTextEnabled, got.RdsAudioMute),
            std::tuple(true, false, true, true, false, true, true, true));
}

// Only the leading run of the given character is replaced. Characters inside or after the text
// stay, an all-blank text is replaced whole, and an empty text stays empty.
TEST_F(RdsFileTest, LeadingSpacesAreKeptAsFFBytes) {
  EXPECT_EQ(ReplaceLeadingChar("  AB", ' ', '\xFF'),
            "\xFF\xFF"
            "AB");
  EXPECT_EQ(ReplaceLeadingChar("A B ", ' ', '\xFF'), "A B ");
  EXPECT_EQ(ReplaceLeadingChar("   ", ' ', '\xFF'), "\xFF\xFF\xFF");
  EXPECT_EQ(ReplaceLeadingChar("\xFF\xFF"
                               "A\xFF",
                               '\xFF', ' '),
            "  A\xFF");
  EXPECT_EQ(ReplaceLeadingChar("", ' ', '\xFF'), "");
}

TEST_F(RdsFileTest, AFileWithoutKeysGivesTheDefaults) {
  // The empty file is rewritten on each pass, so "missing.rds" never exists. Both a missing and an
  // empty file load without error and give the same defaults.
  for (const QString& path : {Path("missing.rds"), Path("empty.rds")}) {
    SCOPED_TRACE(path.toStdString());
    testsupport::WriteFile(Path("empty.rds"), "");
    const TRdsFileLoad load = LoadRdsFile(path, kStandardLowest, 0);
    ASSERT_TRUE(load.Ok);
    EXPECT_EQ(load.Version.Maj, 0);
    EXPECT_FALSE(load.MuteOffered);
    const TRdsDataSet& d = load.Data;
    EXPECT_EQ(d.StationId, "");
    for (int i = 0; i < kPsCount; ++i) {
      EXPECT_EQ(d.Ps[i].Text, "        ");
      EXPECT_EQ(d.Ps[i].Duration, 5);
      EXPECT_EQ(d.Rt[i].Text, "");
      EXPECT_EQ(d.Rt[i].Duration, 5);
    }
    for (const TAfListRecord& list : d.AfLists) ExpectSameLists(list, TAfListRecord{});
    EXPECT_EQ(d.Pty, 9);
    EXPECT_EQ(d.PiText, "5000");
    EXPECT_FALSE(d.Tp || d.Ta || d.Music || d.Stereo || d.ArtificialHead || d.Compressed ||
                 d.RadioTextEnabled || d.RdsAudioMute);
  }
  // A missing FileVersionMin is the console's own: with 1, the mute key is read.
  const TRdsFileLoad load = LoadRdsFile(Path("missing.rds"), kStandardLowest, 1);
  EXPECT_TRUE(load.MuteOffered);
}

// An AF code outside the accepted range loads as 205, the empty slot. 206, 300 and 362 are not
// wrapped, 0 is accepted only with the lower lowest frequency, and -1 is never accepted. One entry
// gives a count code of 225.
TEST_F(RdsFileTest, AfCodesOutsideTheAcceptedRangeLoadAsEmptySlots) {
  const struct {
    const char* value;
    double lowest;
    int code;
  } cases[] = {
      {"105", kStandardLowest, 105},
      {"206", kStandardLowest, 205},
      // Not cut to its low 8 bits (44, a frequency the file does not name).
      {"300", kStandardLowest, 205},
      {"362", kStandardLowest, 205},
      {"0", kStandardLowest, 205},
      {"0", 87.5, 0},
      {"204", kStandardLowest, 204},
      {"-1", 87.5, 205},
      {"205", kStandardLowest, 205},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const TRdsFileLoad load =
        Load(QByteArray("[RDSSettings]\r\nAF_List_0_FreqsCount=1\r\nAF_List_0_Freq_0=") + c.value + "\r\n",
             c.lowest);
    ASSERT_TRUE(load.Ok);
    EXPECT_EQ(load.Data.AfLists[0].AfCodes[0], c.code);
    EXPECT_EQ(load.Data.AfLists[0].CountCode, 225);
  }
}

// Each case is one key or a few keys under [RDSSettings], checked by its own lambda.
TEST_F(RdsFileTest, KeysReadByTheirRules) {
  const struct {
    std::string lines;
    std::function<void(const TRdsFileLoad&)> check;
  } cases[] = {
      {"PI=12", [](const TRdsFileLoad& l) { EXPECT_EQ(l.Data.PiText, "12"); }},
      {"PI=d3a1", [](const TRdsFileLoad& l) { EXPECT_EQ(l.Data.PiText, "D3A1"); }},
      {"PI=xyz", [](const TRdsFileLoad& l) { EXPECT_EQ(l.Data.PiText, "5000"); }},
      {"PI=", [](const TRdsFileLoad& l) { EXPECT_EQ(l.Data.PiText, "5000"); }},
      {"PI=0", [](const TRdsFileLoad& l) { EXPECT_EQ(l.Data.PiText, "00"); }},
      {"PI=12345", [](const TRdsFileLoad& l) { EXPECT_EQ(l.Data.PiText, "2345"); }},
      {"PSN_Duration3=7\r\nPSN_Enabled3=1",
       [](const TRdsFileLoad& l) {
         // With PSN_Enabled3 set, PS 3 loads with duration 0 despite PSN_Duration3=7. PS 2 keeps
         // the default of 5.
         EXPECT_EQ(l.Data.Ps[3].Duration, 0);
         EXPECT_EQ(l.Data.Ps[2].Duration, 5);
       }},
      {"PSN_Duration0=300\r\nRT0=-3",
       [](const TRdsFileLoad& l) {
         // Durations are clamped to 0 through 255.
         EXPECT_EQ(l.Data.Ps[0].Duration, 255);
         EXPECT_EQ(l.Data.Rt[0].Duration, 0);
       }},
      {"TP=7\r\nTA=0\r\nMusic=-1",
       [](const TRdsFileLoad& l) { EXPECT_TRUE(l.Data.Tp && !l.Data.Ta && l.Data.Music); }},
      {"RdsAudioMute=1",
       [](const TRdsFileLoad& l) {
         // With FileVersionMin 0, the mute key is not offered and is ignored.
         EXPECT_FALSE(l.MuteOffered);
         EXPECT_FALSE(l.Data.RdsAudioMute);
       }},
      {"AF_List_5_FreqsCount=40",
       [](const TRdsFileLoad& l) { EXPECT_EQ(l.Data.AfLists[5].CountCode, (224 + 40) & 0xFF); }},
      // Texts and names that do not fit their fields are cut.
      {"StationID=ABCDEFGHIJKLMNOPQRST\r\nPSN_String1=\xFF"
       "123456789AB\r\nRtext2=" +
           std::string(70, 'r') + "\r\nAF_List_1_ListName=" + std::string(300, 'L') +
           "\r\nAF_List_1_Name_24=" + std::string(256, 'N'),
       [](const TRdsFileLoad& l) {
         // StationID is cut to 16 characters, PS to 8, RT to 64, and list and AF names to 255
         // bytes. The leading 0xFF of the PS text loads as a space.
         EXPECT_EQ(l.Data.StationId, "ABCDEFGHIJKLMNOP");
         EXPECT_EQ(l.Data.Ps[1].Text, " 1234567");
         EXPECT_EQ(l.Data.Rt[2].Text, QString(64, 'r'));
         EXPECT_EQ(l.Data.AfLists[1].ListName, QByteArray(255, 'L'));
         EXPECT_EQ(l.Data.AfLists[1].AfNames[24], QByteArray(255, 'N'));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    const TRdsFileLoad load = Load("[RDSSettings]\r\n" + QByteArray::fromStdString(c.lines) + "\r\n");
    ASSERT_TRUE(load.Ok) << load.Error.toStdString();
    c.check(load);
  }
  // A file's own FileVersionMin of 1 enables the mute key. A negative FileVersionMaj is kept as
  // read.
  const TRdsFileLoad old =
      Load("[Version]\r\nFileVersionMaj=-1\r\nFileVersionMin=1\r\n[RDSSettings]\r\nRdsAudioMute=1\r\n");
  ASSERT_TRUE(old.Ok);
  EXPECT_EQ(old.Version.Maj, -1);
  EXPECT_TRUE(old.MuteOffered);
  EXPECT_TRUE(old.Data.RdsAudioMute);
}

// An empty number is no number: the key's default, as for a missing key.
TEST_F(RdsFileTest, AnEmptyNumberGivesTheKeysDefault) {
  // Empty values, and the blanks-only RT2, load as each key's default, as if the key were missing.
  const TRdsFileLoad load = Load(
      "[Version]\r\nFileVersionMaj=\r\nFileVersionMin=\r\n[RDSSettings]\r\nPSN_Duration0=\r\n"
      "PSN_Enabled1=\r\nRT2=  \t\r\nPTY=\r\nAF_List_3_FreqsCount=\r\nAF_List_3_Freq_4=\r\nTP=\r\n");
  ASSERT_TRUE(load.Ok) << load.Error.toStdString();
  EXPECT_EQ(load.Version.Maj, 0);
  EXPECT_EQ(load.Version.Min, 0);
  EXPECT_EQ(load.Data.Ps[0].Duration, 5);
  EXPECT_EQ(load.Data.Ps[1].Duration, 5);
  EXPECT_EQ(load.Data.Rt[2].Duration, 5);
  EXPECT_EQ(load.Data.Pty, 9);
  EXPECT_EQ(load.Data.AfLists[3].CountCode, 224);
  EXPECT_EQ(load.Data.AfLists[3].AfCodes[4], 205);
  EXPECT_FALSE(load.Data.Tp);
}

// Texts the file can only give in part: line breaks (a lone CR inside a line, a blank that the
// value loses at its start), 0xFF bytes after a line break or a space at the start, blanks that a
// cut leaves at the end. Each loads as the text a save writes back, so that loading the saved file
// gives the same data set.
TEST_F(RdsFileTest, ALoadedFileSavesAndLoadsBackTheSame) {
  // Forty 0xFF bytes after a line break are more than the 8-character PS field can keep, so the
  // case below expects only blanks.
  const QByteArray ff40(40, '\xFF');
  const struct {
    QByteArray line;
    std::function<void(const TRdsDataSet&)> check;
  } cases[] = {
      {"PSN_String0=\r" + ff40 + "\tAB",
       [](const TRdsDataSet& d) { EXPECT_EQ(d.Ps[0].Text, QString(8, ' ')); }},
      {"PSN_String0=\r\xFF\xFF\tAB", [](const TRdsDataSet& d) { EXPECT_EQ(d.Ps[0].Text, "  \tAB"); }},
      {"PSN_String0=\xFF \xFF"
       "AB",
       [](const TRdsDataSet& d) { EXPECT_EQ(d.Ps[0].Text, "   AB"); }},
      {"PSN_String0=ABCDEF \t GH", [](const TRdsDataSet& d) { EXPECT_EQ(d.Ps[0].Text, "ABCDEF"); }},
      {"PSN_String0=\xFF\xFF\t", [](const TRdsDataSet& d) { EXPECT_EQ(d.Ps[0].Text, "  "); }},
      {"Rtext0=\r News\rat six", [](const TRdsDataSet& d) { EXPECT_EQ(d.Rt[0].Text, "News at six"); }},
      {"StationID=\r\tVX\rRADIO", [](const TRdsDataSet& d) { EXPECT_EQ(d.StationId, "VX RADIO"); }},
      {"StationID=ABCDEFGHIJKLMNO PQR",
       [](const TRdsDataSet& d) { EXPECT_EQ(d.StationId, "ABCDEFGHIJKLMNO"); }},
      {"AF_List_9_ListName=\rNorth", [](const TRdsDataSet& d) { EXPECT_EQ(d.AfLists[9].ListName, "North"); }},
      {"AF_List_9_Name_24=\r\t*North",
       [](const TRdsDataSet& d) { EXPECT_EQ(d.AfLists[9].AfNames[24], "*North"); }},
      {"AF_List_0_Name_0=" + QByteArray(254, 'N') + " \tX",
       [](const TRdsDataSet& d) { EXPECT_EQ(d.AfLists[0].AfNames[0], QByteArray(254, 'N')); }},
  };
  // Each line is loaded, checked, saved with its own version, loaded again and compared to the
  // first load.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.toHex(' ').toStdString());
    const TRdsFileLoad load = Load("[RDSSettings]\r\n" + c.line + "\r\n");
    ASSERT_TRUE(load.Ok) << load.Error.toStdString();
    c.check(load.Data);
    ASSERT_EQ(SaveRdsFile(Path("saved.rds"), load.Data, load.Version), "");
    const TRdsFileLoad again = LoadRdsFile(Path("saved.rds"), kStandardLowest, 0);
    ASSERT_TRUE(again.Ok) << again.Error.toStdString();
    ExpectSameDataSets(again.Data, load.Data);
    // The saved file is removed so the next case's save does not keep this case's keys, since
    // saving keeps the other keys of an existing file.
    QFile::remove(Path("saved.rds"));
  }
}

// A bad value fails the whole load with an error of the form "key=value is no valid value". PTY
// must lie between 0 and 31.
TEST_F(RdsFileTest, BadValuesAndUnreadableFilesFailTheWholeLoad) {
  const struct {
    const char* lines;
    const char* error;
  } cases[] = {
      {"[RDSSettings]\r\nPSN_Duration4=five", "PSN_Duration4=five is no valid value"},
      {"[RDSSettings]\r\nAF_List_2_Freq_3=98.1", "AF_List_2_Freq_3=98.1 is no valid value"},
      {"[RDSSettings]\r\nTA=yes", "TA=yes is no valid value"},
      {"[RDSSettings]\r\nPTY=32", "PTY=32 is no valid value"},
      {"[RDSSettings]\r\nPTY=-1", "PTY=-1 is no valid value"},
      {"[Version]\r\nFileVersionMaj=zero", "FileVersionMaj=zero is no valid value"},
      // The first bad key is named.
      {"[RDSSettings]\r\nRT0=x\r\nPSN_Duration0=y", "PSN_Duration0=y is no valid value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    const TRdsFileLoad load = Load(QByteArray(c.lines) + "\r\n");
    EXPECT_FALSE(load.Ok);
    EXPECT_EQ(load.Error, c.error);
  }
  // A folder in place of the file cannot be read, and the load fails with some error text.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.rds"));
  const TRdsFileLoad folder = LoadRdsFile(Path("folder.rds"), kStandardLowest, 0);
  EXPECT_FALSE(folder.Ok);
  EXPECT_FALSE(folder.Error.isEmpty());
}

// Saving over an existing file keeps its comment line, its other keys and sections, and StationID
// in place. New keys follow the kept ones, and a [Version] section ends the file.
TEST_F(RdsFileTest, SavingKeepsOtherKeysAndPutsLineBreaksAsSpaces) {
  testsupport::WriteFile(Path("kept.rds"),
                         "; notes\r\n[RDSSettings]\r\nStationID=old\r\nOwnKey=kept\r\n[Other]\r\nA=1\r\n");
  TRdsDataSet data;
  data.StationId = "NEW";
  data.Rt[0].Text = "line one\r\nline two";
  data.Ps[0].Text = "A\nB";
  ASSERT_EQ(SaveRdsFile(Path("kept.rds"), data, {0, 0}), "");
  const QByteArray file = testsupport::ReadFile(Path("kept.rds"));
  EXPECT_TRUE(
      file.startsWith("; notes\r\n[RDSSettings]\r\nStationID=NEW\r\nOwnKey=kept\r\nPSN_String0=A B\r\n"))
      << file.left(120).toStdString();
  // Each CR and each LF becomes its own space, so "\r\n" turns into two spaces.
  EXPECT_TRUE(file.contains("\r\nRtext0=line one  line two\r\n"));
  EXPECT_TRUE(file.contains("\r\n[Other]\r\nA=1\r\n"));
  EXPECT_TRUE(file.endsWith("[Version]\r\nFileVersionMaj=0\r\nFileVersionMin=0\r\n"));

  // A save into a folder that does not exist returns an error text and creates no file.
  EXPECT_NE(SaveRdsFile(Path("no such folder/x.rds"), data, {0, 0}), "");
  EXPECT_FALSE(QFile::exists(Path("no such folder/x.rds")));
}

}  // namespace
