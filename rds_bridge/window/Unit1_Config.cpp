// tressik.ini for the main window: the read, with what it sets on the port and the controls, and
// the save, with the schedule's.
#include <QCheckBox>
#include <QTabWidget>

#include "device_comm/IPSerComm.h"
#include "platform/ComPorts.h"
#include "rds_bridge/core/BridgeConfig.h"
#include "rds_bridge/core/BridgeLog.h"
#include "rds_bridge/core/ConfigValues.h"
#include "rds_bridge/window/Unit1.h"

QString TForm1::SettingsFile() const {
  return ProgramDir() + "tressik.ini";
}

void TForm1::ReadConfig() {
  // A schedule that cannot be read is an empty week; the settings are read all the same.
  Scheduler->LoadFromFile(ProgramDir() + "schedule.ini");
  QStringList invalid;
  const QString error = ReadSettings(SettingsFile(), Settings, invalid);
  SetSocketChoice(*Vacomm1, ConnectionOf(Settings));
  AdvOfficePager1->setTabVisible(AdvOfficePager1->indexOf(pgDebug), Settings.DebugActive);
  cbRawXML->setChecked(Settings.RawXML);
  if (!error.isEmpty()) SayNotWritten(SettingsFile(), error);
  for (const QString& line : invalid) SayInvalidSetting(line);
  // A port number that cannot be a port stays as written, and no connection is made with it.
  QString badPort;
  if (Vacomm1->CommOnIp() && !TMycomm::IsSocketPort(Vacomm1->SocketPort()))
    badPort = QStringLiteral("IpCommPort=%1 is not a port number (1 to 65535)").arg(Vacomm1->SocketPort());
  else if (!Vacomm1->CommOnIp() &&
           (Settings.CommPort < comports::kFirstPort || Settings.CommPort > comports::kLastPort))
    badPort = QStringLiteral("CommPort=%1 is not a port number (%2 to %3)")
                  .arg(Settings.CommPort)
                  .arg(comports::kFirstPort)
                  .arg(comports::kLastPort);
  if (!badPort.isEmpty()) SayInvalidSetting(badPort + ": no connection is made");
}

bool TForm1::WriteConfig() {
  const QString schedule = ProgramDir() + "schedule.ini";
  if (const QString error = Scheduler->SaveToFile(schedule); !error.isEmpty()) SayNotWritten(schedule, error);
  const QString error = WriteSettings(SettingsFile(), Settings);
  if (error.isEmpty()) return true;
  SayNotWritten(SettingsFile(), error);
  return false;
}

void TForm1::SayInvalidSetting(const QString& line) {
  const QString said = "tressik.ini: " + line;
  qWarning("%s", qPrintable(said));
  AddLogLine(LogTimestamp() + said);
}

void TForm1::SayNotWritten(const QString& path, const QString& reason) {
  // The file's own reason would only be that its folder is missing.
  const TProgramFolder folder = BridgeFolder();
  const QString why =
      !folder.Error.isEmpty() && path.startsWith(folder.Path + '/')
          ? QStringLiteral("the folder %1 could not be made (%2)").arg(folder.Path, folder.Error)
          : reason;
  const QString line = QStringLiteral("Unable to write to %1: %2").arg(path, why);
  qWarning("%s", qPrintable(line));
  AddLogLine(LogTimestamp() + line);
}
