#pragma once
// TPresetsPage: the "Processor Presets" tab (pgProcPresets) of the processor page: the device's
// presets and the on-air preset's name. Shown on preset models only.
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;

class TPresetsPage : public QWidget {
  Q_OBJECT
 public:
  explicit TPresetsPage(QWidget* parent = nullptr);

  // The preset list; its Tag holds the list position of the preset on air (-1: none known).
  QListWidget* lvPresetName = nullptr;
  // The shown preset's name.
  QLineEdit* edProcName = nullptr;
  // "Onair :" on preset models, and the name of the preset on air.
  QLabel* lbOnair = nullptr;
};
