/*
 * Picks the program's folder from the environment variable, else the executable's folder when
 * writable, else the XDG config folder. It then makes that folder and any missing parents, and
 * keeps the system's reason when that fails.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <cerrno>

#include "platform/WholeFileWrite.h"

namespace {

// Makes the folder and those above it that are missing: 0, or the error of the one that could not
// be made (the reason QDir::mkpath does not give).
int MakeFolder(const QString& dir) {
  const QByteArray name = QFile::encodeName(dir);
  if (::mkdir(name.constData(), 0777) == 0) return 0;
  // Something that is not a folder already at the path gives ENOTDIR rather than success.
  if (errno == EEXIST) return QFileInfo(dir).isDir() ? 0 : ENOTDIR;
  if (errno != ENOENT) return errno;
  const QString parent = QFileInfo(dir).path();
  // At the root a path is its own parent, so the recursion ends there instead of looping.
  if (parent == dir) return ENOENT;
  if (const int error = MakeFolder(parent)) return error;
  // Another process may make the folder after the first attempt, so EEXIST on a folder still
  // counts as success.
  if (::mkdir(name.constData(), 0777) == 0 || (errno == EEXIST && QFileInfo(dir).isDir())) return 0;
  return errno;
}

}  // namespace

TProgramFolder ProgramFolder(const QString& programName, const char* envVariable) {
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
  TProgramFolder folder{QDir(dir).absolutePath(), {}};
  if (const int error = MakeFolder(folder.Path)) folder.Error = SystemErrorText(error);
  return folder;
}
