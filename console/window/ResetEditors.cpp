/*
 * Resets direct children at each level and then searches deeper, so editors nested in group boxes
 * and pages are reached too.
 */
#include "console/window/ResetEditors.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

void ResetEditors(QWidget* container) {
  if (!container) return;
  for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Spin boxes of any other kind are neither reset nor searched.
    if (auto* spin = qobject_cast<QSpinBox*>(child))
      spin->setValue(0);
    else if (auto* real = qobject_cast<QDoubleSpinBox*>(child))
      real->setValue(0);
    else if (auto* box = qobject_cast<QCheckBox*>(child))
      box->setChecked(false);
    else if (!qobject_cast<QAbstractSpinBox*>(child))
      ResetEditors(child);
  }
}
