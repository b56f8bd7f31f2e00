#pragma once
// The now-playing file as the bridge touches it. Another program writes it, so the bridge reads
// only regular files (never a pipe or a device that could block it), at most
// kMaxNowPlayingBytes of them, and sees a change by the modification time at full resolution
// together with the size, so two writes within one second are not missed.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "rds_bridge/core/FeedError.h"

constexpr qint64 kMaxNowPlayingBytes = 1024 * 1024;

struct FileStamp {
  bool Exists = false;
  qint64 ModifiedNs = 0;  // since the epoch, nanoseconds
  qint64 Size = 0;

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of `path` (following symbolic links); Exists is false when nothing is there.
FileStamp StampOf(const QString& path);

// True when something other than a folder is at `path`.
bool NowPlayingFileExists(const QString& path);

// The whole content of a regular file of at most kMaxNowPlayingBytes. False, with `error` set,
// when it cannot be opened or read, is not a regular file, or is larger.
bool ReadNowPlayingFile(const QString& path, QByteArray& bytes, FeedError& error);

// Copies `source` over `target` through a temporary file renamed into place, so a reader of
// the copy never sees it half written and a copy that cannot be written whole leaves the earlier
// one as it was. Empty, or why the source could not be read or the copy written.
QString CopyNowPlayingFile(const QString& source, const QString& target);
