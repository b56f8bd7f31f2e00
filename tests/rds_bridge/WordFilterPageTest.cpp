// The "Word Filter" page driven through its controls: filling, picking a row, adding and
// updating, deleting, sorting, and the file and list it gives back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "rds_bridge/window/WordFilterPage.h"
#include "tests/common/TestSupport.h"

namespace {

// Test double around a shown word filter page holding three rows: its question and message hooks
// are replaced by lambdas that record the text in asked and told and return answer, so the tests
// run without modal dialogs and choose Yes or No by setting answer.
struct Page {
  TWordFilterPage page;
  QStringList asked, told;
  bool answer = true;

  Page() {
    page.Confirm = [this](const QString& t) {
      asked.append(t);
      return answer;
    };
    // The OK/Cancel question, which the Delete key asks, goes to the same recorder, so it also
    // lands in asked and obeys answer.
    page.ConfirmOkCancel = page.Confirm;
    page.Inform = [this](const QString& t) { told.append(t); };
    // Row order the tests index into: 0 "news", 1 "feat." with replacement "ft", 2 "Bad" whose
    // mode is written in lower case ("any occurrence").
    page.Fill(
        {{"news", {"Whole Word", ""}}, {"feat.", {"Replace with", "ft"}}, {"Bad", {"any occurrence", ""}}});
    // The page is shown so that visualItemRect and the simulated clicks hit real on-screen
    // positions.
    page.show();
  }
  QTreeWidget* list() { return page.findChild<QTreeWidget*>("lvFilter"); }
  QStringList Row(int i) {
    auto* r = list()->topLevelItem(i);
    return {r->text(0), r->text(1), r->text(2)};
  }
  QStringList Column(int c) {
    QStringList out;
    for (int i = 0; i < list()->topLevelItemCount(); ++i) out.append(list()->topLevelItem(i)->text(c));
    return out;
  }
  // Clicks the centre of the row's rectangle on the viewport, so the row is picked through the
  // list's own mouse handling rather than by setting the current item directly.
  void Click(int row) {
    auto* tree = list();
    const QRect r = tree->visualItemRect(tree->topLevelItem(row));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
  }
  // Fills the three edits and presses Button1; the mode is a combo index, where the tests use 0
  // for "Whole Word", 1 for the "any occurrence" entry and 2 for "Replace with".
  void Add(const QString& word, int mode, const QString& replacement) {
    page.findChild<QLineEdit*>("edFilterWord")->setText(word);
    page.findChild<QComboBox*>("ComboBox1")->setCurrentIndex(mode);
    page.findChild<QLineEdit*>("edReplaceText")->setText(replacement);
    QTest::mouseClick(page.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  }
};

}  // namespace

TEST(WordFilterPage, ClickingARowLoadsTheEdits) {
  Page p;
  p.Click(1);
  EXPECT_EQ(p.page.findChild<QLineEdit*>("edFilterWord")->text(), "feat.");
  EXPECT_EQ(p.page.findChild<QComboBox*>("ComboBox1")->currentText(), "Replace with");
  EXPECT_EQ(p.page.findChild<QLineEdit*>("edReplaceText")->text(), "ft");
  p.Click(2);  // the mode matches its item without regard to case
  EXPECT_EQ(p.page.findChild<QComboBox*>("ComboBox1")->currentIndex(), 1);
}

TEST(WordFilterPage, AddingAndUpdating) {
  Page p;
  // A new word; a mode other than "Replace with" empties the replacement.
  p.Add("live", 0, "ignored");
  EXPECT_EQ(p.Row(3), (QStringList{"live", "Whole Word", ""}));
  EXPECT_EQ(p.page.findChild<QLineEdit*>("edReplaceText")->text(), "");
  // The added row becomes the current item yet is left unselected.
  EXPECT_EQ(p.list()->currentItem(), p.list()->topLevelItem(3));
  EXPECT_FALSE(p.list()->topLevelItem(3)->isSelected());

  // Same word in another case, same mode and replacement: told, nothing added.
  p.Add("NEWS", 0, "");
  EXPECT_EQ(p.told,
            QStringList{
                "Current word and comparison mode are already present in filter set and will not be added."});
  EXPECT_EQ(p.list()->topLevelItemCount(), 4);

  // Another mode: asked; No keeps the row, Yes changes mode and replacement.
  p.answer = false;
  p.Add("news", 2, "headlines");
  EXPECT_EQ(p.Row(0), (QStringList{"news", "Whole Word", ""}));
  p.answer = true;
  p.Add("news", 2, "headlines");
  EXPECT_EQ(p.Row(0), (QStringList{"news", "Replace with", "headlines"}));
  EXPECT_EQ(p.asked.size(), 2);
  EXPECT_EQ(
      p.asked[0],
      "Current word is already in filter set, but comparison mode is different.\r\nUpdate comparison mode ?");

  p.Add("", 0, "x");  // no word: nothing
  EXPECT_EQ(p.list()->topLevelItemCount(), 4);
}

TEST(WordFilterPage, DeleteKeyAsksFirst) {
  Page p;
  QTest::keyClick(p.list(), Qt::Key_Delete);  // no row selected: nothing, no question
  EXPECT_TRUE(p.asked.isEmpty());
  p.Click(0);
  p.answer = false;
  QTest::keyClick(p.list(), Qt::Key_Delete);
  EXPECT_EQ(p.list()->topLevelItemCount(), 3);
  p.answer = true;
  QTest::keyClick(p.list(), Qt::Key_Delete);
  // Two questions were asked, one refused and one accepted; only the accepted one removed row 0,
  // "news".
  EXPECT_EQ(p.asked, (QStringList{"Delete item?", "Delete item?"}));
  EXPECT_EQ(p.Column(0), (QStringList{"feat.", "Bad"}));
}

// A bare page without the recording hooks, so the real message box opens; the zero-delay timer
// fires inside the box's own event loop, checks its text and buttons and presses Cancel, without
// which keyClick would not return.
TEST(WordFilterPage, DeleteQuestionHasOkAndCancel) {
  TWordFilterPage page;
  page.Fill({{"news", {"Whole Word", ""}}});
  page.show();
  auto* list = page.findChild<QTreeWidget*>("lvFilter");
  list->setCurrentItem(list->topLevelItem(0));
  // Set by the timer callback while the box is open and compared only after keyClick returns.
  QMessageBox::StandardButtons buttons;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Delete item?");
    buttons = box->standardButtons();
    box->button(QMessageBox::Cancel)->click();
  });
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_EQ(buttons, QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(list->topLevelItemCount(), 1);  // Cancel keeps the row
}

TEST(WordFilterPage, HeaderClicksSort) {
  Page p;
  // Clicks 5 pixels inside the start of header section c, halfway down the header.
  auto click = [&](int c) {
    auto* h = p.list()->header();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
  };
  // First click sorts ascending without regard to case: by code point the capitals would come
  // before "any occurrence".
  click(1);
  EXPECT_EQ(p.Column(1), (QStringList{"any occurrence", "Replace with", "Whole Word"}));
  // A second click on the same column reverses the order.
  click(1);
  EXPECT_EQ(p.Column(1), (QStringList{"Whole Word", "Replace with", "any occurrence"}));
  click(0);  // another column starts ascending
  EXPECT_EQ(p.Column(0), (QStringList{"Bad", "feat.", "news"}));
  EXPECT_FALSE(p.page.Descending);
}

TEST(WordFilterPage, RowsGoToTheFileAndTheList) {
  Page p;
  // The word holds U+00E9, which Latin-1 has, and the replacement U+2192, which it lacks.
  p.Add(QString::fromUtf8("caf\xC3\xA9"), 2, QString::fromUtf8("\xE2\x86\x92"));
  QTemporaryDir dir;
  // SaveRows takes the directory with its trailing separator, writes word_filter.txt there and
  // returns an empty string when it succeeds.
  ASSERT_EQ(p.page.SaveRows(dir.path() + "/"), QString());
  // One row per line in list order: word, byte 0xFF, mode, byte 0xFF, replacement, CRLF; each
  // character is one byte, U+00E9 as 0xE9 and the arrow as '?'.
  EXPECT_EQ(testsupport::ReadFile(dir.filePath("word_filter.txt")),
            QByteArray("news\xFFWhole Word\xFF\r\nfeat.\xFFReplace with\xFF"
                       "ft\r\nBad\xFF"
                       "any occurrence\xFF\r\n"
                       "caf\xE9\xFFReplace with\xFF?\r\n"));
  const TWordFilterList list = p.page.Rows();
  ASSERT_EQ(list.size(), 4);
  // The list Rows returns loses the arrow the same way, holding "?".
  EXPECT_EQ(list[3].item.value2, "?");
  // "Cafe news" is expected to pass, while "BAD" matches the "any occurrence" row "Bad" despite
  // the different case.
  QString title = "Cafe news";
  EXPECT_FALSE(IsFiltered(list, true, title));
  EXPECT_TRUE(IsFiltered(list, true, title = "BAD"));
}
