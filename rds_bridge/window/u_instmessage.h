#pragma once
// Tfrm_instamessage, "PS Instant messager": the operator's grid of up to 24 instant PS messages
// with their display times, the "Send current set" button and the auto-send controls. The set
// and its sending live in TInstantPs; the main timer drives it through HandleInstPs.
#include <QWidget>
#include <functional>

#include "rds_bridge/core/InstantPsSet.h"

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;
class QTableWidget;

class Tfrm_instamessage : public QWidget {
  Q_OBJECT
 public:
  // Reads instPSN.ini from `folder` (with its trailing "/").
  Tfrm_instamessage(const QString& folder, QWidget* owner = nullptr);

  // Writes instPSN.ini (also called by the main window's close); false, told to OnNotSaved with
  // the reason, when it could not.
  bool SaveConfig();
  std::function<void(const QString& path, const QString& reason)> OnNotSaved;
  void btSendcurrentSetClick();
  // One main-timer tick; true while a set is being sent (the dynamic PS then waits).
  bool HandleInstPs() { return Model.HandleInstPs(); }
  void StopInstPs() { Model.StopInstPs(); }
  bool FsendingInstPs() const { return Model.FsendingInstPs(); }
  bool AutoPsSend() const { return Model.AutoPsSend(); }

  // The set; its SendDynPS and StopHandlePs are the main window's.
  TInstantPs Model;

  QPushButton* btSendcurrentSet;
  QDoubleSpinBox* seAutoSendInterval;
  QCheckBox* cbAutoSendEnable;
  QTableWidget* grPS;

 protected:
  void closeEvent(QCloseEvent* event) override;  // FormClose: saves

 private:
  void grPSCellChanged(int row, int column);
  void ShowRows();

  QString path_;
};
