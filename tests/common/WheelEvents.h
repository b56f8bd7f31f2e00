#pragma once
// The mouse wheel in the window tests, turned as the window system turns it: a spontaneous wheel
// event for the widget under the pointer, which the application hands on to that widget's parents
// while none of them takes it.
#include <QString>
#include <QStringList>

class QWidget;

namespace testwheel {

// Turns the wheel by `notches` (positive: away from the operator) with the pointer on the middle
// of `control`. False, and nothing turned, when another widget covers that point.
bool TurnOver(QWidget* control, int notches);

// What a value control shows: a spin box's text, a combo box's item, a slider's position.
QString ValueOf(const QWidget* control);

// What the wheel did to the value controls of a window: the controls tried and the faults, each
// as "where: name: fault".
struct TWheelCheck {
  int controls = 0;
  QStringList faults;
};

// Adds to `check` every value control (spin box, combo box, slider, date or time edit) shown in
// `window`, scrolled into view: the wheel would give it no focus, and a notch each way while it
// has no focus leaves its value and gives it none.
void CheckUnfocusedWheel(QWidget* window, const QString& where, TWheelCheck& check);

}  // namespace testwheel
