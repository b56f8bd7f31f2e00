/*
 * Reads and stamps the now-playing file with POSIX calls. StampOf and NowPlayingFileExists only
 * stat the path. ReadNowPlayingFile opens the file without blocking, checks on the open descriptor
 * that it is a regular file within the size limit, and reads it to the end. CopyNowPlayingFile
 * reads through it and hands the bytes to ReplaceFileWhole. A failed read comes back as a
 * FeedError whose message names the path and the reason.
 */
#include "rds_bridge/core/NowPlayingFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "platform/WholeFileWrite.h"

namespace {

FeedError OpenError(const QString& path, const QString& why) {
  return {QStringLiteral("EFOpenError"), QStringLiteral("Cannot open file \"%1\". %2").arg(path, why)};
}

}  // namespace

FileStamp StampOf(const QString& path) {
  struct stat st {};
  // Any failing stat, not only a missing file, yields the default stamp with Exists false.
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
  FileStamp stamp;
  stamp.Exists = true;
  // Seconds and nanoseconds are combined into one count: 2 s and 500 ns give 2000000500.
  stamp.ModifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.Size = st.st_size;
  return stamp;
}

bool NowPlayingFileExists(const QString& path) {
  struct stat st {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
  return !S_ISDIR(st.st_mode);
}

bool ReadNowPlayingFile(const QString& path, QByteArray& bytes, FeedError& error) {
  bytes.clear();
  // Non-blocking, so opening a pipe cannot hang the window; the type is checked on the open file.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = OpenError(path, SystemErrorText(errno));
    return false;
  }
  // Closes the descriptor on every return below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = OpenError(path, SystemErrorText(errno));
    return false;
  }
  // The check is made on the opened descriptor, not the path, so the file read is the file that
  // was checked.
  if (!S_ISREG(st.st_mode)) {
    error = OpenError(path, QStringLiteral("Not a regular file"));
    return false;
  }
  // A size exactly at the limit is accepted.
  if (st.st_size > kMaxNowPlayingBytes) {
    error = OpenError(path, QStringLiteral("The file is larger than %1 bytes").arg(kMaxNowPlayingBytes));
    return false;
  }
  // Read to the end rather than trusting the size: the writer may still be growing the file.
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      // A read cut short by a signal is retried rather than failing.
      if (errno == EINTR) continue;
      error = OpenError(path, SystemErrorText(errno));
      bytes.clear();
      return false;
    }
    bytes.append(buffer, n);
    // Checked after each chunk, so a file that grows past the limit after fstat still fails, with
    // no partial bytes left.
    if (bytes.size() > kMaxNowPlayingBytes) {
      error = OpenError(path, QStringLiteral("The file is larger than %1 bytes").arg(kMaxNowPlayingBytes));
      bytes.clear();
      return false;
    }
  }
  return true;
}

QString CopyNowPlayingFile(const QString& source, const QString& target) {
  QByteArray bytes;
  FeedError error;
  // The read's message is returned as it is; otherwise ReplaceFileWhole's result is returned
  // unchanged.
  if (!ReadNowPlayingFile(source, bytes, error)) return error.message;
  return ReplaceFileWhole(target, bytes);
}
