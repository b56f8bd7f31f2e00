#include "platform/ComPorts.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace comports {

QStringList LinkFolders(const QString& settingsFolder) {
  QStringList folders;
  const QString env = qEnvironmentVariable("COMPORTS_DIR");
  if (!env.isEmpty()) folders << env;
  if (!settingsFolder.isEmpty()) folders << QDir(settingsFolder).filePath("comports");
  return folders;
}

QString TableDevicePath(int n) {
  if (n < kFirstPort || n > kLastPort) return {};
  if (n <= 100) return QStringLiteral("/dev/ttyS%1").arg(n - 1);
  if (n <= 200) return QStringLiteral("/dev/ttyUSB%1").arg(n - 101);
  return QStringLiteral("/dev/ttyACM%1").arg(n - 201);
}

QString DevicePath(int n, const QString& settingsFolder) {
  if (n < kFirstPort || n > kLastPort) return {};
  for (const QString& folder : LinkFolders(settingsFolder)) {
    const QFileInfo link(QDir(folder).filePath(QStringLiteral("COM%1").arg(n)));
    if (link.exists()) return link.canonicalFilePath();
    // A link whose device has gone (an unplugged adapter) still maps its number: the port is
    // absent, it does not become the table's port of the same number.
    if (link.isSymLink()) return link.symLinkTarget();
  }
  return TableDevicePath(n);
}

}  // namespace comports
