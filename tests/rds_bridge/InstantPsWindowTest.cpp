// The "PS Instant messager" window driven through its controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "platform/IniFile.h"
#include "rds_bridge/window/u_instmessage.h"
#include "tests/common/TestSupport.h"

// Loads a file with one filled row and an interval of 90, then checks what the grid and controls
// show. The 0xFF in the stored text shows as a space. Row 1 has no entries, so it shows eight
// spaces and the default 2 s. The interval spin box shows 90 as 1.5, so the file holds seconds and
// the box shows minutes.
TEST(InstantPsWindow, ShowsTheFileAndSendsWhatTheGridHolds) {
  QTemporaryDir dir;
  ASSERT_TRUE(
      testsupport::WriteFile(dir.filePath("instPSN.ini"),
                             "[instant_psn]\r\ninstPSN_String0=GOOD\xFFNEWS\r\ninstPSN_Duration0=3\r\n"
                             "[General]\r\nAutoPsSInterval=90\r\n"));
  Tfrm_instamessage w(dir.path() + "/");
  w.show();
  auto* grid = w.findChild<QTableWidget*>("grPS");
  ASSERT_TRUE(grid);
  EXPECT_EQ(w.windowTitle(), "PS Instant messager");
  EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Duration (secs)");
  EXPECT_EQ(grid->item(0, 0)->text(), "PS1");
  EXPECT_EQ(grid->item(23, 0)->text(), "PS24");
  EXPECT_EQ(grid->item(0, 1)->text(), "GOOD NEWS");
  EXPECT_EQ(grid->item(0, 2)->text(), "3");
  EXPECT_EQ(grid->item(1, 1)->text(), "        ");
  EXPECT_EQ(grid->item(1, 2)->text(), "2");
  EXPECT_DOUBLE_EQ(w.findChild<QDoubleSpinBox*>("seAutoSendInterval")->value(), 1.5);
  EXPECT_FALSE(w.findChild<QCheckBox*>("cbAutoSendEnable")->isChecked());

  // The operator types into the grid: at most 8 characters from " " to "z".
  grid->setCurrentCell(1, 1);
  // Opens the cell's editor the way a double click would; the QLineEdit found next is that editor,
  // made inside the viewport.
  grid->editItem(grid->item(1, 1));
  auto* editor = grid->viewport()->findChild<QLineEdit*>();
  ASSERT_TRUE(editor);
  editor->clear();
  // The braces are past "z", so they are dropped as typed. The eight-character limit then cuts the
  // rest after "Hi there".
  QTest::keyClicks(editor, "Hi {there} friends");
  EXPECT_EQ(editor->text(), "Hi there");
  grid->setCurrentCell(2, 1);  // leaving the cell commits the edit
  EXPECT_EQ(grid->item(1, 1)->text(), "Hi there");
  // Emptying the other rows leaves exactly two rows to send, so the expected list holds only rows
  // 0 and 1.
  for (int r = 2; r < 24; ++r) grid->item(r, 1)->setText("");

  QList<QPair<QByteArray, int>> sent;
  // Replaces the model's sender so each PS text and duration byte is recorded rather than sent to
  // an encoder.
  w.Model.SendDynPS = [&](const QByteArray& text, quint8 duration, quint8) {
    sent.append({text, duration});
    return true;
  };
  int stops = 0;
  w.Model.StopHandlePs = [&] { ++stops; };
  QTest::mouseClick(w.findChild<QPushButton*>("btSendcurrentSet"), Qt::LeftButton);
  EXPECT_TRUE(w.FsendingInstPs());
  // Sixty steps take the set past the end of both rows, 3 s and 2 s.
  for (int t = 0; t < 60; ++t) w.HandleInstPs();
  // The duration byte is twice the seconds: 3 s gives 6 and 2 s gives 4.
  EXPECT_EQ(sent, (QList<QPair<QByteArray, int>>{{"GOOD NEWS", 6}, {"Hi there", 4}}));
  // Once the last row has run, the set ends with exactly one PS stop.
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(w.FsendingInstPs());
}

TEST(InstantPsWindow, AutoSendControlsAndSaveOnClose) {
  QTemporaryDir dir;
  Tfrm_instamessage w(dir.path() + "/");
  w.show();
  int sends = 0;
  w.Model.SendDynPS = [&](const QByteArray&, quint8, quint8) { return ++sends, true; };
  w.findChild<QDoubleSpinBox*>("seAutoSendInterval")->setValue(2.5);
  // 2.5 in the spin box is stored as 150 seconds in the model.
  EXPECT_EQ(w.Model.AutoPsSInterval(), 150);
  QTest::mouseClick(w.findChild<QCheckBox*>("cbAutoSendEnable"), Qt::LeftButton);
  EXPECT_TRUE(w.AutoPsSend());
  // Checking auto send while no set runs starts one at once, so the first step already sends row
  // 0.
  EXPECT_TRUE(w.FsendingInstPs());  // switching auto send on starts a set at once
  w.HandleInstPs();
  EXPECT_EQ(sends, 1);

  auto* grid = w.findChild<QTableWidget*>("grPS");
  // The emptied duration cell is written back as "0" when the window closes.
  grid->item(4, 2)->setText("");
  w.close();
  EXPECT_EQ(grid->item(4, 2)->text(), "0");
  const IniFile ini(dir.filePath("instPSN.ini"));
  EXPECT_EQ(ini.ReadInteger("General", "AutoPsSInterval", 0), 150);
  EXPECT_TRUE(ini.ReadBool("General", "AutoPsSend", false));
  EXPECT_EQ(ini.ReadInteger("instant_psn", "instPSN_Duration4", -1), 0);
  // On save, an empty PS text becomes eight 0xFF bytes, next to the 0 duration and the auto-send
  // keys.
  EXPECT_EQ(ini.ReadBytes("instant_psn", "instPSN_String4", {}), QByteArray(8, '\xFF'));
}
