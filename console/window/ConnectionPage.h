#pragma once
// TConnectionPage: the "Connection" tab (pageGeneral): the interface, the port or address and
// Connect; the device information with "Get Info"; the passcodes. The main window acts on the
// connection; the page shows it.
#include <QWidget>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class TRadioGroup;

class TConnectionPage : public QWidget {
  Q_OBJECT
 public:
  explicit TConnectionPage(QWidget* parent = nullptr);

  // The port list: "COM1" to "COM255", each port that is present and free named after its device
  // (the comports folder beside the settings in `settingsFolder` may name them).
  void FillPortList(const QString& settingsFolder);
  // The serial port's controls, or the address and port, as the chosen interface needs.
  void ShowInterface(bool serial);
  // The Connect button's image: 0 disconnected, 1 connected.
  void SetConnectImage(int index);
  // The button as the connection's state wants it: "Disconnect" (Tag 1) or "Connect" (Tag 0). While
  // a Connect waits for a transfer to end (`connectWaits`) it says "Disconnect", which takes that
  // Connect back, and keeps Tag 0 and the lamp of a closed connection.
  void ShowConnected(bool connected, bool connectWaits);
  // The station identifier's label and editor in a row under the information list, the editor
  // flush right (devices without the RDS page).
  void TakeStationId(QLabel* label, QLineEdit* editor);

  TRadioGroup* rbConnIntface = nullptr;
  QLabel* lbComStatus = nullptr;
  QComboBox* cbSerialPort = nullptr;
  QLineEdit* edIP = nullptr;
  QLabel* lbPort = nullptr;
  QSpinBox* seIpPort = nullptr;
  QPushButton* btConnect = nullptr;
  // Why the last connect did not open the connection (empty after a good one).
  QLabel* lbConnectResult = nullptr;
  QListWidget* lbProcInfo = nullptr;
  QPushButton* btInfo = nullptr;
  // The station identifier's own "Update" button; it is shown here on devices without the RDS page.
  QPushButton* btUpdateSID = nullptr;
  QGroupBox* gbPassCode = nullptr;
  QLineEdit* edPassCode = nullptr;
  QLineEdit* edNewCode = nullptr;
  QLineEdit* edConfirmNewCode = nullptr;

 private:
  QHBoxLayout* stationIdRow_ = nullptr;
};
