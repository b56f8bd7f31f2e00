/*
 * Shows the word-filter entries as three-column rows (word, mode, replacement) that the operator
 * edits through the edit fields, the mode combo, the Add button and the Delete key. Fill loads the
 * rows, Rows and SaveRows read them back in their shown order, and sorting reorders the rows
 * themselves, so a sort also changes the order that Rows and SaveRows return. Every question and
 * message goes through the Confirm, ConfirmOkCancel and Inform callbacks, which the constructor
 * sets to message boxes.
 */
#include "rds_bridge/window/WordFilterPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

#include "rds_bridge/core/AsciiText.h"
#include "rds_bridge/window/controls/SingleLineEdit.h"

namespace {

// Compares after upper-casing only a..z, and folds the result to -1, 0 or 1; for example "abc"
// against "ABD" becomes "ABC" against "ABD" and gives -1.
int CompareText(const QString& a, const QString& b) {
  const int c = AsciiUpper(a).compare(AsciiUpper(b));
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

TWordFilterPage::TWordFilterPage(QWidget* parent) : QWidget(parent) {
  setObjectName("AdvOfficePage1");
  lvFilter = new QTreeWidget(this);
  lvFilter->setObjectName("lvFilter");
  lvFilter->setColumnCount(3);
  lvFilter->setHeaderLabels({"String", "Mode", "Replace Str"});
  lvFilter->setRootIsDecorated(false);
  lvFilter->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvFilter->setSelectionMode(QAbstractItemView::SingleSelection);
  lvFilter->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvFilter->header()->setSectionsClickable(true);
  // The filter routes the tree's key presses to lvFilterKeyDown, which is how Delete removes a
  // row.
  lvFilter->installEventFilter(this);

  // Each row is a line of word_filter.txt.
  edFilterWord = new TSingleLineEdit(this);
  edFilterWord->setObjectName("edFilterWord");
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->addItems({filtermode::kWholeWord, filtermode::kAnyOccurrence, filtermode::kReplaceWith});
  ComboBox1->setCurrentIndex(0);
  edReplaceText = new TSingleLineEdit(this);
  edReplaceText->setObjectName("edReplaceText");
  edReplaceText->setMaxLength(kMaxFilterText);
  Button1 = new QPushButton("Add", this);
  Button1->setObjectName("Button1");
  cbEnabledWordFilter = new QCheckBox("Enable word filter", this);
  cbEnabledWordFilter->setObjectName("cbEnabledWordFilter");

  auto* grid = new QGridLayout(this);
  grid->addWidget(cbEnabledWordFilter, 0, 0, 1, 3);
  grid->addWidget(lvFilter, 1, 0, 1, 3);
  grid->addWidget(edFilterWord, 2, 0);
  grid->addWidget(ComboBox1, 2, 1);
  grid->addWidget(edReplaceText, 2, 2);
  grid->addWidget(Button1, 3, 2);

  connect(lvFilter, &QTreeWidget::itemClicked, this, [this] { lvFilterClick(); });
  connect(lvFilter->header(), &QHeaderView::sectionClicked, this, [this](int c) { lvFilterColumnClick(c); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

  // Default callbacks: a caller that replaces them must keep the return meaning, where true means
  // the operator agreed.
  Confirm = [this](const QString& text) {
    return QMessageBox::question(this, "Confirmation", text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  };
  ConfirmOkCancel = [this](const QString& text) {
    return QMessageBox::question(this, "Confirmation", text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
  };
  Inform = [this](const QString& text) { QMessageBox::information(this, "Information", text); };
}

void TWordFilterPage::Fill(const TWordFilterList& list) {
  lvFilter->clear();
  for (const WordFilterEntry& e : list)
    lvFilter->addTopLevelItem(new QTreeWidgetItem({e.word, e.item.value, e.item.value2}));
}

TWordFilterList TWordFilterPage::Rows() const {
  TWordFilterList list;
  for (int i = 0; i < lvFilter->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = lvFilter->topLevelItem(i);
    // Unlike SaveRows, the row texts pass through MakeFilterItem here, so the two methods can
    // disagree for the same rows.
    list.append({row->text(0), MakeFilterItem(row->text(1), row->text(2))});
  }
  return list;
}

QString TWordFilterPage::SaveRows(const QString& folder) const {
  TWordFilterList list;
  for (int i = 0; i < lvFilter->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = lvFilter->topLevelItem(i);
    list.append({row->text(0), {row->text(1), row->text(2)}});
  }
  return SaveWordFilter(folder, list);
}

void TWordFilterPage::lvFilterClick() {
  const QTreeWidgetItem* row = lvFilter->currentItem();
  if (!row || !row->isSelected()) return;
  edFilterWord->setText(row->text(0));
  // A mode text that matches no combo entry leaves -1, so the combo shows no current item instead
  // of keeping an older mode.
  int mode = -1;
  for (int i = 0; i < ComboBox1->count(); ++i)
    if (SameAsciiText(ComboBox1->itemText(i), row->text(1))) {
      mode = i;
      break;
    }
  ComboBox1->setCurrentIndex(mode);
  edReplaceText->setText(row->text(2));
}

void TWordFilterPage::Button1Click() {
  const QString word = edFilterWord->text();
  // An empty word adds and changes nothing.
  if (word.isEmpty()) return;
  const QString mode = ComboBox1->currentText();
  const bool replacing = mode == filtermode::kReplaceWith;
  // Only a replacement that is kept can break the file's line.
  if (HoldsFieldSeparator(word) || (replacing && HoldsFieldSeparator(edReplaceText->text()))) {
    Inform(kFieldSeparatorRefused);
    return;
  }
  QTreeWidgetItem* found = nullptr;
  // Words match without regard to a..z case, so "Foo" finds an existing "foo" and updates that row
  // instead of adding a second one.
  for (int i = 0; i < lvFilter->topLevelItemCount() && !found; ++i)
    if (SameAsciiText(lvFilter->topLevelItem(i)->text(0), word)) found = lvFilter->topLevelItem(i);

  if (!found) {
    // Outside replace mode the replacement field is emptied first, so the new row's third column
    // stays empty.
    if (!replacing) edReplaceText->clear();
    auto* row = new QTreeWidgetItem({word, mode, edReplaceText->text()});
    lvFilter->addTopLevelItem(row);
    FocusRow(row);
    return;
  }
  // Both the mode and the replacement must match for a row to count as already present; any
  // difference leads to the update question.
  if (SameAsciiText(found->text(1), mode) && SameAsciiText(found->text(2), edReplaceText->text())) {
    Inform("Current word and comparison mode are already present in filter set and will not be added.");
    FocusRow(found);
    return;
  }
  if (!Confirm("Current word is already in filter set, but comparison mode is different.\r\nUpdate "
               "comparison mode ?"))
    return;
  found->setText(1, mode);
  if (!replacing) edReplaceText->clear();
  found->setText(2, edReplaceText->text());
  FocusRow(found);
}

void TWordFilterPage::lvFilterKeyDown(int key) {
  if (key != Qt::Key_Delete) return;
  QTreeWidgetItem* row = lvFilter->currentItem();
  if (!row || !row->isSelected()) return;
  // Deleting the item also removes it from the tree, and only after the operator confirms with OK.
  if (ConfirmOkCancel("Delete item?")) delete row;
}

void TWordFilterPage::lvFilterColumnClick(int column) {
  // A click on a new column always starts ascending; each further click on the same column flips
  // the direction, so two clicks on "Mode" give ascending and then descending.
  if (column != SortedColumn) {
    SortedColumn = column;
    Descending = false;
  } else {
    Descending = !Descending;
  }
  SortRows();
}

int TWordFilterPage::lvFilterCompare(const QTreeWidgetItem* a, const QTreeWidgetItem* b) const {
  // SortedColumn starts at -1 before any header click; the clamp turns it into column 0.
  const int column = std::clamp(SortedColumn, 0, 2);
  const int c = CompareText(a->text(column), b->text(column));
  return Descending ? -c : c;
}

bool TWordFilterPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lvFilter && event->type() == QEvent::KeyPress)
    lvFilterKeyDown(static_cast<QKeyEvent*>(event)->key());
  // The key is not swallowed: the tree still gets its own handling of the press, for example arrow
  // keys moving the current row.
  return QWidget::eventFilter(watched, event);
}

void TWordFilterPage::FocusRow(QTreeWidgetItem* row) {
  // Focused, not selected: the edits keep what the operator typed.
  lvFilter->selectionModel()->setCurrentIndex(lvFilter->indexFromItem(row), QItemSelectionModel::NoUpdate);
  lvFilter->scrollToItem(row);
}

void TWordFilterPage::SortRows() {
  QList<QTreeWidgetItem*> rows;
  while (lvFilter->topLevelItemCount() > 0) rows.append(lvFilter->takeTopLevelItem(0));
  // A stable sort keeps rows that compare equal in their earlier relative order, so a re-sort
  // never shuffles duplicates.
  std::stable_sort(rows.begin(), rows.end(), [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
    return lvFilterCompare(a, b) < 0;
  });
  lvFilter->addTopLevelItems(rows);
}
