#pragma once
// What assistive technology reads from a level bar (Vgl_ProgressBarBox): a progress bar whose
// value is the bar's Position within Min..Max. The value cannot be set from outside.
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

class Vgl_ProgressBarBox;

class TBarPboxAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit TBarPboxAccessible(QWidget* bar);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QString text(QAccessible::Text t) const override;

  QVariant currentValue() const override;
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override;
  QVariant minimumValue() const override;
  QVariant minimumStepSize() const override { return 0; }

 private:
  const Vgl_ProgressBarBox* Bar() const;
};

// Makes Qt's accessibility build the interface above for every bar; safe to call repeatedly.
void InstallBarPboxAccessible();
