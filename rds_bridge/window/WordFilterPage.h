#pragma once
// The configuration window's "Word Filter" page: the list of filter entries with its editing
// controls. The window fills it from the live filter when it opens, writes word_filter.txt from
// it on OK and then takes the list back; Cancel drops the edits.
#include <QWidget>
#include <functional>

#include "rds_bridge/core/WordFilter.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TWordFilterPage : public QWidget {
  Q_OBJECT
 public:
  explicit TWordFilterPage(QWidget* parent = nullptr);

  // The rows from the live filter, in list order.
  void Fill(const TWordFilterList& list);
  // The rows as a filter list, in their shown order (texts through the code page, cut to 255).
  TWordFilterList Rows() const;
  // word_filter.txt from the rows in their shown order; empty, or why it could not be written.
  QString SaveRows(const QString& folder) const;

  // Questions and messages; message boxes unless a caller (or test) sets its own. Confirm asks
  // Yes/No, ConfirmOkCancel (the deletion) OK/Cancel.
  std::function<bool(const QString& text)> Confirm;
  std::function<bool(const QString& text)> ConfirmOkCancel;
  std::function<void(const QString& text)> Inform;

  // Handlers.
  void lvFilterClick();
  void Button1Click();
  void lvFilterKeyDown(int key);
  void lvFilterColumnClick(int column);
  // Sort comparison of two rows by SortedColumn, ignoring the case of a..z; negated when
  // Descending.
  int lvFilterCompare(const QTreeWidgetItem* a, const QTreeWidgetItem* b) const;

  int SortedColumn = -1;
  bool Descending = false;

  QTreeWidget* lvFilter;
  QLineEdit* edFilterWord;
  QComboBox* ComboBox1;
  QLineEdit* edReplaceText;
  QPushButton* Button1;
  QCheckBox* cbEnabledWordFilter;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FocusRow(QTreeWidgetItem* row);
  void SortRows();
};
