/*
 * Lays out radio buttons in a captioned group and gives each the button id equal to its item
 * index. ItemIndex is therefore the group's checked id, -1 when none is checked. clicked() is
 * emitted from idClicked, which a click raises and setChecked does not.
 */
#include "console/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 4, 8, 4);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    group_->addButton(b, i);
    // Fills rows first: with 2 columns, item 4 lands in row 2, column 0.
    grid->addWidget(b, i / columns, i % columns);
    buttons_.append(b);
  }
  connect(group_, &QButtonGroup::idClicked, this, [this] { emit clicked(); });
}

int TRadioGroup::ItemIndex() const {
  return group_->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
  // A valid index checks its button; the exclusive group unchecks the one checked before.
  if (index >= 0 && index < buttons_.size()) {
    buttons_[index]->setChecked(true);
    return;
  }
  // An exclusive group keeps one button checked; lift that for the moment of clearing.
  group_->setExclusive(false);
  for (QRadioButton* b : buttons_) b->setChecked(false);
  group_->setExclusive(true);
}
