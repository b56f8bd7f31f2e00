// tressik.ini: the keys a fresh start writes back, the save order, files written by the Windows bridge
// read and saved back, every key's default, reading and saving, value encodings, and a file that
// cannot be written.
#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include <functional>

#include "rds_bridge/core/BridgeConfig.h"
#include "tests/common/TestSupport.h"

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Each test gets a fresh temporary directory, so tressik.ini is missing until a test writes or
// reads it. settings_ and invalid_ carry over between calls within one test, and both helpers
// return an error text that is empty on success.
class BridgeSettings : public ::testing::Test {
 protected:
  void SetUp() override { path_ = dir_.filePath("tressik.ini"); }

  // Fills settings_ from the file at path_ and refills invalid_ for this read only. When the file
  // or a required key is missing, the read writes those keys back, as the first test shows.
  QString Read() { return ReadSettings(path_, settings_, invalid_); }
  QString Write() { return WriteSettings(path_, settings_); }
  // Reads a file holding `lines` (CR LF added).
  void ReadFrom(const QByteArray& lines) {
    // A failed ASSERT here leaves only this helper, not the calling test, so the caller's later
    // checks may then see settings from an earlier read.
    ASSERT_TRUE(WriteFile(path_, lines));
    ASSERT_EQ(Read(), QString());
  }

  QTemporaryDir dir_;
  QString path_;
  TBridgeSettings settings_;
  QStringList invalid_;  // of the last read
};

// The exact bytes a read writes when no file exists: only these sections and keys, in this order,
// with CR LF line ends. A later save inserts the other keys after them.
constexpr char kWrittenBack[] =
    "[UECP_relay]\r\nPage_Visible=0\r\n"
    "[Debug]\r\nActive=0\r\n"
    "[OldXauto]\r\nCompatible=0\r\nRT+STOPCMD=-\r\nRT+PAUSECMD=*\r\nTAONCMD=TA ON\r\n"
    "[Connection]\r\nUnidirectional_Link=1\r\nComm_Waits_Answer=0\r\nBaudrate=9600\r\nDataBits=8\r\n"
    "Parity=N\r\nStopBits=1\r\n"
    "[General]\r\nOffsetMins=1\r\n";

// With no file at all, the read creates it holding kWrittenBack and leaves the fields at their
// defaults, for example the 64-space idle radio text and neither a file layout nor a job time
// limit.
TEST_F(BridgeSettings, FreshStartWritesBackExactlyTheKeysThatMustBePresent) {
  ASSERT_EQ(Read(), QString());
  EXPECT_EQ(ReadFile(path_), QByteArray(kWrittenBack));
  EXPECT_EQ(settings_.FilePath, "c:\\");
  EXPECT_EQ(settings_.Separator, " - ");
  EXPECT_EQ(settings_.RtextIdleString, QString(64, ' '));
  EXPECT_EQ(settings_.FileType, kNoFeedType);
  EXPECT_EQ(settings_.MaxJobTime, kNoJobTimeLimit);
  EXPECT_EQ(settings_.IpCommPort, 54000);
  EXPECT_EQ(settings_.CommInterface, 0);

  // A second start finds them all and writes nothing.
  const QByteArray before = ReadFile(path_);
  // The file now has every required key, so the second read must leave its bytes unchanged.
  ASSERT_EQ(Read(), QString());
  EXPECT_EQ(ReadFile(path_), before);
}

// A save after a fresh start keeps the written-back lines in place and inserts each other key into
// its own section. ClockTime and DynPSN, absent so far, are appended as new sections at the end.
TEST_F(BridgeSettings, FirstSaveAppendsInSaveOrderAndAddsClockTimeAndDynPsnLast) {
  ASSERT_EQ(Read(), QString());
  ASSERT_EQ(Write(), QString());
  const QByteArray file = ReadFile(path_);
  // Splitting on '\n' leaves the '\r' on each line, hence trimmed() before the section lines are
  // compared.
  const QList<QByteArray> lines = file.split('\n');
  QList<QByteArray> sections;
  for (const QByteArray& l : lines)
    if (l.startsWith('[')) sections.append(l.trimmed());
  EXPECT_EQ(sections, (QList<QByteArray>{"[UECP_relay]", "[Debug]", "[OldXauto]", "[Connection]", "[General]",
                                         "[ClockTime]", "[DynPSN]"}));
  // Saved keys follow the key already present in their section, and the 64 spaces of the default
  // idle text are written as 64 0xFF bytes.
  EXPECT_TRUE(file.startsWith("[UECP_relay]\r\nPage_Visible=0\r\nRtextIdleString=" + QByteArray(64, '\xFF') +
                              "\r\nUse_UECP_protocol=0\r\nUse_Native_protocol=1\r\n[Debug]"));
  // The General keys land after OffsetMins in save order. Empty texts such as MyId are written
  // with an empty value rather than left out.
  EXPECT_TRUE(file.contains(
      "Unidirectional_Link=1\r\nComm_Waits_Answer=0\r\nBaudrate=9600\r\nDataBits=8\r\nParity=N\r\nStopBits="
      "1\r\n[General]\r\nOffsetMins=1\r\nMyId=\r\n"
      "IpCommAddress=\r\nIpCommPort=54000\r\nCommInterface=0\r\nSaveLog=0\r\nFilePath=c:\\\r\n"));
  // No layout chosen: FileType stays out of the file.
  EXPECT_FALSE(file.contains("FileType"));
  // Separator's default " - " shows the same space-to-0xFF swap. Suffix is the last General key
  // before the appended sections.
  EXPECT_TRUE(
      file.contains("Separator=\xFF-\xFF\r\nSuffix=\r\n[ClockTime]\r\nSendCT=0\r\nOffsetSign=0\r\n"
                    "OffsetValue=0\r\n[DynPSN]\r\nScrollSpeed=2\r\n"));
  EXPECT_TRUE(file.endsWith("ResetPSIdx=1\r\nSyncStart=0\r\n"));
}

// A file as another program left it: a comment line, a lower-case section name, unknown keys, an
// extra section and values the read must replace. The save may rewrite only the keys it owns and
// must leave every other line where it was.
TEST_F(BridgeSettings, FileOfTheOriginalIsReadAndSavedBackKeepingWhatItDoesNotWrite) {
  const QByteArray original =
      "; written by hand\r\n"
      "[general]\r\n"
      "MyId=Radio Uno\r\n"
      "FileType=2\r\n"
      "Custom=velmoraStendiqua\r\n"
      "Station=kept as it is\r\n"
      "Prefix=Now:\xFF\r\n"
      "FilePath=c:\\feeds\\\r\n"
      "FileName=now.txt\r\n"
      "CommInterface=3\r\n"
      "IpCommAddress=10.0.0.7\r\n"
      "[Extra]\r\n"
      "Anything=1\r\n"
      "[Connection]\r\n"
      "Baudrate=57600\r\n"
      "Parity=e\r\n"
      "StopBits=15\r\n"
      "[DynPSN]\r\n"
      "PSNSeparator=\xFF/\xFF\r\n";
  ReadFrom(original);
  EXPECT_EQ(settings_.MyId, "Radio Uno");
  // The trailing 0xFF of Prefix in the file reads back as a space.
  EXPECT_EQ(settings_.Prefix, "Now: ");
  EXPECT_EQ(settings_.PSNSeparator, " / ");
  // The Custom value turns on Velmorastendiqua whatever its letter case, as the later test with
  // VelmoraStendiqua shows. The lower-case [general] section still matches General.
  EXPECT_TRUE(settings_.Velmorastendiqua);
  EXPECT_EQ(settings_.Baudrate, 9600);  // 57600 has no mapping
  // A lower-case e still gives even parity, and StopBits=15 gives one and a half stop bits.
  EXPECT_EQ(settings_.Parity, ::Parity::paEven);
  EXPECT_EQ(settings_.StopBits, ::StopBits::sb15);
  // Any CommInterface above 2 reads as UDP.
  EXPECT_EQ(settings_.CommInterface, 2);  // UDP
  // MainFile joins FilePath and FileName as they stand, with no separator added between them.
  EXPECT_EQ(settings_.MainFile, "c:\\feeds\\now.txt");

  // The customer mode watches another file; the save keeps the main one.
  settings_.FilePath = "/srv/alt/";
  settings_.FileName = "alt.txt";
  ASSERT_EQ(Write(), QString());
  const QByteArray saved = ReadFile(path_);
  // Everything up to CommInterface stays byte for byte. The exception is CommInterface itself,
  // which the save rewrites with the value now held, 2.
  EXPECT_TRUE(
      saved.startsWith("; written by hand\r\n[general]\r\nMyId=Radio Uno\r\nFileType=2\r\n"
                       "Custom=velmoraStendiqua\r\nStation=kept as it is\r\nPrefix=Now:\xFF\r\n"
                       "FilePath=c:\\feeds\\\r\nFileName=now.txt\r\nCommInterface=2\r\n"));
  // Baudrate, Parity and StopBits are not among the keys a save writes, so the values the read had
  // to map stay exactly as written.
  EXPECT_TRUE(saved.contains(
      "[Extra]\r\nAnything=1\r\n[Connection]\r\nBaudrate=57600\r\nParity=e\r\nStopBits=15\r\n"));
  EXPECT_TRUE(saved.contains("PSNSeparator=\xFF/\xFF\r\n"));
  // Keys the save never writes keep their values.
  EXPECT_TRUE(saved.contains("Custom=velmoraStendiqua"));
  // Custom is never written, so its spelling in the file survives the save.
  EXPECT_FALSE(saved.contains("Custom=VELMORASTENDIQUA"));
}

// The customer mode's save splits the main file into folder and name; a name part that begins
// with a blank, which a read would trim, keeps the whole main file in the folder key instead.
TEST_F(BridgeSettings, CustomerModeSaveKeepsAMainFileWhoseNameBeginsWithABlank) {
  ReadFrom("[General]\r\nCustom=VelmoraStendiqua\r\nFilePath=c:\\ x\r\n");
  ASSERT_EQ(settings_.MainFile, "c:\\ x");
  ASSERT_EQ(Write(), QString());
  const QByteArray saved = ReadFile(path_);
  // The streamed text prints the whole saved file when the check fails.
  EXPECT_TRUE(saved.contains("\nFilePath=c:\\ x\r\n") && saved.contains("\nFileName=\r\n"))
      << saved.constData();
  // Reading the saved file again must give the same MainFile, so save and read agree on this case.
  ReadFrom(ReadFile(path_));
  EXPECT_EQ(settings_.MainFile, "c:\\ x");
}

// One read case: the file bytes to read and a check on the settings they yield.
struct ValueCase {
  const char* name;
  QByteArray file;
  std::function<bool(const TBridgeSettings&)> holds;
};

// Cases share the fixture and run in order. Each read sets every field, using the default where
// the key is missing (the OffsetMins test shows this), so no case depends on the one before it.
TEST_F(BridgeSettings, ValueEncodings) {
  // ShowLog defaults to on and TAMaxDuration to 600, and both 0x and $ mark hexadecimal.
  // Use_UECP_protocol is turned off and the native protocol on whenever Page_Visible is 0.
  const ValueCase cases[] = {
      {"empty text stays empty", "[General]\r\nFilePath=\r\nSeparator=\r\n",
       [](const TBridgeSettings& s) { return s.FilePath.isEmpty() && s.Separator.isEmpty(); }},
      {"empty or bad number gives the default", "[General]\r\nShowLog=\r\nTAMaxDuration=abc\r\n",
       [](const TBridgeSettings& s) { return s.ShowLog && s.TAMaxDuration == 600; }},
      {"hexadecimal numbers", "[General]\r\nTAMaxDuration=0x10\r\nCommPort=$0A\r\n",
       [](const TBridgeSettings& s) { return s.TAMaxDuration == 16 && s.CommPort == 10; }},
      {"any non-zero number is true", "[General]\r\nEnableRT=-3\r\n",
       [](const TBridgeSettings& s) { return s.EnableRT; }},
      {"UECP forced off without its page",
       "[UECP_relay]\r\nPage_Visible=0\r\nUse_UECP_protocol=1\r\nUse_Native_protocol=0\r\n",
       [](const TBridgeSettings& s) { return !s.Use_UECP_protocol && s.Use_Native_protocol; }},
      {"UECP kept with its page",
       "[UECP_relay]\r\nPage_Visible=1\r\nUse_UECP_protocol=1\r\nUse_Native_protocol=0\r\n",
       [](const TBridgeSettings& s) { return s.Use_UECP_protocol && !s.Use_Native_protocol; }},
      {"three stop bits keep one", "[Connection]\r\nStopBits=3\r\n",
       [](const TBridgeSettings& s) { return s.StopBits == ::StopBits::sb1; }},
      {"unknown parity keeps none", "[Connection]\r\nParity=X\r\nDataBits=9\r\n",
       [](const TBridgeSettings& s) { return s.Parity == ::Parity::paNone && s.DataBits == 8; }},
      {"19200 baud, 7 data bits", "[Connection]\r\nBaudrate=19200\r\nDataBits=7\r\n",
       [](const TBridgeSettings& s) { return s.Baudrate == 19200 && s.DataBits == 7; }},
      {"a plain trailing space is trimmed", "[General]\r\nPrefix=Now: \r\n",
       [](const TBridgeSettings& s) { return s.Prefix == "Now:"; }},
      {"0xFF in an 8-bit key reads as a space", "[General]\r\nRawArtistIDString=A\xFF\r\n",
       [](const TBridgeSettings& s) { return s.RawArtistIDString == "A "; }},
      {"decimal comma does not parse", "[ClockTime]\r\nOffsetValue=0,5\r\n",
       [](const TBridgeSettings& s) { return s.OffsetValue == 0.0f; }},
      {"decimal point parses", "[ClockTime]\r\nOffsetValue=5.5\r\n",
       [](const TBridgeSettings& s) { return s.OffsetValue == 5.5f; }},
      {"beyond single precision does not parse", "[ClockTime]\r\nOffsetValue=-1e39\r\n",
       [](const TBridgeSettings& s) { return s.OffsetValue == 0.0f; }},
      {"MaxJobTime missing: no limit", "[General]\r\n",
       [](const TBridgeSettings& s) { return s.MaxJobTime == -1; }},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.name);
    // ReadFrom replaces the file each time, so only this case's keys are present, plus the
    // required ones a read writes back.
    ReadFrom(c.file);
    EXPECT_TRUE(c.holds(settings_));
  }
}

// A value its key does not take as written is named, one line each, with what is used instead,
// which is what the read has always used.
TEST_F(BridgeSettings, ValuesNotTakenAsWrittenAreNamedWithWhatIsUsedInstead) {
  // Each case pairs a file with the exact message list expected after reading it, and with a check
  // of the value used instead. FileType=99 is kept as 99 while a non-number leaves no layout.
  // CommInterface above 2 becomes UDP, while a negative or textual value becomes serial.
  const struct {
    QByteArray file;
    const char* said;
    std::function<bool(const TBridgeSettings&)> holds;
  } cases[] = {
      {"[General]\r\nCommInterface=7\r\n",
       "CommInterface=7 is not an interface (0 serial, 1 TCP, 2 UDP): UDP is used",
       [](const TBridgeSettings& s) { return s.CommInterface == 2; }},
      {"[General]\r\nCommInterface=-1\r\n",
       "CommInterface=-1 is not an interface (0 serial, 1 TCP, 2 UDP): the serial port is used",
       [](const TBridgeSettings& s) { return s.CommInterface == 0; }},
      {"[General]\r\nCommInterface=udp\r\n",
       "CommInterface=udp is not an interface (0 serial, 1 TCP, 2 UDP): the serial port is used",
       [](const TBridgeSettings& s) { return s.CommInterface == 0; }},
      {"[General]\r\nIpCommPort=abc\r\n", "IpCommPort=abc is not a number: the default, 54000, is used",
       [](const TBridgeSettings& s) { return s.IpCommPort == 54000; }},
      {"[General]\r\nEnableRT=yes\r\n", "EnableRT=yes is not a number (0 off, 1 on): the default, 0, is used",
       [](const TBridgeSettings& s) { return !s.EnableRT; }},
      {"[General]\r\nShowLog=off\r\n", "ShowLog=off is not a number (0 off, 1 on): the default, 1, is used",
       [](const TBridgeSettings& s) { return s.ShowLog; }},
      {"[Debug]\r\nActive=on\r\n", "Active=on is not a number (0 off, 1 on): the default, 0, is used",
       [](const TBridgeSettings& s) { return !s.DebugActive; }},
      {"[General]\r\nFileType=99\r\n", "FileType=99 is not a layout (0 to 6): no now-playing file is read",
       [](const TBridgeSettings& s) { return s.FileType == 99; }},
      {"[General]\r\nFileType=xml\r\n", "FileType=xml is not a layout (0 to 6): none is chosen",
       [](const TBridgeSettings& s) { return s.FileType == kNoFeedType; }},
      {"[Connection]\r\nBaudrate=57600\r\n",
       "Baudrate=57600 is not a baud rate (1200, 2400, 4800, 9600, 19200, 38400): the default, 9600, is used",
       [](const TBridgeSettings& s) { return s.Baudrate == 9600; }},
      {"[Connection]\r\nDataBits=9\r\n",
       "DataBits=9 is not a number of data bits (4 to 8): the default, 8, is used",
       [](const TBridgeSettings& s) { return s.DataBits == 8; }},
      {"[Connection]\r\nParity=X\r\n", "Parity=X is not a parity (N, O or E): the default, N, is used",
       [](const TBridgeSettings& s) { return s.Parity == ::Parity::paNone; }},
      {"[Connection]\r\nStopBits=3\r\n",
       "StopBits=3 is not a number of stop bits (1, 15 for one and a half, 2): the default, 1, is used",
       [](const TBridgeSettings& s) { return s.StopBits == ::StopBits::sb1; }},
      {"[ClockTime]\r\nOffsetValue=0,5\r\n",
       "OffsetValue=0,5 is not a decimal number (with \".\" before its fraction): the default, 0, is used",
       [](const TBridgeSettings& s) { return s.OffsetValue == 0.0f; }},
      // One line each, in the order of the keys.
      {"[General]\r\nEnableRT=yes\r\nCommInterface=3\r\n[Connection]\r\nBaudrate=57600\r\n",
       "Baudrate=57600 is not a baud rate (1200, 2400, 4800, 9600, 19200, 38400): the default, 9600, is "
       "used\n"
       "CommInterface=3 is not an interface (0 serial, 1 TCP, 2 UDP): UDP is used\n"
       "EnableRT=yes is not a number (0 off, 1 on): the default, 0, is used",
       [](const TBridgeSettings& s) { return s.CommInterface == 2 && !s.EnableRT && s.Baudrate == 9600; }},
  };
  // Messages are joined with newlines and compared as std::string, so a mismatch prints both
  // texts. The last case shows that the order follows the key table, Connection before General,
  // not the order of lines in the file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    ReadFrom(c.file);
    EXPECT_EQ(invalid_.join('\n').toStdString(), c.said);
    EXPECT_TRUE(c.holds(settings_));
  }
  // Values taken as written, and empty ones, which read as their defaults, name nothing.
  ReadFrom(
      "[Debug]\r\nActive=5\r\n[Connection]\r\nBaudrate=0x4B00\r\nParity=o\r\nStopBits=15\r\nDataBits=\r\n"
      "[General]\r\nEnableRT=-3\r\nFileType=65535\r\nCommInterface=2\r\nIpCommPort=\r\nShowLog=\r\n"
      "[ClockTime]\r\nOffsetValue=\r\n");
  EXPECT_EQ(invalid_, QStringList());
}

// OffsetMins is set to 7 before each read, so a pass shows the read itself stores 1 rather than
// leaving the field untouched. A negative value is taken as written.
TEST_F(BridgeSettings, ClockOffsetInMinutesIsOneWhenMissingOrNoNumber) {
  for (const QByteArray file :
       {"[General]\r\n", "[General]\r\nOffsetMins=\r\n", "[General]\r\nOffsetMins=x\r\n"}) {
    SCOPED_TRACE(file.toStdString());
    settings_.OffsetMins = 7;
    ReadFrom(file);
    EXPECT_EQ(settings_.OffsetMins, 1);
  }
  ReadFrom("[General]\r\nOffsetMins=-2\r\n");
  EXPECT_EQ(settings_.OffsetMins, -2);
}

// Spaces at either end survive a save and a read because these keys store them as 0xFF. Non-ASCII
// text is stored one byte per character.
TEST_F(BridgeSettings, TextsWithSpacesAtTheirEndsAndFloatsRoundTrip) {
  ASSERT_EQ(Read(), QString());
  settings_.Prefix = " On air: ";
  settings_.TaTrigger = "TRAFFIC ";
  settings_.RawTitleIDString = QStringLiteral("T\u00e9 ");
  settings_.OffsetValue = 0.5f;
  settings_.MyId = QStringLiteral("Radio \u00c0");
  settings_.RtextIdleString = QStringLiteral(" Radio \u20ac ");
  ASSERT_EQ(Write(), QString());
  const QByteArray file = ReadFile(path_);
  EXPECT_TRUE(
      file.contains("Prefix=\xFFOn\xFF"
                    "air:\xFF\r\n"));
  // é becomes the single byte 0xE9, and the trailing space becomes 0xFF.
  EXPECT_TRUE(file.contains("RawTitleIDString=T\xE9\xFF\r\n"));
  // The float is written with a decimal point, the only form the read accepts.
  EXPECT_TRUE(file.contains("OffsetValue=0.5\r\n"));
  // MyId keeps its plain space, so only some text keys swap spaces for 0xFF. À is written as 0xC0.
  EXPECT_TRUE(file.contains("MyId=Radio \xC0\r\n"));
  // The euro sign is the single byte 0x80 in the file, between two 0xFF spaces.
  EXPECT_TRUE(file.contains("RtextIdleString=\xFFRadio\xFF\x80\xFF\r\n"));

  // Clearing settings_ first makes every checked value come from the file.
  settings_ = {};
  ASSERT_EQ(Read(), QString());
  EXPECT_EQ(settings_.Prefix, " On air: ");
  EXPECT_EQ(settings_.TaTrigger, "TRAFFIC ");
  EXPECT_EQ(settings_.RawTitleIDString, QStringLiteral("T\u00e9 "));
  EXPECT_EQ(settings_.OffsetValue, 0.5f);
  EXPECT_EQ(settings_.MyId, QStringLiteral("Radio \u00c0"));
  EXPECT_EQ(settings_.RtextIdleString, QStringLiteral(" Radio \u20ac "));
}

// FileType appears in the file only once a layout is set, and then reads back along with
// MaxJobTime.
TEST_F(BridgeSettings, FileTypeIsSavedOnceALayoutIsChosen) {
  ASSERT_EQ(Read(), QString());
  settings_.FileType = 4;
  settings_.MaxJobTime = 60;
  ASSERT_EQ(Write(), QString());
  settings_ = {};
  ASSERT_EQ(Read(), QString());
  EXPECT_EQ(settings_.FileType, 4);
  EXPECT_EQ(settings_.MaxJobTime, 60);
}

// One key of tressik.ini: whether a fresh start writes it back and whether a save writes it, its
// default as written (null where nothing writes the default), another value as the file holds it,
// and that value in the settings.
struct KeyRow {
  const char* section;
  const char* key;
  // True for keys a read writes back when missing; these make up kWrittenBack.
  bool back;
  // True for keys a save writes. Keys that are only written back, such as Baudrate, are left as
  // the file holds them.
  bool saved;
  const char* fresh;
  // The raw file value, with 0xFF wherever the setting has a space.
  QByteArray other;
  // Puts the value that `other` should read as into a settings object.
  std::function<void(TBridgeSettings&)> set;
};

// Builds a setter from a pointer to a member. T(value) converts the given value to the field's
// type, so a string literal can fill a QString field and an int an enum-free numeric one.
template <typename T, typename V>
std::function<void(TBridgeSettings&)> Set(T TBridgeSettings::*field, V value) {
  return [field, value](TBridgeSettings& s) { s.*field = T(value); };
}

using S = TBridgeSettings;
// The default idle text as a save writes it: 64 spaces, each as 0xFF. In the table, Custom and
// FileType have no fresh value, since Custom is never written and FileType only once chosen.
const QByteArray k64FF(64, '\xFF');

// Every key, in the order a fresh file gets them.
const KeyRow kKeyRows[] = {
    {"UECP_relay", "Page_Visible", true, false, "0", "1", Set(&S::Page_Visible, true)},
    {"UECP_relay", "RtextIdleString", false, true, k64FF.constData(), "Radio\xFFUno",
     Set(&S::RtextIdleString, "Radio Uno")},
    {"UECP_relay", "Use_UECP_protocol", false, true, "0", "1", Set(&S::Use_UECP_protocol, true)},
    {"UECP_relay", "Use_Native_protocol", false, true, "1", "0", Set(&S::Use_Native_protocol, false)},
    {"Debug", "Active", true, false, "0", "1", Set(&S::DebugActive, true)},
    {"OldXauto", "Compatible", true, false, "0", "1", Set(&S::Compatible, true)},
    {"OldXauto", "RT+STOPCMD", true, false, "-", "#", Set(&S::RT_STOPCMD, "#")},
    {"OldXauto", "RT+PAUSECMD", true, false, "*", "+", Set(&S::RT_PAUSECMD, "+")},
    {"OldXauto", "TAONCMD", true, false, "TA ON", "TRAFFIC", Set(&S::TAONCMD, "TRAFFIC")},
    {"Connection", "Unidirectional_Link", true, true, "1", "0", Set(&S::Unidirectional_Link, false)},
    {"Connection", "Comm_Waits_Answer", true, false, "0", "1", Set(&S::Comm_Waits_Answer, true)},
    {"Connection", "Baudrate", true, false, "9600", "19200", Set(&S::Baudrate, 19200)},
    {"Connection", "DataBits", true, false, "8", "7", Set(&S::DataBits, 7)},
    {"Connection", "Parity", true, false, "N", "E", Set(&S::Parity, Parity::paEven)},
    {"Connection", "StopBits", true, false, "1", "2", Set(&S::StopBits, StopBits::sb2)},
    {"General", "OffsetMins", true, false, "1", "3", Set(&S::OffsetMins, 3)},
    {"General", "Custom", false, false, nullptr, "velmoraStendiqua", Set(&S::Velmorastendiqua, true)},
    {"General", "MyId", false, true, "", "Radio Uno", Set(&S::MyId, "Radio Uno")},
    {"General", "IpCommAddress", false, true, "", "127.0.0.9", Set(&S::IpCommAddress, "127.0.0.9")},
    {"General", "IpCommPort", false, true, "54000", "54001", Set(&S::IpCommPort, 54001)},
    {"General", "CommInterface", false, true, "0", "1", Set(&S::CommInterface, 1)},
    {"General", "SaveLog", false, true, "0", "1", Set(&S::SaveLog, true)},
    {"General", "FilePath", false, true, "c:\\", "/srv/feeds/", Set(&S::FilePath, "/srv/feeds/")},
    {"General", "FileName", false, true, "", "now.txt", Set(&S::FileName, "now.txt")},
    {"General", "AltFileName", false, true, "", "/srv/alt/other.txt",
     Set(&S::AltFileName, "/srv/alt/other.txt")},
    {"General", "CommPort", false, true, "1", "4", Set(&S::CommPort, 4)},
    {"General", "TAMaxDuration", false, true, "600", "300", Set(&S::TAMaxDuration, 300)},
    {"General", "MaxJobTime", false, true, "-1", "120", Set(&S::MaxJobTime, 120)},
    {"General", "FileType", false, true, nullptr, "4", Set(&S::FileType, 4)},
    {"General", "EnableRT", false, true, "0", "1", Set(&S::EnableRT, true)},
    {"General", "EnableTA", false, true, "0", "1", Set(&S::EnableTA, true)},
    {"General", "RawXML", false, true, "0", "1", Set(&S::RawXML, true)},
    {"General", "SendUpperCase", false, true, "0", "1", Set(&S::SendUpperCase, true)},
    {"General", "UseScheduler", false, true, "0", "1", Set(&S::UseScheduler, true)},
    {"General", "UseFilter", false, true, "0", "1", Set(&S::UseFilter, true)},
    {"General", "ShowLog", false, true, "1", "0", Set(&S::ShowLog, false)},
    {"General", "CopyRdsFile", false, true, "1", "0", Set(&S::CopyRdsFile, false)},
    {"General", "RawTitleIDString", false, true, "", "T\xE9\xFF",
     Set(&S::RawTitleIDString, QStringLiteral("T\u00e9 "))},
    {"General", "RawArtistIDString", false, true, "",
     "\xFF"
     "A:",
     Set(&S::RawArtistIDString, " A:")},
    {"General", "RawTextSeparator", false, true, ";", "|\xFF", Set(&S::RawTextSeparator, "| ")},
    {"General", "RawTitleItem", false, true, "0", "2", Set(&S::RawTitleItem, 2)},
    {"General", "RawArtistItem", false, true, "1", "5", Set(&S::RawArtistItem, 5)},
    {"General", "RawMustArtistAndTitle", false, true, "0", "1", Set(&S::RawMustArtistAndTitle, true)},
    {"General", "HideTrafficTitle", false, true, "0", "1", Set(&S::HideTrafficTitle, true)},
    {"General", "TaTrigger", false, true, "", "TRAFFIC", Set(&S::TaTrigger, "TRAFFIC")},
    {"General", "Prefix", false, true, "", "Now:\xFF", Set(&S::Prefix, "Now: ")},
    {"General", "Separator", false, true, "\xFF-\xFF", "\xFF/\xFF", Set(&S::Separator, " / ")},
    {"General", "Suffix", false, true, "", "\xFF!", Set(&S::Suffix, " !")},
    {"ClockTime", "SendCT", false, true, "0", "1", Set(&S::SendCT, true)},
    {"ClockTime", "OffsetSign", false, true, "0", "1", Set(&S::OffsetSign, 1)},
    {"ClockTime", "OffsetValue", false, true, "0", "1.5", Set(&S::OffsetValue, 1.5f)},
    {"DynPSN", "ScrollSpeed", false, true, "2", "6", Set(&S::ScrollSpeed, 6)},
    {"DynPSN", "WordSpeed", false, true, "2", "7", Set(&S::WordSpeed, 7)},
    {"DynPSN", "SendRtToPSN", false, true, "0", "1", Set(&S::SendRtToPSN, true)},
    {"DynPSN", "RepetitionDelay", false, true, "0", "30", Set(&S::RepetitionDelay, 30)},
    {"DynPSN", "BlankDuration", false, true, "1", "8", Set(&S::BlankDuration, 8)},
    {"DynPSN", "CenterPSN", false, true, "1", "0", Set(&S::CenterPSN, false)},
    {"DynPSN", "PSNPrefix", false, true, "", "<\xFF", Set(&S::PSNPrefix, "< ")},
    {"DynPSN", "PSNSuffix", false, true, "", "\xFF>", Set(&S::PSNSuffix, " >")},
    {"DynPSN", "PSNSeparator", false, true, "-", "\xFF+\xFF", Set(&S::PSNSeparator, " + ")},
    {"DynPSN", "ResetPSIdx", false, true, "1", "0", Set(&S::ResetPSIdx, false)},
    {"DynPSN", "SyncStart", false, true, "0", "1", Set(&S::SyncStart, true)},
};

// The lines of the rows `take` picks, each with the value `value` gives, a section line before
// each change of section.
QByteArray KeyLines(const std::function<bool(const KeyRow&)>& take,
                    const std::function<QByteArray(const KeyRow&)>& value) {
  // Rows are visited in table order, so the output keeps the order a fresh file gets. section
  // starts null, so the first row taken always opens with its section line. Taking only the back
  // rows with their fresh values rebuilds kWrittenBack.
  QByteArray lines;
  const char* section = nullptr;
  for (const KeyRow& row : kKeyRows) {
    if (!take(row)) continue;
    // qstrcmp compares the names' text, not their pointers. A section that reappears after a
    // different one would get a second section line.
    if (!section || qstrcmp(section, row.section) != 0) lines += "[" + QByteArray(row.section) + "]\r\n";
    section = row.section;
    lines += QByteArray(row.key) + "=" + value(row) + "\r\n";
  }
  return lines;
}

// The program's key table and kKeyRows must list the same keys in the same order, or every later
// comparison here would be misaligned.
TEST_F(BridgeSettings, EveryKeyHasItsDefaultIsReadAndIsSavedAsTheFileHoldsIt) {
  QStringList table, rows;
  for (const TSettingsKey& key : SettingsKeys()) table << QString(key.Section) + "/" + key.Key;
  for (const KeyRow& row : kKeyRows) rows << QString(row.section) + "/" + row.key;
  EXPECT_EQ(table.join(' ').toStdString(), rows.join(' ').toStdString());

  // Shown as text where it differs.
  const auto file = [this] { return ReadFile(path_).toStdString(); };

  // Defaults: a fresh start writes back the keys that must be present, the first save of a fresh
  // value writes the others.
  const auto fresh = [](const KeyRow& row) { return QByteArray(row.fresh); };
  ASSERT_EQ(Read(), QString());
  // A fresh read writes back the back rows with their fresh values and nothing more.
  EXPECT_EQ(file(), KeyLines([](const KeyRow& row) { return row.back; }, fresh).toStdString());
  TBridgeSettings defaults;
  // The read fills MainFile from FilePath and FileName, so the default object needs the same value
  // before comparing.
  defaults.MainFile = defaults.FilePath + defaults.FileName;
  EXPECT_TRUE(settings_ == defaults);
  // A save into a new, empty file from default settings writes each saved key with a fresh value,
  // in table order. FileType and Custom, whose fresh value is null, stay out.
  path_ = dir_.filePath("saved.ini");
  settings_ = {};
  ASSERT_EQ(Write(), QString());
  EXPECT_EQ(file(), KeyLines([](const KeyRow& row) { return row.saved && row.fresh; }, fresh).toStdString());

  // Every key at another value: each lands in its own field and nowhere else, and the save writes
  // each back as it stands.
  path_ = dir_.filePath("other.ini");
  // Every key at its other value, including Custom and FileType, in table order with section
  // lines.
  const QByteArray other =
      KeyLines([](const KeyRow&) { return true; }, [](const KeyRow& row) { return row.other; });
  ReadFrom(other);
  // None of the other values is rejected.
  EXPECT_EQ(invalid_, QStringList());
  TBridgeSettings expected;
  for (const KeyRow& row : kKeyRows) {
    // Setting a row's value on a copy of what was read must change nothing, which shows the value
    // reached that field. Comparing with expected after all rows shows no other field was touched.
    TBridgeSettings set = settings_;
    row.set(set);
    EXPECT_TRUE(set == settings_) << row.key << " is not read into its field";
    row.set(expected);
  }
  expected.MainFile = expected.FilePath + expected.FileName;
  EXPECT_TRUE(settings_ == expected);
  // With every key present the read wrote nothing back, and the save then rewrites each line with
  // identical bytes.
  EXPECT_EQ(file(), other.toStdString());
  ASSERT_EQ(Write(), QString());
  EXPECT_EQ(file(), other.toStdString());
}

TEST_F(BridgeSettings, AWriteBackThatFailsStillReadsEveryKey) {
  // A name so long that the save's temporary file beside it cannot be created; reading works.
  path_ = dir_.filePath(QString(250, 'n'));
  ASSERT_TRUE(WriteFile(path_, "[General]\r\nMyId=Radio Due\r\n[DynPSN]\r\nWordSpeed=7\r\n"));
  // The read reports an error because writing the missing keys back fails. Even so, both values in
  // the file reach the settings and the file stays as it was.
  const QString error = Read();
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(settings_.MyId, "Radio Due");
  EXPECT_EQ(settings_.WordSpeed, 7);
  EXPECT_EQ(ReadFile(path_), "[General]\r\nMyId=Radio Due\r\n[DynPSN]\r\nWordSpeed=7\r\n");

  // Saving to the same path fails too and leaves the file untouched.
  EXPECT_FALSE(Write().isEmpty());
  EXPECT_EQ(ReadFile(path_), "[General]\r\nMyId=Radio Due\r\n[DynPSN]\r\nWordSpeed=7\r\n");
}

// SpacesToFF turns every space into 0xFF and FFToSpaces turns every 0xFF back into a space. An
// empty array stays empty.
TEST(BridgeSettingsText, SpacesAndFFSwap) {
  EXPECT_EQ(SpacesToFF(" a b "),
            "\xFF"
            "a\xFF"
            "b\xFF");
  EXPECT_EQ(FFToSpaces("\xFF"
                       "a\xFF"),
            " a ");
  EXPECT_EQ(SpacesToFF(QByteArray()), QByteArray());
  const QByteArray shared = "x y";
  const QByteArray changed = SpacesToFF(shared);
  // The argument keeps its spaces; only the returned array carries the 0xFF bytes.
  EXPECT_EQ(shared, "x y");
  EXPECT_EQ(changed, "x\xFFy");
}

// A path is accepted when each character fits the file's one-byte encoding and no line break or
// blank at either end would be lost on reading. é fits and the arrow does not; an empty path is
// accepted.
TEST(BridgeSettingsText, WhatTheFileCanHoldAsAPath) {
  const std::pair<const char*, bool> cases[] = {{"/srv/feeds/now.txt", true},
                                                {"C:\\Feeds\\caf\xC3\xA9.txt", true},
                                                {"", true},
                                                {"/srv/caf\xE2\x86\x92.txt", false},
                                                {"/srv/a\nb.txt", false},
                                                {"/srv/a\rb.txt", false},
                                                {" /srv/a.txt", false},
                                                {"/srv/a.txt ", false},
                                                {"/srv/a.txt\t", false}};
  for (auto [path, holds] : cases) EXPECT_EQ(SettingsFileHolds(QString::fromUtf8(path)), holds) << path;
}

}  // namespace
