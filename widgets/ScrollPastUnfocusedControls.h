#pragma once
// The mouse wheel over a value control (spin box, combo box, slider, date or time edit) changes
// it only while the operator has given that control the keyboard focus, by a click or Tab; over
// any other value control the wheel goes on to what holds the control, so a page that scrolls
// scrolls instead of changing a setting the pointer only passed over. (On the Windows desktop
// the wheel went to the control with the focus alone.)
//
// One rule for every window, applied once: it covers the value controls a window has when it is
// applied and every one added later, with no page having to remember it.
class QWidget;

// Keeps the rule for the value controls of `window` and of the windows it owns, for as long as
// `window` lives. The wheel no longer gives such a control the focus (Qt::StrongFocus instead of
// Qt::WheelFocus).
void ScrollPastUnfocusedControls(QWidget* window);
