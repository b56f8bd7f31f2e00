/*
 * Sends mouse-wheel events as the window system would and checks how a window's value controls
 * answer them. TurnOver hit-tests the middle of a control, builds a spontaneous wheel event for
 * the widget found there and delivers it synchronously through the application. ValueOf turns a
 * spin box, combo box or slider into comparable text. CheckUnfocusedWheel walks a window's visible
 * value controls, scrolls each one into view, clears the focus, turns one notch each way and
 * records every change of value or focus as a fault.
 */
#include "tests/common/WheelEvents.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>

namespace testwheel {

namespace {

// Scroll bars are sliders too, but they are left out of the value controls.
bool IsValueControl(const QWidget* w) {
  return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
         (qobject_cast<const QAbstractSlider*>(w) && !qobject_cast<const QScrollBar*>(w));
}

QString NameOf(const QWidget* w) {
  // Falls back to the class name when a control has no object name.
  return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

}  // namespace

bool TurnOver(QWidget* control, int notches) {
  QWidget* window = control->window();
  const QPoint point = control->mapTo(window, control->rect().center());
  // childAt returns the deepest child at that point, such as the line edit inside a spin box,
  // which is why descendants of the control are accepted. A null result fails the ancestor check,
  // and TurnOver returns false.
  QWidget* under = window->childAt(point);
  if (under != control && !control->isAncestorOf(under)) return false;
  const QPoint local = under->mapFrom(window, point);
  // The vertical angle delta is notches times DefaultDeltasPerStep (120 eighths of a degree), so
  // one notch gives 120 and -1 gives -120. The pixel delta is zero.
  QWheelEvent wheel(local, under->mapToGlobal(local), QPoint(),
                    QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  // As the window system's: only a spontaneous wheel goes on to the parents.
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  // notify delivers the event synchronously, so the value can be compared as soon as this returns.
  QApplication::instance()->notify(under, &wheel);
  return true;
}

QString ValueOf(const QWidget* control) {
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control)) return spin->text();
  // The index is included so that two items with the same text still read as different.
  if (const auto* combo = qobject_cast<const QComboBox*>(control))
    return QString::number(combo->currentIndex()) + QLatin1Char(' ') + combo->currentText();
  if (const auto* slider = qobject_cast<const QAbstractSlider*>(control))
    return QString::number(slider->value());
  return {};
}

void CheckUnfocusedWheel(QWidget* window, const QString& where, TWheelCheck& check) {
  QStringList& faults = check.faults;
  for (QWidget* control : window->findChildren<QWidget*>()) {
    // Hidden controls are skipped, and so are controls whose top-level window is not this one,
    // such as those in a child dialog.
    if (!IsValueControl(control) || !control->isVisible() || control->window() != window) continue;
    ++check.controls;
    const QString name = where + QStringLiteral(": ") + NameOf(control) + QStringLiteral(": ");
    // The full WheelFocus bit set is required, so a control with only Tab or Click focus is not
    // flagged here.
    if ((control->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
      faults << name + QStringLiteral("the wheel gives it the focus");
    // Every enclosing scroll area scrolls, so a control inside nested areas is brought into view
    // at each level.
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
      if (auto* area = qobject_cast<QScrollArea*>(w)) area->ensureWidgetVisible(control);
    // Focus is cleared so that the turn reaches a control that has no focus.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    for (const int notches : {1, -1}) {
      const QString before = ValueOf(control);
      if (!TurnOver(control, notches)) {
        faults << name + QStringLiteral("not under the pointer");
        // A covered control is reported once, and its other direction is not tried.
        break;
      }
      if (ValueOf(control) != before)
        faults << name + QStringLiteral("the wheel made \"%1\" \"%2\"").arg(before, ValueOf(control));
      if (control->hasFocus()) faults << name + QStringLiteral("the wheel gave it the focus");
    }
  }
}

}  // namespace testwheel
