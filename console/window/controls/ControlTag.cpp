/*
 * Stores a control's number in its dynamic "Tag" property and reads it back.
 */
#include "console/window/controls/ControlTag.h"

#include <QObject>
#include <QVariant>

int TagOf(const QObject* control) {
  return control ? control->property("Tag").toInt() : 0;
}

void SetTag(QObject* control, int tag) {
  control->setProperty("Tag", tag);
}
