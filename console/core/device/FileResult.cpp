#include "console/core/device/FileResult.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString Shown(const QString& path) {
  return QFileInfo(path).fileName();
}

// Why what lies at `path` cannot be taken as a settings file; none when it can: a readable
// regular file of at most kMaxSettingsFileSize bytes.
std::optional<QString> Unsuitable(const QString& path) {
  if (!QFileInfo(path).isFile()) return QStringLiteral("it is not a file");
  // Read a bounded amount: the size a file reports may be 0 (files of the kernel) or change.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QStringLiteral("it cannot be read (%1)").arg(file.errorString());
  const QByteArray head = file.read(kMaxSettingsFileSize + 1);
  if (file.error() != QFileDevice::NoError)
    return QStringLiteral("it cannot be read (%1)").arg(file.errorString());
  if (head.size() > kMaxSettingsFileSize)
    return QStringLiteral("it is too large to be a settings file of the console");
  return std::nullopt;
}

}  // namespace

std::optional<IniFile> OpenForLoad(const QString& path, TFileResult& result) {
  if (!QFileInfo::exists(path)) {
    result = TFileResult::Failure(QStringLiteral("%1 does not exist.").arg(Shown(path)));
    return std::nullopt;
  }
  if (const std::optional<QString> why = Unsuitable(path)) {
    result = TFileResult::Failure(QStringLiteral("%1 was not loaded: %2.").arg(Shown(path), *why));
    return std::nullopt;
  }
  result = {};
  return IniFile(path);
}

std::optional<IniFile> OpenForSave(const QString& path, TFileResult& result) {
  if (QFileInfo::exists(path)) {
    if (const std::optional<QString> why = Unsuitable(path)) {
      result = TFileResult::Failure(
          QStringLiteral("%1 was not saved: %2; it was left as it was.").arg(Shown(path), *why));
      return std::nullopt;
    }
  }
  result = {};
  return IniFile(path);
}

TFileResult SaveWhole(IniFile& ini) {
  if (ini.UpdateFile()) return {};
  return TFileResult::Failure(QStringLiteral("%1 could not be saved (%2); the file on disk was not changed.")
                                  .arg(Shown(ini.FileName()), ini.ErrorString()));
}
