#pragma once
// TFirmwarePage: the "Firmware Update" tab (pageUpdate): the loader's report and its two
// commands. The main window keeps its tab hidden.
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class TFirmwarePage : public QWidget {
  Q_OBJECT
 public:
  explicit TFirmwarePage(QWidget* parent = nullptr);

  QPlainTextEdit* mbUploader = nullptr;
  QPushButton* AdvGlowButton3 = nullptr;
  QPushButton* AdvGlowButton4 = nullptr;
};
