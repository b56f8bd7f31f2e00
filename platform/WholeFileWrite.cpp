#include "platform/WholeFileWrite.h"

#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

QString SystemErrorText(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

QString ReplaceFileWhole(const QString& path, const QByteArray& bytes,
                         std::optional<QFileDevice::Permissions> permissions) {
  QSaveFile file(path);
  // Never written in place, where a failure would leave the file half written.
  file.setDirectWriteFallback(false);
  // Unbuffered, so that every write reaches the system here and its failure is seen: a buffered
  // QSaveFile flushes inside commit() and (Qt 6.4) renames the temporary file over the old one
  // even when that flush failed, empty or cut short. Leaving this function without commit()
  // removes the temporary file.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
  for (qsizetype done = 0; done < bytes.size();) {
    // A write that goes part of the way reports no error; the next one, for the rest, does.
    const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
    if (n <= 0) return file.errorString();
    done += n;
  }
  // As before: a file system without permissions (FAT) still keeps the settings.
  if (permissions) file.setPermissions(*permissions);
  // Some file systems find the disk full only when the bytes go to it; commit() would not say.
  if (::fsync(file.handle()) != 0 && errno != EINVAL) return SystemErrorText(errno);
  if (!file.commit()) return file.errorString();
  return {};
}

QString AppendWhole(const QString& path, const QByteArray& bytes) {
  const QByteArray name = QFile::encodeName(path);
  bool made = false;
  int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    made = fd >= 0;
  }
  if (fd < 0) return SystemErrorText(errno);
  struct stat st {};
  int error = ::fstat(fd, &st) == 0 ? 0 : errno;
  qsizetype done = 0;
  while (error == 0 && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n > 0)
      done += n;
    else if (n == 0)
      error = EIO;  // a write that takes nothing and says nothing would never end
    else if (errno != EINTR)
      error = errno;
  }
  if (error != 0) {
    // Only this program writes its files: the size before is where its own bytes begin. Cutting
    // back needs no room, and the reason told stays the write's.
    if (done > 0) {
      [[maybe_unused]] const int cut = ::ftruncate(fd, st.st_size);
    }
    ::close(fd);
    if (made) ::unlink(name.constData());
    return SystemErrorText(error);
  }
  if (::close(fd) != 0) return SystemErrorText(errno);
  return {};
}
