#pragma once
// TFirmwarePage: the "Firmware Update" tab (pageUpdate): the loader's report, its "Load" (Tag 0)
// and "Update" (Tag 1) commands, and the NVRAM test button in a hidden group. The main window
// keeps its tab hidden and handles the commands.
#include <QWidget>

#include <functional>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

class TFirmwarePage : public QWidget {
  Q_OBJECT
 public:
  explicit TFirmwarePage(QWidget* parent = nullptr);

  QPlainTextEdit* mbUploader = nullptr;
  QPushButton* AdvGlowButton3 = nullptr;
  QPushButton* AdvGlowButton4 = nullptr;
  // Never shown: it holds the NVRAM test button.
  QGroupBox* gbNvramTest = nullptr;
  QPushButton* Button2 = nullptr;

  // The open dialog of "Load": the HEX file the operator picked, empty when none (tests replace it).
  std::function<QString()> OpenDialog1;
};
