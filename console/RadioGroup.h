#pragma once
// A titled group of radio buttons laid out in columns, chosen by item index (-1: none), as the
// console's interface choice uses it. clicked() is raised only by the operator's click.
#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent = nullptr);

  int ItemIndex() const;
  // Selects an item without raising clicked(); -1 or an index out of range clears the choice.
  void SetItemIndex(int index);
  int Count() const { return static_cast<int>(buttons_.size()); }
  QRadioButton* Button(int index) const { return buttons_.value(index); }

 signals:
  void clicked();

 private:
  QButtonGroup* group_;
  QList<QRadioButton*> buttons_;
};
