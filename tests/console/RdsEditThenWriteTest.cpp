// The RDS page edited as the operator does (typed PS, RadioText and AF entries, Build B List, the
// flags page's boxes, PI from country and coverage), then "Program Coder" against the simulated
// device: every block as the device receives it.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "device_comm/u_comm.h"
#include "tests/console/DeviceFixture.h"
#include "tests/console/GridTyping.h"

namespace {

// The blocks, check byte last: list 1 in method B form (98.1 main; 95.0 and 101.3), empty lists;
// PS 1 "RADIO 1" 12 s, PS 2 "  NEWS" 4 s; RadioText 1 "Good morning" 3 min; the flags block:
// PI 52A1, TA, TP and RadioText on, PTY 10, station ID "VX RADIO".
constexpr char kAfList1[] = "E56A4B6A6A8ACDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDFD";
constexpr char kEmptyAfList[] = "E0CDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDCDE6";
constexpr char kPs1[] = "524144494F2031200C000000ED";
constexpr char kPs2[] = "20204E455753202004000000C2";
constexpr char kEmptyPs[] = "20202020202020200000000001";
constexpr char kRt1[] =
    "476F6F64206D6F726E696E672020202020202020202020202020202020202020202020"
    "20202020202020202020202020202020202020202020202020202020200300000027";
constexpr char kEmptyRt[] =
    "2020202020202020202020202020202020202020202020202020202020202020202020"
    "20202020202020202020202020202020202020202020202020202020200000000001";
constexpr char kFlags[] = "A152C40A00565820524144494F202020202020202000000000000000000000000000000000FF";

class RdsEditThenWriteTest : public DeviceFixture {
 protected:
  // The console connected to the device, nothing sent yet, the RDS tab shown (as for a device
  // with RDS coder).
  TRdsEditorPage& OpenRdsPage() {
    TForm1& f = StartConsole();
    ConnectOnly();
    device.ClearLog();
    TRdsEditorPage& rds = *f.pageRDSGen;
    f.pcRDS->setTabVisible(f.pcRDS->indexOf(&rds), true);
    f.pcRDS->setCurrentWidget(&rds);
    return rds;
  }
};

TEST_F(RdsEditThenWriteTest, ProgramCoderSendsWhatWasTyped) {
  TRdsEditorPage& rds = OpenRdsPage();

  rds.pcRdsPages->setCurrentWidget(rds.pagePS);
  ASSERT_TRUE(Type(rds.grPS, 1, 1, "RADIO 1"));
  ASSERT_TRUE(Type(rds.grPS, 2, 1, "12"));
  ASSERT_TRUE(Type(rds.grPS, 1, 2, "  NEWS"));
  ASSERT_TRUE(Type(rds.grPS, 2, 2, "4"));
  ASSERT_TRUE(Type(rds.grPS, 2, 3, "9"));  // a duration without text goes as 0
  rds.pcRdsPages->setCurrentWidget(rds.pageRadioText);
  ASSERT_TRUE(Type(rds.grRT, 1, 1, "Good morning"));
  ASSERT_TRUE(Type(rds.grRT, 2, 1, "3"));

  rds.pcRdsPages->setCurrentWidget(rds.pageAF);
  rds.lbLists->setCurrentRow(0);
  ASSERT_TRUE(Type(rds.grAFS, 1, 1, "98.1"));
  ASSERT_TRUE(Type(rds.grAFS, 1, 2, "95"));
  ASSERT_TRUE(Type(rds.grAFS, 2, 2, "sea"));
  ASSERT_TRUE(Type(rds.grAFS, 1, 3, "101.3"));
  Find<QAction>("pmBuildBList")->trigger();

  rds.pcRdsPages->setCurrentWidget(rds.pageFlags);
  QTest::keyClicks(rds.edStationID, "VX RADIO");
  QTest::keyClicks(rds.edPI, "D3A1");
  const int italy = rds.cbCountryCode->findText("Italy");
  rds.cbCountryCode->setCurrentIndex(italy);
  emit rds.cbCountryCode->activated(italy);
  rds.cbCoverage->setCurrentIndex(2);
  emit rds.cbCoverage->activated(2);
  ASSERT_EQ(rds.edPI->text(), "52A1");
  rds.cbPTY->setCurrentIndex(10);
  for (QCheckBox* box : {rds.cbTA, rds.cbTP, rds.cbRtEnabled}) box->click();

  answer_ = mrYes;
  rds.btProgramCoder->click();

  QList<QByteArray> expected;
  for (int i = 0; i < 24; ++i) expected << FrameCommand("0201" + HexByte(static_cast<quint8>(i)));
  for (int i = 0; i < 24; ++i) expected << FrameCommand("0202" + HexByte(static_cast<quint8>(i)));
  for (int i = 0; i < 24; ++i) expected << FrameCommand("0203" + HexByte(static_cast<quint8>(i)));
  expected << "[02040006]";
  ASSERT_EQ(device.Commands(), expected);
  const QList<QByteArray>& blocks = device.Blocks();
  ASSERT_EQ(blocks.size(), 73);
  EXPECT_EQ(blocks[0].toHex().toUpper(), kAfList1);
  for (int i = 1; i < 24; ++i) EXPECT_EQ(blocks[i].toHex().toUpper(), kEmptyAfList) << i;
  EXPECT_EQ(blocks[24].toHex().toUpper(), kPs1);
  EXPECT_EQ(blocks[25].toHex().toUpper(), kPs2);
  for (int i = 26; i < 48; ++i) EXPECT_EQ(blocks[i].toHex().toUpper(), kEmptyPs) << i;
  EXPECT_EQ(blocks[48].toHex().toUpper(), kRt1);
  for (int i = 49; i < 72; ++i) EXPECT_EQ(blocks[i].toHex().toUpper(), kEmptyRt) << i;
  EXPECT_EQ(blocks[72].toHex().toUpper(), kFlags);
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text, "Transfer current dataset to RDS?");
  // The rows typed were marked until they were sent.
  EXPECT_FALSE(rds.grPS->RowModified(1) || rds.grRT->RowModified(1));
}

// A line feed typed into a RadioText goes to the device as it is.
TEST_F(RdsEditThenWriteTest, ALineFeedInARadioTextIsSentAsItIs) {
  TRdsEditorPage& rds = OpenRdsPage();
  rds.pcRdsPages->setCurrentWidget(rds.pageRadioText);
  ASSERT_TRUE(Type(rds.grRT, 1, 2, "Good\nmorning"));
  ASSERT_TRUE(Type(rds.grRT, 2, 2, "3"));

  answer_ = mrYes;
  rds.btWriteModified->click();
  EXPECT_EQ(device.Commands(), QList<QByteArray>{FrameCommand("020301")});
  ASSERT_EQ(device.Blocks().size(), 1);
  EXPECT_EQ(device.Blocks()[0].toHex().toUpper(),
            "476F6F640A6D6F726E696E672020202020202020202020202020202020202020202020"
            "20202020202020202020202020202020202020202020202020202020200300000011");
}

}  // namespace
