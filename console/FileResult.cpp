/*
 * Checks a path before it is handed to IniFile for loading or saving, and reports each failure as
 * a TFileResult that names only the file. Loading requires an existing, readable regular file no
 * larger than kMaxSettingsFileSize. Saving refuses only a path that exists but is not a file.
 * SaveWhole reports a failed UpdateFile.
 */
#include "console/FileResult.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Messages show the file name without its directory.
QString Shown(const QString& path) {
  return QFileInfo(path).fileName();
}

}  // namespace

std::optional<IniFile> OpenForLoad(const QString& path, TFileResult& result) {
  const QFileInfo info(path);
  if (!info.exists()) {
    result = TFileResult::Failure(QStringLiteral("%1 does not exist.").arg(Shown(path)));
    return std::nullopt;
  }
  if (!info.isFile()) {
    result = TFileResult::Failure(QStringLiteral("%1 is not a file.").arg(Shown(path)));
    return std::nullopt;
  }
  // Read a bounded amount: the size a file reports may be 0 (files of the kernel) or change.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result =
        TFileResult::Failure(QStringLiteral("%1 cannot be read: %2").arg(Shown(path), file.errorString()));
    return std::nullopt;
  }
  // One byte beyond the limit is enough to tell an oversized file. A file of exactly the limit
  // reads fully and passes.
  const QByteArray head = file.read(kMaxSettingsFileSize + 1);
  if (file.error() != QFileDevice::NoError) {
    result =
        TFileResult::Failure(QStringLiteral("%1 cannot be read: %2").arg(Shown(path), file.errorString()));
    return std::nullopt;
  }
  if (head.size() > kMaxSettingsFileSize) {
    result = TFileResult::Failure(
        QStringLiteral("%1 is too large to be a settings file of the console.").arg(Shown(path)));
    return std::nullopt;
  }
  // Resets the result to success, so a failure left over from an earlier call does not stay
  // behind.
  result = {};
  return IniFile(path);
}

std::optional<IniFile> OpenForSave(const QString& path, TFileResult& result) {
  const QFileInfo info(path);
  if (info.exists() && !info.isFile()) {
    result = TFileResult::Failure(QStringLiteral("%1 is not a file; it was not replaced.").arg(Shown(path)));
    return std::nullopt;
  }
  result = {};
  return IniFile(path);
}

TFileResult SaveWhole(IniFile& ini) {
  if (ini.UpdateFile()) return {};
  return TFileResult::Failure(QStringLiteral("%1 could not be saved (%2); the file on disk was not changed.")
                                  .arg(Shown(ini.FileName()), ini.ErrorString()));
}
