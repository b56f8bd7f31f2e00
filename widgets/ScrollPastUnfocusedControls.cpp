#include "widgets/ScrollPastUnfocusedControls.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>
#include <QWidget>

namespace {

// A control whose value the wheel changes; a scroll bar only moves a view.
bool IsValueControl(const QWidget* w) {
  return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
         (qobject_cast<const QAbstractSlider*>(w) && !qobject_cast<const QScrollBar*>(w));
}

// Watches the application's events, as the value controls come and go on the window's pages, and
// acts on those of the window's value controls alone.
class TUnfocusedWheelFilter : public QObject {
 public:
  explicit TUnfocusedWheelFilter(QWidget* window) : QObject(window), window_(window) {
    QApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::Wheel && type != QEvent::Show) return false;
    auto* control = qobject_cast<QWidget*>(watched);
    if (!control || !IsValueControl(control) || !Holds(control)) return false;
    if (type == QEvent::Show) {
      // The application gives the focus on a wheel before the control sees the wheel; a control
      // is shown before a wheel can reach it.
      if (control->focusPolicy() == Qt::WheelFocus) control->setFocusPolicy(Qt::StrongFocus);
      return false;
    }
    if (control->hasFocus()) return false;
    // Kept from the control and left unaccepted: the application hands the wheel on to the
    // control's parents, up to the page that scrolls.
    event->ignore();
    return true;
  }

 private:
  // Whether `w` lies in the window or in a window it owns.
  bool Holds(const QWidget* w) const {
    for (; w; w = w->parentWidget())
      if (w == window_) return true;
    return false;
  }

  QWidget* window_;
};

}  // namespace

void ScrollPastUnfocusedControls(QWidget* window) {
  new TUnfocusedWheelFilter(window);
}
