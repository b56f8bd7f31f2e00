#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ProgramFolder(const QString& programName, const char* envVariable) {
  const QString fromEnv = qEnvironmentVariable(envVariable);
  QString dir;
  if (!fromEnv.isEmpty()) {
    dir = fromEnv;
  } else {
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (!exeDir.isEmpty() && QFileInfo(exeDir).isWritable()) {
      dir = exeDir;
    } else {
      QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
      if (config.isEmpty()) config = QDir::homePath() + "/.config";
      dir = config + "/" + programName;
    }
  }
  QDir().mkpath(dir);
  return QDir(dir).absolutePath();
}
