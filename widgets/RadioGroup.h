#pragma once
// A captioned group of radio buttons chosen by item index, laid out in columns, shared by both
// programs' windows. The buttons are named after the group with "_" and their index ("grDays_1").
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  TRadioGroup(const QString& objectName, const QString& caption, const QStringList& items, int columns,
              QWidget* parent = nullptr);

  // The chosen item, -1 for none.
  int ItemIndex() const;
  // Chooses an item; -1 or an index out of range chooses none. Raises itemIndexChanged, never
  // clicked.
  void SetItemIndex(int index);
  QRadioButton* Button(int index) const;

 signals:
  // The operator clicked an item (also the one already chosen).
  void clicked();
  // Another item was chosen, by the operator or by SetItemIndex.
  void itemIndexChanged(int index);

 private:
  QButtonGroup* group_;
};
