/*
 * Builds a captioned grid of radio buttons and registers each in a button group under its item
 * index as id, so the group's checked id is the chosen item. The group's click and toggle signals
 * are passed on as clicked and itemIndexChanged.
 */
#include "widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString& objectName, const QString& caption, const QStringList& items,
                         int columns, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
  setObjectName(objectName);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 4, 8, 4);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    button->setObjectName(objectName + "_" + QString::number(i));
    group_->addButton(button, i);
    // Fills rows left to right: with 3 columns, item 4 lands in row 1, column 1; columns must not
    // be zero.
    grid->addWidget(button, i / columns, i % columns);
  }
  connect(group_, &QButtonGroup::idClicked, this, [this] { emit clicked(); });
  connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    // A change toggles two buttons, the one unchecked and the one checked; only the checked one
    // reports its index.
    if (checked) emit itemIndexChanged(id);
  });
}

int TRadioGroup::ItemIndex() const {
  return group_->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
  if (QAbstractButton* button = group_->button(index)) {
    button->setChecked(true);
    return;
  }
  // An exclusive group keeps one button checked: none only with the rule lifted for the change.
  if (QAbstractButton* checked = group_->checkedButton()) {
    // Unchecking alone would be refused while the group is exclusive.
    group_->setExclusive(false);
    checked->setChecked(false);
    group_->setExclusive(true);
  }
}

QRadioButton* TRadioGroup::Button(int index) const {
  return qobject_cast<QRadioButton*>(group_->button(index));
}
