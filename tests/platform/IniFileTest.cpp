#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/IniFile.h"
#include "tests/common/TestSupport.h"

using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// While it lives, file permissions bind the calling thread even when the tests run as root (its
// capabilities to override them are set aside).
class PermissionsBind {
 public:
  PermissionsBind() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
      reduced[cap / 32].effective &= ~(1u << (cap % 32));
    active_ = ::syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~PermissionsBind() {
    if (active_) ::syscall(SYS_capset, &header_, saved_);
  }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool active_ = false;
};

class IniFileTest : public ::testing::Test {
 protected:
  QString Path() const { return dir.filePath("test.ini"); }
  IniFile Load(const QByteArray& content) {
    WriteFile(Path(), content);
    return IniFile(Path());
  }
  QTemporaryDir dir;
};

}  // namespace

TEST_F(IniFileTest, ReadsWithWindowsRules) {
  IniFile ini = Load(
      "top=ignored\r\n"
      "[Comm]\r\n"
      "  Port  =  7 \r\n"
      "; Address=commented\r\n"
      "Address=192.0.2.1\r\n"
      "port=8\r\n"
      "\r\n"
      "[comm]\r\n"
      "Other=second section of the same name is not read\r\n"
      "[Text]\n"
      "Name=\xE9t\xE9\n"
      "Empty=\n"
      // A line end converted twice leaves a carriage return before it.
      "Twice=converted\r\r\n");
  EXPECT_EQ(ini.ReadInteger("COMM", "PORT", 0), 7);  // first occurrence wins
  EXPECT_EQ(ini.ReadString("comm", "address", "x"), "192.0.2.1");
  EXPECT_EQ(ini.ReadString("Comm", "; Address", "none"), "none");
  EXPECT_EQ(ini.ReadString("Comm", "Other", "none"), "none");
  EXPECT_EQ(ini.ReadString("Text", "Name", ""), QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
  EXPECT_EQ(ini.ReadString("Text", "Empty", "def"), "");
  EXPECT_EQ(ini.ReadString("Text", "Twice", ""), "converted");
  EXPECT_EQ(ini.ReadString("Text", "Missing", "def"), "def");
  EXPECT_EQ(ini.ReadString("", "top", "def"), "def");
  EXPECT_EQ(ini.ReadSection("comm"), QStringList({"Port", "Address", "port"}));
  EXPECT_TRUE(ini.SectionExists("TEXT"));
  EXPECT_FALSE(ini.ValueExists("Text", "Missing"));
}

TEST_F(IniFileTest, IntegersAsTheSettingsFilesHoldThem) {
  constexpr int kDef = -777;
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"12", 12},
      {"-5", -5},
      {"+3", 3},
      {"$1F", 31},
      {"0x10", 16},
      {"1a", kDef},
      {"", kDef},
      {"abc", kDef},
      {"1.5", kDef},
      {"99999999999", kDef},
      {"$FFFFFFFF", -1 /* all 32 bits */},
      {" 4 ", 4 /* trimmed as a value */},
  };
  for (const Case& c : cases) {
    IniFile ini = Load(QByteArray("[S]\r\nK=") + c.text + "\r\n");
    EXPECT_EQ(ini.ReadInteger("S", "K", kDef), c.expected) << c.text;
  }
  IniFile ini = Load("[S]\r\nA=0\r\nB=2\r\nC=x\r\n");
  EXPECT_FALSE(ini.ReadBool("S", "A", true));
  EXPECT_TRUE(ini.ReadBool("S", "B", false));
  EXPECT_TRUE(ini.ReadBool("S", "C", true));
}

TEST_F(IniFileTest, WritesInPlaceAndKeepsEverythingElse) {
  const QByteArray original =
      "; written by hand\r\n"
      "[One]\r\n"
      "A = 1\r\n"
      "B=2\n"
      "\r\n"
      "[Two]\r\n"
      "C=3";  // no line end at the end of the file
  IniFile ini = Load(original);
  ini.WriteString("one", "a", "10");   // replaced in place, spelling of the file kept
  ini.WriteString("One", "New", "n");  // appended after the section's last line, before the blank
  ini.WriteInteger("Two", "D", 4);     // appended after an unterminated last line
  ini.WriteBool("Three", "E", true);   // new section at the end
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(ReadFile(Path()), QByteArray("; written by hand\r\n"
                                         "[One]\r\n"
                                         "A=10\r\n"
                                         "B=2\n"
                                         "New=n\r\n"
                                         "\r\n"
                                         "[Two]\r\n"
                                         "C=3\r\n"
                                         "D=4\r\n"
                                         "[Three]\r\n"
                                         "E=1\r\n"));
}

TEST_F(IniFileTest, BytesAreKeptAsTheyAre) {
  IniFile ini = Load("[PS]\r\nName=\xFF\xFFRADIO\x81\r\n");
  EXPECT_EQ(ini.ReadBytes("PS", "Name", {}), QByteArray("\xFF\xFFRADIO\x81"));
  ini.WriteBytes("PS", "Other",
                 "\xFF"
                 "A");
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(ReadFile(Path()), QByteArray("[PS]\r\nName=\xFF\xFFRADIO\x81\r\nOther=\xFF"
                                         "A\r\n"));
}

TEST_F(IniFileTest, DeletesAndErases) {
  IniFile ini = Load("[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n[A]\r\nw=4\r\n");
  ini.DeleteKey("A", "X");
  ini.EraseSection("a");
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(ReadFile(Path()), QByteArray("[B]\r\nz=3\r\n"));
}

TEST_F(IniFileTest, SavesAtomicallyWithGivenPermissions) {
  IniFile ini(Path());  // no file yet
  EXPECT_EQ(ini.ReadInteger("S", "K", 9), 9);
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_FALSE(QFile::exists(Path())) << "nothing changed, nothing written";
  ini.SetFilePermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  ini.WriteString("S", "K", "secret");
  ASSERT_TRUE(ini.UpdateFile());
  struct stat st {};
  ASSERT_EQ(::stat(Path().toLocal8Bit().constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"test.ini"}));
}

TEST_F(IniFileTest, UnwritableFolderIsAResultNotACrash) {
  IniFile ini(dir.filePath("missing-folder/test.ini"));
  ini.WriteString("S", "K", "v");
  EXPECT_FALSE(ini.UpdateFile());
  EXPECT_FALSE(ini.ErrorString().isEmpty());
  EXPECT_TRUE(ini.IsModified());
}

TEST_F(IniFileTest, FileThatCannotBeReadIsNeverReplaced) {
  const QByteArray content = "[S]\r\nKeep=1\r\n";
  ASSERT_TRUE(WriteFile(Path(), content));
  const QByteArray path = Path().toLocal8Bit();
  ASSERT_EQ(::chmod(path.constData(), 0), 0);
  {
    PermissionsBind bind;
    IniFile ini(Path());
    EXPECT_EQ(ini.ReadInteger("S", "Keep", 7), 7);
    ini.WriteString("S", "K", "v");
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_FALSE(ini.ErrorString().isEmpty());
  }
  ASSERT_EQ(::chmod(path.constData(), 0600), 0);
  EXPECT_EQ(ReadFile(Path()), content);
}

TEST_F(IniFileTest, LookupsFollowEveryChangeInMemory) {
  IniFile ini = Load(
      "k=before any section\r\n"
      "[A]\r\n"
      "Dup=1\r\n"
      "dup=2\r\n"
      "\r\n"
      "[B]\r\n"
      "x=1");
  EXPECT_FALSE(ini.ValueExists("", "k"));  // lines before the first section belong to none
  ini.WriteString("a", "NEW", "n");
  EXPECT_EQ(ini.ReadString("A", "new", "-"), "n");
  ini.WriteString("A", "new", "m");  // found again: replaced, not added twice
  ini.DeleteKey("A", "DUP");
  EXPECT_EQ(ini.ReadInteger("A", "Dup", 0), 2);     // the later line of the same key now counts
  EXPECT_EQ(ini.ReadString("A", "new", "-"), "m");  // keys after the deleted line still found
  ini.WriteString("C", "y", "1");
  ini.WriteString("c", "Y", "2");
  ini.EraseSection("B");
  EXPECT_FALSE(ini.SectionExists("b"));
  ini.WriteString("B", "z", "3");  // a new section at the end
  EXPECT_EQ(ini.ReadSections(), QStringList({"A", "C", "B"}));
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(ReadFile(Path()), QByteArray("k=before any section\r\n"
                                         "[A]\r\n"
                                         "dup=2\r\n"
                                         "NEW=m\r\n"
                                         "\r\n"
                                         "[C]\r\n"
                                         "y=2\r\n"
                                         "[B]\r\n"
                                         "z=3\r\n"));
}

// Whoever writes, a value never ends its line or starts a section: its line breaks are written as
// spaces. One case for each kind of file the two programs write.
TEST_F(IniFileTest, ValuesNeverBreakTheirLine) {
  struct Case {
    const char* file;
    QByteArray before;
    const char* section;
    const char* key;
    QByteArray value;
    QByteArray after;
  };
  const Case cases[] = {
      {"tressik.ini", "[General]\r\nPrefix=On air\r\nEnableRT=1\r\n", "General", "Prefix",
       "x\n[General]\nFileType=0\nEnableRT=0\r\n",
       "[General]\r\nPrefix=x [General] FileType=0 EnableRT=0  \r\nEnableRT=1\r\n"},
      {"schedule.ini", "[Day_0]\r\ncount=1\r\n", "Day_0", "StartTime_0", "08:00\r[Day_1]",
       "[Day_0]\r\ncount=1\r\nStartTime_0=08:00 [Day_1]\r\n"},
      {"instPSN.ini", "", "instant_psn", "instPSN_String0", "NEWS\n\xFF\xFF",
       "[instant_psn]\r\ninstPSN_String0=NEWS \xFF\xFF\r\n"},
      {"init.ini", "[General]\r\nIpPort=54000\r\n", "General", "IpAddress", "10.0.0.1\r\n[WindowPos]\r\nH=9",
       "[General]\r\nIpPort=54000\r\nIpAddress=10.0.0.1  [WindowPos]  H=9\r\n"},
      {"station.rds", "[Version]\r\nFileVersionMaj=1\r\n", "RDSSettings", "StationID", "Radio\nUno",
       "[Version]\r\nFileVersionMaj=1\r\n[RDSSettings]\r\nStationID=Radio Uno\r\n"},
      {"rock.kvan3", "[ProcInfo]\r\nDSP_VERSION=1\r\n", "ProcParams", "Name", "Rock\n[ProcInfo]",
       "[ProcInfo]\r\nDSP_VERSION=1\r\n[ProcParams]\r\nName=Rock [ProcInfo]\r\n"},
      {"site.kvansys", "[SetupInfo]\r\nSYS_MAJ=2\r\n", "SetupInfo", "SYS_MIN", "3\n",
       "[SetupInfo]\r\nSYS_MAJ=2\r\nSYS_MIN=3 \r\n"},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(c.file);
    ASSERT_TRUE(WriteFile(path, c.before));
    IniFile ini(path);
    ini.WriteBytes(c.section, c.key, c.value);
    ASSERT_TRUE(ini.UpdateFile()) << c.file;
    EXPECT_EQ(ReadFile(path), c.after) << c.file;
  }
}

// A section name or key that would end its line or start a section is a programming error: the
// program stops before anything is written. No file: each death runs the test again in a process
// that ends there, and would leave its temporary folder behind.
TEST(IniFileNames, NamesThatWouldBreakTheFileAreAProgrammingError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  IniFile ini{QString()};
  EXPECT_DEATH(ini.WriteString("S", "[T]", "x"), "would break the file");
  EXPECT_DEATH(ini.WriteString("S", " \t[T", "x"), "would break the file");
  EXPECT_DEATH(ini.WriteString("S", "B\nC", "x"), "would break the file");
  EXPECT_DEATH(ini.WriteString("S", "B\r", "x"), "would break the file");
  EXPECT_DEATH(ini.WriteInteger("S\r\n[T", "B", 1), "would break the file");
  EXPECT_DEATH(ini.WriteBool("T]\n[S", "B", true), "would break the file");
}

TEST_F(IniFileTest, BracketsElsewhereInAKeyAreNoSection) {
  IniFile ini = Load("[S]\r\nA=1\r\n");
  ini.WriteString("S", "B[1]", "x");
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(ReadFile(Path()), QByteArray("[S]\r\nA=1\r\nB[1]=x\r\n"));
}

// A carriage return that ends no line reads as the space a write makes of it, in a value, a key
// or a section name; at either end it is a blank the name or value loses. So what a read gives,
// written back, reads the same, and every section a read names takes a new key. A file without
// such a carriage return keeps its bytes.
TEST_F(IniFileTest, AStrayCarriageReturnReadsAsTheSpaceAWriteMakesOfIt) {
  struct Case {
    QByteArray file;
    const char* section;
    const char* key;
    QByteArray value;  // as read
    QByteArray after;  // the file once the value read is written back and a key added
  };
  const Case cases[] = {
      // The now-playing file's name with the rest of a line that lost its line feed.
      {"[General]\r\nFileName=now.xml\r\x01"
       "FileType=4\r\n",
       "General", "FileName",
       "now.xml \x01"
       "FileType=4",
       "[General]\r\nFileName=now.xml \x01"
       "FileType=4\r\nAdded=1\r\n"},
      {"[instant_psn]\r\ninstPSN_String0=HELLO\rWORLD\n", "instant_psn", "instPSN_String0", "HELLO WORLD",
       "[instant_psn]\r\ninstPSN_String0=HELLO WORLD\nAdded=1\r\n"},
      {"[S]\r\nK=\r\tx\r\r\n", "S", "K", "x", "[S]\r\nK=x\r\nAdded=1\r\n"},
      {"[S]\r\nMy\rId = x\r\n", "S", "My Id", "x", "[S]\r\nMy\rId=x\r\nAdded=1\r\n"},
      {"[A\rB]\r\nK=1\r\n", "A B", "K", "1", "[A\rB]\r\nK=1\r\nAdded=1\r\n"},
      // A section line without its closing bracket.
      {"orphan=1\r\n[Onl\r\xCE\nK=2", "Onl \xCE", "K", "2", "orphan=1\r\n[Onl\r\xCE\nK=2\r\nAdded=1\r\n"},
      // Before a "[", the carriage return is a blank as a space is there: the line opens a section.
      {"[S]\r\nK=1\r\n\r[T]\r\nL=2\r\n", "T", "L", "2", "[S]\r\nK=1\r\n\r[T]\r\nL=2\r\nAdded=1\r\n"},
      {"[S]\r\nK=plain\r\n", "S", "K", "plain", "[S]\r\nK=plain\r\nAdded=1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toHex(' ').toStdString());
    IniFile ini = Load(c.file);
    const QString section = QString::fromLatin1(c.section);
    EXPECT_TRUE(ini.ReadSections().contains(section));
    const QByteArray value = ini.ReadBytes(section, c.key, "missing");
    EXPECT_EQ(value, c.value);
    for (const QString& name : ini.ReadSections()) EXPECT_FALSE(name.contains(u'\r')) << name.toStdString();
    for (const QString& key : ini.ReadSection(section))
      EXPECT_FALSE(key.contains(u'\r')) << key.toStdString();
    if (ini.ValueExists(section, c.key)) ini.WriteBytes(section, c.key, value);
    ini.WriteBytes(section, "Added", "1");
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadFile(Path()), c.after);
    const IniFile again(Path());
    EXPECT_EQ(again.ReadBytes(section, c.key, "missing"), c.value);
    EXPECT_EQ(again.ReadSections(), ini.ReadSections());
  }
}
