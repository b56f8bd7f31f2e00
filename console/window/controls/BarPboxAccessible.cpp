/*
 * Connects Qt's accessibility to the level bars: a factory installed once builds a
 * TBarPboxAccessible for each Vgl_ProgressBarBox. That interface reports the bar's Position, Min
 * and Max as a progress bar's value and as its Value text.
 */
#include "console/window/controls/BarPboxAccessible.h"

#include "console/window/controls/TBarPbox.h"

namespace {

QAccessibleInterface* BarPboxFactory(const QString& className, QObject* object) {
  // Qt asks every installed factory with the object's class name; any other name returns nullptr,
  // so other widgets keep their own interfaces.
  if (className != QLatin1String(Vgl_ProgressBarBox::staticMetaObject.className())) return nullptr;
  auto* bar = qobject_cast<Vgl_ProgressBarBox*>(object);
  return bar ? new TBarPboxAccessible(bar) : nullptr;
}

}  // namespace

TBarPboxAccessible::TBarPboxAccessible(QWidget* bar) : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

const Vgl_ProgressBarBox* TBarPboxAccessible::Bar() const {
  return static_cast<const Vgl_ProgressBarBox*>(object());
}

void* TBarPboxAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QString TBarPboxAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return QString::number(Bar()->Position());
  return QAccessibleWidget::text(t);
}

QVariant TBarPboxAccessible::currentValue() const {
  return Bar()->Position();
}

QVariant TBarPboxAccessible::maximumValue() const {
  return Bar()->Max();
}

QVariant TBarPboxAccessible::minimumValue() const {
  return Bar()->Min();
}

void InstallBarPboxAccessible() {
  // The static's initializer runs once, so repeated calls install the factory only once.
  static const bool installed = [] {
    QAccessible::installFactory(BarPboxFactory);
    return true;
  }();
  (void)installed;
}
