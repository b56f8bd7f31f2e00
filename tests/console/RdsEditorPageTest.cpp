// The RDS page as the operator uses it, driven by objectName: the PS and RadioText grids (typed
// entries, character filter, lengths, modified rows in red), the flags page (PI digits from
// country and coverage, the PI editor, the mute box), the AF page (frequency entry and its
// range, lists chosen, paste with the decimal separator, the popup menu and the Delete key),
// clearing, the clean-up, and the editors reset with the device view.
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "console/window/ResetEditors.h"
#include "console/window/controls/StringGrid.h"
#include "tests/console/AfListCodes.h"
#include "tests/console/ConsoleFixture.h"
#include "tests/console/GridTyping.h"

namespace {

// Grid rows and columns are 1-based here, with row 0 and column 0 the headers, while item() and
// verticalHeaderItem() are 0-based. So text column 1 of row r is item(r - 1, 0). A row counts as
// red only when both its text cell and its row header are red.
bool ShownRed(TStringGrid* grid, int row) {
  return grid->item(row - 1, 0)->foreground().color() == QColor(Qt::red) &&
         grid->verticalHeaderItem(row - 1)->foreground().color() == QColor(Qt::red);
}

// The operator's choice of a list item.
void Choose(QComboBox* box, const QString& text) {
  const int index = box->findText(text);
  ASSERT_GE(index, 0) << text.toStdString();
  box->setCurrentIndex(index);
  // setCurrentIndex alone does not emit activated, and the page reacts to activated (the PI digits
  // change on it), so the signal is sent by hand to stand in for a user's choice.
  emit box->activated(index);
}

// The AF grid's rows as "freq/name", up to the last filled one.
QStringList AfGrid(TStringGrid* grid) {
  // Each of the 25 rows becomes "freq/name", so a row with no name ends in a slash, as in
  // "101.3/". A row with both cells empty becomes an empty string, which keeps a gap in the middle
  // visible.
  QStringList out;
  for (int r = 1; r <= 25; ++r) {
    const QString f = grid->Cells(1, r), n = grid->Cells(2, r);
    out << (f.isEmpty() && n.isEmpty() ? QString() : f + '/' + n);
  }
  while (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
  // Only the trailing empty rows have been dropped, so an empty list gives an empty QStringList.
  return out;
}

// Tests the RDS editor page through the widgets' objectNames, with the form's State read directly
// to check what each edit stored.
class RdsPageTest : public ConsoleFixture {
 protected:
  // The window with the RDS tab shown (as for a device with RDS coder) on `page`.
  TForm1& Open(QWidget* TRdsEditorPage::*page, const QByteArray& options = {}) {
    // The options must be written before Start so that the window reads them when it opens. Each
    // option is one CRLF-ended line under [General].
    if (!options.isEmpty()) WriteIni("[General]\r\n" + options);
    TForm1& f = Start();
    f.pcRDS->setTabVisible(f.pcRDS->indexOf(f.pageRDSGen), true);
    f.pcRDS->setCurrentWidget(f.pageRDSGen);
    rds = f.pageRDSGen;
    // rds is set before the sub-page is chosen; the TypeList and List helpers rely on it being
    // non-null, so Open must come first.
    rds->pcRdsPages->setCurrentWidget(rds->*page);
    return f;
  }
  // The AF page showing list `index` (0..23) with its frequencies typed in, row 1 first.
  void TypeList(int index, const QStringList& freqs) {
    // Choosing the row first loads that list into grAFS. Each typed cell is then stored in
    // State.AfLists[index] at once, as the List() checks show without any write step.
    rds->lbLists->setCurrentRow(index);
    for (int k = 0; k < freqs.size(); ++k) {
      // Each entry is "freq" or "freq/name"; the name cell is typed only when a slash is present.
      const QStringList parts = freqs[k].split('/');
      ASSERT_TRUE(Type(rds->grAFS, 1, k + 1, parts[0])) << k;
      if (parts.size() > 1) {
        ASSERT_TRUE(Type(rds->grAFS, 2, k + 1, parts[1])) << k;
      }
    }
  }
  QAction* Menu(const char* name) { return Find<QAction>(name); }
  // Reads the stored list, not the grid, so a test can tell what an edit kept from what the grid
  // shows.
  const TAfListRecord& List(int index) const { return form_->State.AfLists[index]; }

  TRdsEditorPage* rds = nullptr;
};

TEST_F(RdsPageTest, PsAndRadioTextRowsTakeTypedEntriesAndShowChangedRowsInRed) {
  TForm1& f = Open(&TRdsEditorPage::pagePS);
  TStringGrid* ps = Find<TStringGrid>("grPS");
  TStringGrid* rt = Find<TStringGrid>("grRT");
  // Column 0 holds the row labels and row 0 the column titles, so data starts at Cells(1, 1).
  EXPECT_EQ(ps->Cells(0, 24), "PS24");
  EXPECT_EQ(ps->Cells(2, 0), "Duration (secs)");
  EXPECT_EQ(rt->Cells(0, 1), "Rt1");
  EXPECT_EQ(rt->Cells(2, 0), "Duration (mins)");
  // An untouched duration shows "0", not an empty cell.
  EXPECT_EQ(ps->Cells(2, 7), "0");

  ASSERT_TRUE(Type(ps, 1, 1, "RADIO 1"));
  ASSERT_TRUE(Type(ps, 2, 1, "12"));
  ASSERT_TRUE(Type(ps, 1, 2, "ABCDEFGHIJK"));  // 8 characters at most
  ASSERT_TRUE(Type(ps, 1, 3, "a{b|c}~d"));     // AsciiSafe: only space and "!".."z"
  // The editor refuses a digit that would push the value past 255, so "300" stops at "30".
  ASSERT_TRUE(Type(ps, 2, 4, "300"));          // no digit that would pass 255
  EXPECT_EQ(ps->Cells(1, 1), "RADIO 1");
  EXPECT_EQ(ps->Cells(2, 1), "12");
  EXPECT_EQ(ps->Cells(1, 2), "ABCDEFGH");
  EXPECT_EQ(ps->Cells(1, 3), "abcd");
  EXPECT_EQ(ps->Cells(2, 4), "30");
  for (int r : {1, 2, 3, 4}) {
    EXPECT_TRUE(ps->RowModified(r)) << r;
    EXPECT_TRUE(ShownRed(ps, r)) << r;
  }
  EXPECT_FALSE(ps->RowModified(5));
  EXPECT_FALSE(ShownRed(ps, 5));
  // The same text again changes nothing.
  ASSERT_TRUE(Type(ps, 1, 6, ""));
  // Typing "" into a row that was already empty is no change, so the row gets no mark.
  EXPECT_FALSE(ps->RowModified(6));

  f.pageRDSGen->pcRdsPages->setCurrentWidget(f.pageRDSGen->pageRadioText);
  const QString text = "Now on air: the morning show with news, music and traffic, every day!";
  ASSERT_TRUE(Type(rt, 1, 24, text));
  // RadioText keeps the first 64 characters of the 69 typed.
  EXPECT_EQ(rt->Cells(1, 24), text.left(64));
  EXPECT_TRUE(rt->RowModified(24));

  // A read's preparation and the marks' own routine remove them.
  TRdsEditorPage::ClearRowModified(ps, 2);
  // ClearRowModified(ps, 2) cleared the marks and the red of rows 1 and 2 only; row 3 stays
  // marked.
  EXPECT_FALSE(ps->RowModified(1) || ps->RowModified(2) || ShownRed(ps, 1));
  EXPECT_TRUE(ps->RowModified(3));
  TRdsEditorPage::EmptyTextRows(rt, 24);
  // EmptyTextRows clears the text and also drops the mark and the red colour.
  EXPECT_FALSE(rt->RowModified(24) || ShownRed(rt, 24));
  EXPECT_EQ(rt->Cells(1, 24), "");
}

// RadioText cells take several lines: a line feed typed (Ctrl+Enter) or pasted stays in its cell,
// past the character filter and within the 64 characters; Enter ends the entry as in every cell.
// A block of cells with tabs still fills rows.
TEST_F(RdsPageTest, RadioTextCellsTakeLineFeeds) {
  Open(&TRdsEditorPage::pageRadioText);
  TStringGrid* rt = Find<TStringGrid>("grRT");
  ASSERT_TRUE(Type(rt, 1, 1, "Now playing\nThe {Song}"));
  // The braces are filtered out as in PS cells, but the line feed passes the filter.
  EXPECT_EQ(rt->Cells(1, 1), "Now playing\nThe Song");
  EXPECT_EQ(rt->Cells(1, 2), "");
  EXPECT_TRUE(rt->RowModified(1));
  ASSERT_TRUE(Type(rt, 1, 2, QString(40, 'a') + "\n" + QString(40, 'b')));
  // The line feed counts toward the 64-character limit: 40 + 1 + 23 = 64.
  EXPECT_EQ(rt->Cells(1, 2), QString(40, 'a') + "\n" + QString(23, 'b'));

  // Onto the grid's cell, and into the cell's editor.
  rt->SetCursor(1, 3);
  QApplication::clipboard()->setText("Line one\r\nLine two\r\n");
  QTest::keyClick(rt, Qt::Key_V, Qt::ControlModifier);
  // Pasted text with no tab goes into the one cell. CRLF becomes LF and the trailing line break is
  // dropped, so row 4 stays empty.
  EXPECT_EQ(rt->Cells(1, 3), "Line one\nLine two");
  EXPECT_EQ(rt->Cells(1, 4), "");
  rt->SetCursor(1, 5);
  rt->editItem(rt->item(4, 0));
  // The editor of text row 5 is at model index (4, 0). The test pastes into it and ends with
  // Return, so the commit path is tested rather than the grid's own paste.
  QWidget* editor = rt->indexWidget(rt->model()->index(4, 0));
  ASSERT_NE(editor, nullptr);
  QApplication::clipboard()->setText("Traffic\r\nnews");
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_Return);
  // Lets the committed edit reach the cell before it is read.
  QCoreApplication::processEvents();
  EXPECT_EQ(rt->Cells(1, 5), "Traffic\nnews");
  EXPECT_EQ(rt->Cells(1, 6), "");

  QApplication::clipboard()->setText("First\t3\r\nSecond\t4\r\n");
  rt->SetCursor(1, 7);
  QTest::keyClick(rt, Qt::Key_V, Qt::ControlModifier);
  // Once tabs appear, each line fills a row and each tab moves to the next column, so the text and
  // the duration land side by side.
  EXPECT_EQ(QStringList({rt->Cells(1, 7), rt->Cells(2, 7), rt->Cells(1, 8), rt->Cells(2, 8)}),
            QStringList({"First", "3", "Second", "4"}));
}

TEST_F(RdsPageTest, WithoutAsciiSafeEveryCharacterIsTaken) {
  Open(&TRdsEditorPage::pagePS, "AsciiSafe=0\r\n");
  ASSERT_TRUE(Type(rds->grPS, 1, 1, QString::fromUtf8("a{b}ü")));
  // With AsciiSafe=0 the braces and the non-ASCII letter are all kept.
  EXPECT_EQ(rds->grPS->Cells(1, 1), QString::fromUtf8("a{b}ü"));
}

TEST_F(RdsPageTest, PiCodeFromCountryAndCoverage) {
  Open(&TRdsEditorPage::pageFlags);
  auto* pi = Find<QLineEdit>("edPI");
  auto* country = Find<QComboBox>("cbCountryCode");
  auto* coverage = Find<QComboBox>("cbCoverage");
  // Each coverage item is "n:name", and n is the value the PI's second hex digit takes.
  ASSERT_EQ(coverage->count(), 16);
  EXPECT_EQ(coverage->itemText(0), "0:Local (NO AFs)");
  EXPECT_EQ(coverage->itemText(15), "15:Region 11");

  pi->setText("5000");
  Choose(country, "Italy");
  // Italy leaves "5000" as it is, while "D3A1" becomes "53A1" below, so Italy sets the first digit
  // to 5.
  EXPECT_EQ(pi->text(), "5000");
  pi->setText("D3A1");
  Choose(country, "Italy");
  EXPECT_EQ(pi->text(), "53A1");
  Choose(coverage, "2:National");
  // Coverage replaces only the second digit: 53A1 becomes 52A1.
  EXPECT_EQ(pi->text(), "52A1");
  // The empty first country leaves the PI code alone.
  Choose(country, "");
  EXPECT_EQ(pi->text(), "52A1");
  // An empty PI takes the country's digit first: 0 for no country.
  pi->clear();
  Choose(coverage, "0:Local (NO AFs)");
  // On an empty PI, coverage first writes the country digit (0 with no country chosen) and then
  // its own digit, giving "00".
  EXPECT_EQ(pi->text(), "00");
  pi->clear();
  Choose(country, "Germany");
  EXPECT_EQ(pi->text(), "D");
  Choose(coverage, "15:Region 11");
  // From "D", coverage 15 appends F as the second digit.
  EXPECT_EQ(pi->text(), "DF");

  // Four hex digits at most, typed or pasted.
  pi->clear();
  QTest::keyClicks(pi, "g1x2A3b4C5");
  // Only hex digits are taken, four at most. In "g1x2A3b4C5", g and x are dropped and 1, 2, A, 3
  // fill the field. The remaining b, 4, C and 5 are refused because the field is full.
  EXPECT_EQ(pi->text(), "12A3");
  pi->clear();
  QApplication::clipboard()->setText("d3a1ff");
  pi->paste();
  // A paste is cut to four hex digits and keeps its letter case.
  EXPECT_EQ(pi->text(), "d3a1");
  pi->clear();
  QApplication::clipboard()->setText("PI 5000");
  pi->paste();
  // A paste holding a non-hex character is refused whole, not filtered.
  EXPECT_EQ(pi->text(), "");

  auto* station = Find<QLineEdit>("edStationID");
  QTest::keyClicks(station, "ABCDEFGHIJKLMNOPQRST");
  // The station ID field keeps 16 of the 20 characters typed.
  EXPECT_EQ(station->text(), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(station->toolTip(),
            "a label to identify your encoder. It will not be shown anywhere except on the encoder display");
}

TEST_F(RdsPageTest, MuteBoxEnablesTheAlarmTimeoutButton) {
  Open(&TRdsEditorPage::pageFlags);
  auto* mute = Find<QCheckBox>("cbRdsMute");
  auto* alarm = Find<QPushButton>("btSetAlarmTimeout");
  // isVisibleTo(rds) checks the group against the page, so the result does not depend on whether
  // the window is on screen.
  EXPECT_FALSE(Find<QGroupBox>("gbRdsAudioMute")->isVisibleTo(rds));
  EXPECT_EQ(mute->text(), "Switch off RDS on audio mute");
  EXPECT_EQ(mute->toolTip(), "Switch off RDS generation if audio input is muted");
  EXPECT_FALSE(alarm->isEnabled());
  mute->click();
  EXPECT_TRUE(alarm->isEnabled());
  mute->setChecked(false);  // as a read sets it
  // The button follows the box's state even when the box is set in code, not only on a click.
  EXPECT_FALSE(alarm->isEnabled());
}

TEST_F(RdsPageTest, FrequencyEntryChecksTheRangeAndStoresTheCodeAtOnce) {
  Open(&TRdsEditorPage::pageAF);
  TStringGrid* grid = Find<TStringGrid>("grAFS");
  EXPECT_EQ(grid->Cells(0, 25), "AF 25");
  EXPECT_EQ(grid->Cells(1, 0), "Freq");
  EXPECT_EQ(grid->Cells(2, 0), "Info");
  const QString warning = "Warning! Frequency is not in 87.6 - 107.9 range";

  const struct {
    const char* typed;
    const char* cell;  // afterwards
    int code;          // slot 1 afterwards
    bool warned;
  } cases[] = {
      {"87.5", "", 205, true},    {"87.4", "", 205, true},        {"108.0", "", 205, true},
      {"9..8", "", 205, true},    {"98", "98.0", 105, false},     {"98.06", "98.1", 106, false},
      {"", "98.1", 106, false},   {"107.9", "107.9", 204, false}, {"200", "107.9", 204, true},
      {"87.6", "87.6", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Cleared on each case so that each warning is counted against its own entry.
    dialogs_.clear();
    ASSERT_TRUE(Type(grid, 1, 1, c.typed));
    EXPECT_EQ(grid->Cells(1, 1), c.cell);
    EXPECT_EQ(List(0).AfCodes[0], c.code);
    ASSERT_EQ(dialogs_.size(), c.warned ? 1 : 0);
    if (c.warned) {
      EXPECT_EQ(dialogs_[0].text, warning);
      EXPECT_EQ(dialogs_[0].type, TMsgDlgType::mtWarning);
    }
  }
  // Names go into the list at once, 8-bit; no gaps: row 3 waits for row 2.
  ASSERT_TRUE(Type(grid, 2, 1, QString::fromUtf8("Zürich")));
  // The name is stored 8-bit, so ü becomes the single byte 0xFC.
  EXPECT_EQ(List(0).AfNames[0], QByteArray("Z\xFCrich"));
  EXPECT_FALSE(Type(grid, 1, 3, "99"));
  // Typing into row 3 while row 2 is empty is refused for both columns; Type returns false.
  EXPECT_FALSE(Type(grid, 2, 3, "x"));
  ASSERT_TRUE(Type(grid, 1, 2, "90"));
  ASSERT_TRUE(Type(grid, 1, 3, "99.9"));
  // The four slots hold 87.6, 90, 99.9 and the untouched fourth slot: 1, 25, 124 and 205.
  EXPECT_EQ(AfCodesOf(List(0), 4), (QList<int>{1, 25, 124, 205}));
  // Editor lengths: 5 characters of frequency, 20 of name.
  ASSERT_TRUE(Type(grid, 1, 4, "100.00"));
  // The frequency editor holds 5 characters, so "100.00" is cut to "100.0".
  EXPECT_EQ(grid->Cells(1, 4), "100.0");
  ASSERT_TRUE(Type(grid, 2, 4, "A name of thirty characters..."));
  EXPECT_EQ(grid->Cells(2, 4), "A name of thirty cha");
}

TEST_F(RdsPageTest, With875AllowedTheLowestFrequencyIsTaken) {
  Open(&TRdsEditorPage::pageAF, "Allow_875_AF=1\r\n");
  ASSERT_TRUE(Type(rds->grAFS, 1, 1, "87.5"));
  EXPECT_EQ(rds->grAFS->Cells(1, 1), "87.5");
  // With Allow_875_AF=1 the lower bound drops to 87.5, which is stored as code 0, and the warning
  // text names the new range.
  EXPECT_EQ(List(0).AfCodes[0], 0);
  ASSERT_TRUE(Type(rds->grAFS, 1, 2, "87.4"));
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text, "Warning! Frequency is not in 87.5 - 107.9 range");
}

TEST_F(RdsPageTest, TheGridShowsTheListChosen) {
  Open(&TRdsEditorPage::pageAF);
  auto* lists = Find<QListWidget>("lbLists");
  ASSERT_EQ(lists->count(), 24);
  EXPECT_EQ(lists->item(23)->text(), "Af list 24");
  // Each list item carries its 0-based list index under Qt::UserRole.
  EXPECT_EQ(lists->item(23)->data(Qt::UserRole).toInt(), 23);
  TypeList(0, {"98.1/one"});
  TypeList(2, {"95.0/three", "101.3"});
  EXPECT_EQ(AfGrid(rds->grAFS), (QStringList{"95.0/three", "101.3/"}));
  lists->setCurrentRow(1);
  EXPECT_EQ(AfGrid(rds->grAFS), QStringList());
  lists->setCurrentRow(0);
  EXPECT_EQ(AfGrid(rds->grAFS), QStringList{"98.1/one"});
  // Switching lists puts the cursor back on the first frequency cell.
  EXPECT_EQ(rds->grAFS->Row(), 1);
  EXPECT_EQ(rds->grAFS->Col(), 1);
  // List 2 was stored while it was shown: 95.0 gives 75, 101.3 gives 138, and the third slot is
  // still 205.
  EXPECT_EQ(AfCodesOf(List(2), 3), (QList<int>{75, 138, 205}));
  // One list is always chosen.
  lists->setCurrentRow(-1);
  // Clearing the selection falls back to list 0, so a list is always shown.
  EXPECT_EQ(lists->currentRow(), 0);
}

TEST_F(RdsPageTest, PasteMakesTheDecimalSeparatorTheProcesssOwn) {
  Open(&TRdsEditorPage::pageAF);
  TStringGrid* grid = rds->grAFS;
  grid->SetCursor(1, 1);
  QApplication::clipboard()->setText("98,1");
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  // The comma is turned into the separator of the process locale (a point here), and the value is
  // stored as code 106.
  EXPECT_EQ(grid->Cells(1, 1), "98.1");
  EXPECT_EQ(List(0).AfCodes[0], 106);

  // A block of cells: each one checked and stored, a refused one left out.
  grid->SetCursor(1, 2);
  QApplication::clipboard()->setText("95,0\tsea\r\nabc\tbad\r\n");
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  // "abc" is refused with one warning, and its frequency cell stays empty, but its name "bad"
  // still lands in row 3.
  EXPECT_EQ(AfGrid(grid), (QStringList{"98.1/", "95.0/sea", "/bad"}));
  // The refused row keeps code 205 in slot 3.
  EXPECT_EQ(AfCodesOf(List(0), 3), (QList<int>{106, 75, 205}));
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text, "Warning! Frequency is not in 87.6 - 107.9 range");

  // Copied cells come back as lines of tab-separated cells.
  grid->clearSelection();
  grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  // Rows are joined by "\n" with no trailing line break. The empty name in row 1 still leaves its
  // tab, giving "98.1\t".
  EXPECT_EQ(QApplication::clipboard()->text(), "98.1\t\n95.0\tsea");

  // With a comma as the process's separator, a pasted point becomes a comma.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  grid->SetCursor(1, 3);
  QApplication::clipboard()->setText("101.3");
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  // The default locale is restored before the checks, so a failing EXPECT cannot leave the German
  // locale in place for later tests.
  QLocale::setDefault(before);
  EXPECT_EQ(grid->Cells(1, 3), "101,3");
  // The stored code does not depend on the separator shown: 101.3 still gives 138.
  EXPECT_EQ(List(0).AfCodes[2], 138);
}

TEST_F(RdsPageTest, PopupMenuAndDeleteKeyEditTheListAndStoreIt) {
  Open(&TRdsEditorPage::pageAF);
  TStringGrid* grid = rds->grAFS;
  EXPECT_EQ(Menu("cl_list")->text(), "Clear list");
  EXPECT_EQ(Menu("Sort_freqs")->text(), "Sort Frequencies");
  EXPECT_EQ(Menu("pmBuildBList")->text(), "Build B List");
  EXPECT_EQ(Menu("Insert1")->text(), "Insert");
  EXPECT_EQ(Menu("Remove1")->text(), "Remove");
  TypeList(4, {"87.6/a", "90/b", "95/c", "100/d", "105/e"});

  grid->SetCursor(1, 3);
  Menu("Insert1")->trigger();
  EXPECT_EQ(AfGrid(grid), (QStringList{"87.6/a", "90.0/b", "98.0/NewFreq", "95.0/c", "100.0/d", "105.0/e"}));
  // Insert at row 3 shifts rows 3 to 5 down by one and puts 98.0/NewFreq in their place. The codes
  // shift with them, and slot 7 is still 205.
  EXPECT_EQ(AfCodesOf(List(4), 7), (QList<int>{1, 25, 105, 75, 125, 175, 205}));
  EXPECT_EQ(List(4).AfNames[2], "NewFreq");

  grid->SetCursor(1, 1);
  Menu("Remove1")->trigger();
  EXPECT_EQ(AfGrid(grid), (QStringList{"90.0/b", "98.0/NewFreq", "95.0/c", "100.0/d", "105.0/e"}));
  grid->SetCursor(2, 5);
  // Delete with the cursor on the name cell of row 5 removes the whole entry 105/e, not only its
  // name.
  QTest::keyClick(grid, Qt::Key_Delete);
  EXPECT_EQ(AfGrid(grid), (QStringList{"90.0/b", "98.0/NewFreq", "95.0/c", "100.0/d"}));
  EXPECT_EQ(AfCodesOf(List(4), 5), (QList<int>{25, 105, 75, 125, 205}));
  // The names move with their frequencies, so slot 5, now past the end, has no name.
  EXPECT_TRUE(List(4).AfNames[4].isEmpty());

  Menu("Sort_freqs")->trigger();
  EXPECT_EQ(AfGrid(grid), (QStringList{"90.0/b", "95.0/c", "98.0/NewFreq", "100.0/d"}));
  // Sorting orders by frequency and carries each name with its frequency.
  EXPECT_EQ(AfCodesOf(List(4), 4), (QList<int>{25, 75, 105, 125}));
  EXPECT_TRUE(dialogs_.isEmpty());

  // Insert into a gap does nothing; into a full list says so.
  grid->SetCursor(1, 7);
  // Row 7 lies past the last filled row, 4, so Insert there changes nothing.
  Menu("Insert1")->trigger();
  EXPECT_EQ(AfGrid(grid).size(), 4);
  // Fills rows 5 to 25 with 90.0, 90.5 and so on up to 100.0 at row 25, so all 25 rows are used.
  for (int r = 5; r <= 25; ++r) ASSERT_TRUE(Type(grid, 1, r, QString::number(90 + (r - 5) * 0.5, 'f', 1)));
  grid->SetCursor(1, 2);
  Menu("Insert1")->trigger();
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text, "List full");
  EXPECT_EQ(dialogs_[0].type, TMsgDlgType::mtInformation);

  // Clear list asks first.
  dialogs_.clear();
  answer_ = mrNo;
  Menu("cl_list")->trigger();
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text, "Clear current AF list ?");
  // Answering No keeps all 25 rows.
  EXPECT_EQ(AfGrid(grid).size(), 25);
  answer_ = mrYes;
  Menu("cl_list")->trigger();
  EXPECT_EQ(AfGrid(grid), QStringList());
  EXPECT_EQ(ToBytes(List(4).Item()).left(26), ToBytes(TAfListItem{}).left(26));
  // Clearing the list also empties the stored names.
  EXPECT_TRUE(List(4).AfNames[0].isEmpty());
}

TEST_F(RdsPageTest, BuildBListOnTheGrid) {
  Open(&TRdsEditorPage::pageAF);
  TStringGrid* grid = rds->grAFS;
  TypeList(1, {"98.1/main", "95.0/x", "101.3/y", "98.1", "95.0"});
  Menu("pmBuildBList")->trigger();
  EXPECT_TRUE(dialogs_.isEmpty());
  // Row 1 keeps the main frequency. Each distinct alternative is then paired with the main, lower
  // frequency first: 95.0 before 98.1, and 98.1 before 101.3. The repeated 98.1 and 95.0 entries
  // add nothing.
  EXPECT_EQ(AfGrid(grid),
            (QStringList{"98.1/Main Freq", "95.0/x", "98.1/Main Freq", "98.1/Main Freq", "101.3/y"}));
  // The built list holds five entries and gets CountCode 229; the emptied list in the clean-up
  // test holds 224.
  EXPECT_EQ(List(1).CountCode, 229);
  EXPECT_EQ(AfCodesOf(List(1), 6), (QList<int>{106, 75, 106, 106, 138, 205}));

  const struct {
    QStringList freqs;
    int row1Removed;  // rows removed from the top after typing, to leave row 1 empty
    const char* message;
    TMsgDlgType type;
  } failures[] = {
      {{"98.1", "95.0"},
       1,
       "No frequencies found, or missing frequencies at the beginning of the list.\r\n"
       "Put the main tuning frequency on AF1 and, on AF2 to AF13 maximum,\r\nall alternate frequencies.\r\n"
       "Then, press 'Build B list', the AF B-mode list will be generated.",
       TMsgDlgType::mtError},
      {{"98.1", "98.1"}, 0, "No alternative frequencies found.", TMsgDlgType::mtInformation},
      {{"100", "88", "89", "90", "91", "92", "93", "94", "95", "96", "97", "98", "99", "101"},
       0,
       "Too many frequencies in list.\r\nThere must be 12 alternatives maximum with one main tuning "
       "frequency\r\nfor a total of 13 items.",
       TMsgDlgType::mtInformation},
  };
  for (const auto& c : failures) {
    SCOPED_TRACE(c.message);
    // Each failure case uses its own list (2, 3 and 4), so no leftover entries from an earlier
    // case get in the way.
    TypeList(2 + static_cast<int>(&c - failures), c.freqs);
    if (c.row1Removed) {
      // Row 1 emptied by hand: its cells cleared, as a file or a device can leave it.
      grid->SetCells(1, 1, "");
    }
    const QStringList before = AfGrid(grid);
    dialogs_.clear();
    Menu("pmBuildBList")->trigger();
    ASSERT_EQ(dialogs_.size(), 1);
    EXPECT_EQ(dialogs_[0].text, c.message);
    EXPECT_EQ(dialogs_[0].type, c.type);
    // A failed build leaves the grid exactly as it was.
    EXPECT_EQ(AfGrid(grid), before);
  }
}

TEST_F(RdsPageTest, ClearAllAndClearSelectedAskFirst) {
  Open(&TRdsEditorPage::pagePS);
  TStringGrid* ps = rds->grPS;
  for (int r = 1; r <= 6; ++r) {
    ps->SetCells(1, r, r == 5 ? QString() : "PS " + QString::number(r));
    ps->SetCells(2, r, "9");
  }
  auto* clearAll = Find<QPushButton>("btClearAll");
  auto* clearSelected = Find<QPushButton>("btClearSelected");
  EXPECT_TRUE(clearSelected->isVisibleTo(rds));
  ps->clearSelection();
  ps->setRangeSelected(QTableWidgetSelectionRange(1, 0, 1, 1), true);  // row 2
  // Row 2 is selected with both its cells, and row 5 with its duration only.
  ps->setRangeSelected(QTableWidgetSelectionRange(4, 1, 4, 1), true);  // row 5, its duration
  answer_ = mrNo;
  clearSelected->click();
  ASSERT_EQ(dialogs_.size(), 1);
  EXPECT_EQ(dialogs_[0].text, "Clear items ?");
  EXPECT_EQ(dialogs_[0].type, TMsgDlgType::mtConfirmation);
  EXPECT_EQ(ps->Cells(1, 2), "PS 2");
  answer_ = mrYes;
  clearSelected->click();
  EXPECT_EQ(ps->Cells(1, 2), "");
  EXPECT_EQ(ps->Cells(2, 2), "0");
  // Cleared durations go back to "0", not to an empty cell.
  EXPECT_EQ(ps->Cells(2, 5), "0");
  EXPECT_TRUE(ps->RowModified(2));
  // Clearing only marks rows that held text; row 5 had none.
  EXPECT_FALSE(ps->RowModified(5));  // it held no text
  EXPECT_EQ(ps->Cells(1, 1), "PS 1");
  EXPECT_EQ(ps->Cells(1, 6), "PS 6");
  EXPECT_FALSE(ps->RowModified(6));

  clearAll->click();
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(ps->Cells(1, r) + ps->Cells(2, r), "0") << r;
  // Clear all marks every row that held text (row 6 here) but not a row that was already empty
  // (row 7).
  EXPECT_TRUE(ps->RowModified(6));
  EXPECT_FALSE(ps->RowModified(7));

  // On the AF page every list is emptied; on the flags page the buttons are gone.
  rds->pcRdsPages->setCurrentWidget(rds->pageAF);
  EXPECT_FALSE(clearSelected->isVisibleTo(rds));
  TypeList(0, {"98.1/x"});
  TypeList(23, {"90.0/y"});
  clearAll->click();
  // On the AF page Clear all empties all 24 lists, not only the one shown, as list 23 shows.
  EXPECT_EQ(AfGrid(rds->grAFS), QStringList());
  EXPECT_EQ(List(0).AfCodes[0], 205);
  EXPECT_TRUE(List(23).AfNames[0].isEmpty());
  rds->pcRdsPages->setCurrentWidget(rds->pageFlags);
  EXPECT_FALSE(clearAll->isVisibleTo(rds));
}

TEST_F(RdsPageTest, CleanupEmptiesTheDataSetButKeepsNamesAndTheMuteBox) {
  Open(&TRdsEditorPage::pageAF);
  TypeList(3, {"98.1/kept name"});
  form_->State.AfLists[3].ListName = "List name";
  for (const char* name : {"cbTA", "cbTP", "cbMusicspeech", "cbStereo", "cbArtificialHead", "cbCompressed",
                           "cbRtEnabled", "cbRdsMute"})
    Find<QCheckBox>(name)->setChecked(true);
  rds->cbPTY->setCurrentIndex(5);
  rds->edPI->setText("5001");
  rds->edStationID->setText("STATION");
  rds->cbCountryCode->setCurrentIndex(7);
  rds->cbCoverage->setCurrentIndex(3);
  rds->grPS->SetCells(1, 1, "PS");
  rds->grPS->SetRowModified(1, true);
  rds->grRT->SetCells(1, 24, "RT");

  rds->RdsCleanup();
  for (const char* name :
       {"cbTA", "cbTP", "cbMusicspeech", "cbStereo", "cbArtificialHead", "cbCompressed", "cbRtEnabled"})
    EXPECT_FALSE(Find<QCheckBox>(name)->isChecked()) << name;
  // The clean-up resets every flag box except the mute box, and keeps the country and coverage
  // choices.
  EXPECT_TRUE(rds->cbRdsMute->isChecked());
  EXPECT_EQ(rds->cbPTY->currentIndex(), 0);
  EXPECT_EQ(rds->edPI->text(), "");
  EXPECT_EQ(rds->edStationID->text(), "");
  EXPECT_EQ(rds->cbCountryCode->currentIndex(), 7);
  EXPECT_EQ(rds->cbCoverage->currentIndex(), 3);
  EXPECT_EQ(rds->grPS->Cells(1, 1) + rds->grPS->Cells(2, 1), "0");
  EXPECT_FALSE(rds->grPS->RowModified(1));
  EXPECT_EQ(rds->grRT->Cells(1, 24), "");
  EXPECT_EQ(AfGrid(rds->grAFS), QStringList());
  // An emptied list gets CountCode 224 and slot 1 goes back to 205, while its names and ListName
  // are kept.
  EXPECT_EQ(List(3).CountCode, 224);
  EXPECT_EQ(List(3).AfCodes[0], 205);
  EXPECT_EQ(List(3).AfNames[0], "kept name");
  EXPECT_EQ(List(3).ListName, "List name");
}

TEST_F(RdsPageTest, ResetEditorsRestsSpinAndTickBoxes) {
  QWidget top;
  auto* group = new QGroupBox(&top);
  auto* spin = new QSpinBox(group);
  spin->setRange(-12, 12);
  spin->setValue(7);
  auto* real = new QDoubleSpinBox(group);
  real->setRange(1, 9);
  real->setValue(5);
  auto* box = new QCheckBox(&top);
  box->setChecked(true);
  auto* edit = new QLineEdit("kept", group);
  // ResetEditors reaches the editors inside the group box too. It resets spin boxes and check
  // boxes but leaves line edits alone.
  ResetEditors(&top);
  EXPECT_EQ(spin->value(), 0);
  // Setting 0 is clamped to the range 1 to 9, so the box shows 1.
  EXPECT_EQ(real->value(), 1);  // the nearest value of its range
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(edit->text(), "kept");

  // Forgetting the device rests the processor pages' editors.
  TForm1& f = Start();
  auto* backup = Find<QCheckBox>("cbAudioBackupEnabled");
  backup->setChecked(true);
  // ResetDeviceView applies the same reset to the processor pages, as the backup box being
  // unchecked shows.
  f.ResetDeviceView();
  EXPECT_FALSE(backup->isChecked());
}

}  // namespace
