#pragma once
// TfrmDestPreset: "Select destination preset", the modal dialog in which the operator picks the
// user preset that the on-air preset is stored into. Its list holds the names of the eight user
// presets; OK (modal result 1) needs a choice, Cancel gives 7. The main window creates it at
// start-up and keeps it.
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class TfrmDestPreset : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmDestPreset(QWidget* parent = nullptr);

  // OK: with no entry selected a warning, and the dialog stays open.
  void cxButton2Click(QObject* sender);
  // The selected position 0..7, -1 when none.
  int SelectedPosition() const;

  QLabel* cxLabel1 = nullptr;
  QListWidget* lvPresetName = nullptr;
  QPushButton* cxButton2 = nullptr;
  QPushButton* cxButton1 = nullptr;

 protected:
  // Each opening starts without a choice, the dialog centred on the screen.
  void showEvent(QShowEvent* event) override;
};
