#pragma once
// The setter of a painted control's property: a new value is stored and the control asked for a
// repaint (painting happens only in its paint event); an unchanged value does nothing.
#include <QWidget>

template <typename T>
void StoreAndRepaint(QWidget* control, T& field, const T& value) {
  if (field == value) return;
  field = value;
  control->update();
}
