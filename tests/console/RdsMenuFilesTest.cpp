// "Load Configuration" and "Save Configuration" of the RDS menu on the window: a full data set
// loaded onto the page and saved again byte for byte, the empty-list question, the version
// question, the mute group, and loads and saves that fail without changing the editor or the
// old file.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>

#include "console/window/controls/StringGrid.h"
#include "tests/common/TestSupport.h"
#include "tests/console/ConsoleFixture.h"
#include "tests/console/SettingsFileFixture.h"

namespace {

const QString kFixture = FixturePath("full_data_set.rds");
const QString kEmptyListQuestion =
    "Some empty frequency lists were found.\r\nSince is not allowed to send empty lists, they had been "
    "automatically removed.\r\nContinue anyway?\r\n";

class RdsMenuFilesTest : public ConsoleFixture {
 protected:
  TForm1& StartWithDialogs() {
    TForm1& f = Start();
    f.OpenDialog1 = [this](const TFileKind&) { return openPath_; };
    f.SaveDialog1 = [this](const TFileKind&, const QString&) { return savePath_; };
    return f;
  }
  void LoadFrom(const QString& path) {
    openPath_ = path;
    Find<QAction>("btRdsLoad")->trigger();
  }
  void SaveTo(const QString& path) {
    savePath_ = path;
    Find<QAction>("btRDSSave")->trigger();
  }
  QString Path(const char* name) const { return Home() + '/' + QLatin1String(name); }

  QString openPath_;
  QString savePath_;
};

TEST_F(RdsMenuFilesTest, FullDataSetLoadsOntoThePageAndSavesBackByteForByte) {
  TForm1& f = StartWithDialogs();
  TRdsEditorPage* rds = f.pageRDSGen;
  rds->cbCountryCode->setCurrentIndex(12);
  rds->grPS->SetRowModified(3, true);
  LoadFrom(kFixture);
  EXPECT_TRUE(dialogs_.isEmpty());

  EXPECT_EQ(rds->edStationID->text(), "VX RADIO 101.7");
  EXPECT_EQ(rds->grPS->Cells(1, 1), "  AB");
  EXPECT_EQ(rds->grPS->Cells(2, 1), "5");
  EXPECT_EQ(rds->grPS->Cells(1, 3), QString::fromUtf8(" Zürich"));
  EXPECT_EQ(rds->grPS->Cells(2, 3), "255");
  EXPECT_EQ(rds->grPS->Cells(1, 24), "PS 24");
  EXPECT_FALSE(rds->grPS->RowModified(3));  // the clean-up before the load
  EXPECT_EQ(rds->grRT->Cells(1, 1), " Hello world");
  EXPECT_EQ(rds->grRT->Cells(1, 2), QString::fromUtf8("News at 6 – traffic"));
  EXPECT_EQ(rds->grRT->Cells(2, 24), "4");
  EXPECT_EQ(rds->cbPTY->currentIndex(), 10);
  EXPECT_EQ(rds->edPI->text(), "D3A1");
  EXPECT_EQ(rds->cbCountryCode->currentIndex(), 0);
  for (const auto& [name, on] :
       std::initializer_list<std::pair<const char*, bool>>{{"cbTP", true},
                                                           {"cbTA", false},
                                                           {"cbMusicspeech", true},
                                                           {"cbStereo", true},
                                                           {"cbArtificialHead", false},
                                                           {"cbCompressed", true},
                                                           {"cbRtEnabled", true},
                                                           {"cbRdsMute", true}})
    EXPECT_EQ(Find<QCheckBox>(name)->isChecked(), on) << name;
  EXPECT_TRUE(rds->gbRdsAudioMute->isVisibleTo(rds));
  // List 1 shown, its name as the chooser's note.
  EXPECT_EQ(rds->lbLists->currentRow(), 0);
  EXPECT_EQ(rds->lbLists->item(0)->toolTip(), "Main list");
  EXPECT_EQ(rds->lbLists->item(2)->toolTip(), "Coast");
  EXPECT_EQ(rds->grAFS->Cells(1, 1), "98.1");
  EXPECT_EQ(rds->grAFS->Cells(2, 1), "Main Freq");
  EXPECT_EQ(rds->grAFS->Cells(2, 2), QString::fromUtf8("Zürich"));
  EXPECT_EQ(rds->grAFS->Cells(1, 4), "");
  EXPECT_EQ(f.State.AfLists[2].AfCodes[1], 204);

  // The console that read a device offering the mute box writes FileVersionMin 1. List 2 is
  // empty while list 3 is not: the question, and the file keeps every list at its own index.
  f.State.FileVersionMin = 1;
  SaveTo(Path("copy.rds"));
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text, kEmptyListQuestion);
  EXPECT_EQ(testsupport::ReadFile(Path("copy.rds")), testsupport::ReadFile(kFixture));
  EXPECT_EQ(f.State.AfListsCompact[1].ListName, "Coast");

  // No to the question saves nothing.
  dialogs_.clear();
  answer_ = mrNo;
  SaveTo(Path("not written.rds"));
  EXPECT_EQ(dialogs_.size(), 1);
  EXPECT_FALSE(QFile::exists(Path("not written.rds")));
}

TEST_F(RdsMenuFilesTest, EditsOnThePageGoIntoTheFile) {
  TForm1& f = StartWithDialogs();
  TRdsEditorPage* rds = f.pageRDSGen;
  rds->edStationID->setText("  ID");
  rds->grPS->SetCells(1, 1, " X");
  rds->grPS->SetCells(2, 1, "");  // an empty duration is saved as 0 and becomes "0"
  rds->grRT->SetCells(1, 3, "two\nlines");
  rds->edPI->setText("d3a");
  rds->cbPTY->setCurrentIndex(31);
  rds->cbRdsMute->setChecked(true);
  SaveTo(Path("edited.rds"));
  EXPECT_TRUE(dialogs_.isEmpty());
  const QByteArray file = testsupport::ReadFile(Path("edited.rds"));
  for (const char* line :
       {"\r\nStationID=  ID\r\n", "\r\nPSN_String0=\xFFX\r\nPSN_Duration0=0\r\n",
        "\r\nPSN_String1=\r\nPSN_Duration1=0\r\n", "\r\nRtext2=two lines\r\n", "\r\nPTY=31\r\n",
        "\r\nPI=d3a\r\n", "\r\nRdsAudioMute=1\r\n", "[Version]\r\nFileVersionMaj=0\r\nFileVersionMin=0\r\n"})
    EXPECT_TRUE(file.contains(line)) << line;
  EXPECT_EQ(rds->grPS->Cells(2, 1), "0");

  // Loaded back: the mute key is ignored with FileVersionMin 0 (the box stays as it was).
  rds->cbRdsMute->setChecked(false);
  LoadFrom(Path("edited.rds"));
  EXPECT_EQ(rds->grPS->Cells(1, 1), " X");
  EXPECT_EQ(rds->edPI->text(), "D3A");
  EXPECT_EQ(rds->edStationID->text(), "ID");
  EXPECT_FALSE(rds->cbRdsMute->isChecked());
  EXPECT_FALSE(rds->gbRdsAudioMute->isVisibleTo(rds));
}

TEST_F(RdsMenuFilesTest, AnOlderFileAsksFirst) {
  TForm1& f = StartWithDialogs();
  testsupport::WriteFile(Path("old.rds"),
                         "[Version]\r\nFileVersionMaj=-1\r\n[RDSSettings]\r\nStationID=OLD\r\nTA=1\r\n");
  f.pageRDSGen->grPS->SetCells(1, 1, "BEFORE");
  answer_ = mrNo;
  LoadFrom(Path("old.rds"));
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text, "File being loaded has a different version.\r\nDo you wish to continue ?");
  EXPECT_EQ(dialogs_[0].type, TMsgDlgType::mtWarning);
  EXPECT_EQ(dialogs_[0].buttons, mbYes | mbNo);
  // No: the editor as the clean-up left it.
  EXPECT_EQ(f.pageRDSGen->grPS->Cells(1, 1), "");
  EXPECT_EQ(f.pageRDSGen->edStationID->text(), "");
  answer_ = mrYes;
  LoadFrom(Path("old.rds"));
  EXPECT_EQ(f.pageRDSGen->edStationID->text(), "OLD");
  EXPECT_TRUE(f.pageRDSGen->cbTA->isChecked());
  EXPECT_EQ(f.pageRDSGen->grPS->Cells(1, 1), "        ");
}

TEST_F(RdsMenuFilesTest, FailedLoadsAndSavesChangeNothing) {
  TForm1& f = StartWithDialogs();
  TRdsEditorPage* rds = f.pageRDSGen;
  LoadFrom(kFixture);
  const QByteArray listBefore = ToBytes(f.State.AfLists[0].Item());

  // A bad value half-way through the file: the message names it, the editor is as it was.
  QByteArray bad = testsupport::ReadFile(kFixture);
  bad.replace("AF_List_5_Freq_3=205", "AF_List_5_Freq_3=98.5");
  bad.replace("StationID=VX RADIO 101.7", "StationID=CHANGED");
  testsupport::WriteFile(Path("bad.rds"), bad);
  LoadFrom(Path("bad.rds"));
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text,
            "Could not load " + Path("bad.rds") + "\r\nAF_List_5_Freq_3=98.5 is no valid value");
  EXPECT_EQ(dialogs_[0].type, TMsgDlgType::mtError);
  EXPECT_EQ(rds->edStationID->text(), "VX RADIO 101.7");
  EXPECT_EQ(rds->grPS->Cells(1, 1), "  AB");
  EXPECT_EQ(ToBytes(f.State.AfLists[0].Item()), listBefore);

  // A file that cannot be read.
  dialogs_.clear();
  ASSERT_TRUE(QDir(Home()).mkdir("folder.rds"));
  LoadFrom(Path("folder.rds"));
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_TRUE(dialogs_[0].text.startsWith("Could not load " + Path("folder.rds") + "\r\n"));
  EXPECT_EQ(rds->edPI->text(), "D3A1");

  // A save that cannot be written says so; a cancelled dialog does nothing.
  dialogs_.clear();
  SaveTo(Path("no folder/x.rds"));
  ASSERT_EQ(dialogs_.size(), 2);  // the empty-list question, then the failure
  EXPECT_TRUE(dialogs_[1].text.startsWith("Could not save " + Path("no folder/x.rds") + "\r\n"));
  dialogs_.clear();
  SaveTo(QString());
  LoadFrom(QString());
  EXPECT_TRUE(dialogs_.isEmpty());
  EXPECT_EQ(rds->edPI->text(), "D3A1");
}

}  // namespace
