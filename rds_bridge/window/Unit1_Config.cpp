// tressik.ini for the main window: what the read sets on the window, and the save.
#include <QCheckBox>
#include <QTabWidget>

#include "device_comm/IPSerComm.h"
#include "platform/ComPorts.h"
#include "rds_bridge/core/BridgeConfig.h"
#include "rds_bridge/core/BridgeLog.h"
#include "rds_bridge/core/BridgeSettings.h"
#include "rds_bridge/window/Unit1.h"

QString TForm1::SettingsFile() const {
  return AppSettings::ProgramDir() + "tressik.ini";
}

void TForm1::ReadConfig() {
  // A schedule that cannot be read is an empty week; the settings are read all the same.
  Scheduler->LoadFromFile(AppSettings::ProgramDir() + "schedule.ini");
  TWindowSettings window;
  const QString error = ReadSettings(SettingsFile(), *Vacomm1, window);
  FVelmorastendiqua = window.Velmorastendiqua;
  AltFile = window.AltFile;
  SatRelay->SetIdleString(window.IdleString);
  AdvOfficePager1->setTabVisible(AdvOfficePager1->indexOf(pgDebug), window.DebugPageShown);
  cbRawXML->setChecked(window.RawXml);
  if (!error.isEmpty()) {
    qWarning("%s", qPrintable(error));
    AddLogLine(LogTimestamp() + error);
  }
  // A port number that cannot be a port stays as written, and no connection is made with it.
  QString badPort;
  if (Vacomm1->CommOnIp() && !TMycomm::IsSocketPort(Vacomm1->SocketPort()))
    badPort = QStringLiteral("IpCommPort=%1 is not a port number (1 to 65535)").arg(Vacomm1->SocketPort());
  else if (!Vacomm1->CommOnIp() &&
           (AppSettings::CommPort < comports::kFirstPort || AppSettings::CommPort > comports::kLastPort))
    badPort = QStringLiteral("CommPort=%1 is not a port number (%2 to %3)")
                  .arg(AppSettings::CommPort)
                  .arg(comports::kFirstPort)
                  .arg(comports::kLastPort);
  if (!badPort.isEmpty()) AddLogLine(LogTimestamp() + badPort + ": no connection is made");
}

TWindowSettings TForm1::WindowSettings() const {
  TWindowSettings window;
  window.IdleString = SatRelay->IdleString();
  window.Velmorastendiqua = FVelmorastendiqua;
  window.AltFile = AltFile;
  window.DebugPageShown = AdvOfficePager1->isTabVisible(AdvOfficePager1->indexOf(pgDebug));
  window.RawXml = cbRawXML->isChecked();
  return window;
}

bool TForm1::WriteConfig() {
  if (!Scheduler->SaveToFile(AppSettings::ProgramDir() + "schedule.ini"))
    AddLogLine(LogTimestamp() + "Unable to write to " + AppSettings::ProgramDir() + "schedule.ini");
  const QString error = WriteSettings(SettingsFile(), *Vacomm1, WindowSettings());
  if (error.isEmpty()) return true;
  qWarning("%s", qPrintable(error));
  AddLogLine(LogTimestamp() + error);
  return false;
}
