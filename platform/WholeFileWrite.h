#pragma once
// Files written whole or not at all: every settings file, log, copy and saved file either program
// writes goes through here. A write that fails, at its first byte, part-way or when the bytes are
// forced to the disk (a full disk, a file size limit), leaves the file exactly as it was, and the
// caller is told why in the system's words ("No space left on device").
#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <optional>

// Replaces the file at `path` with `bytes`. They go to a temporary file beside it, which is forced
// to the disk and renamed over the file only when every byte went; otherwise it is removed and
// the file stays as it was (or absent). A symbolic link at `path` is followed. The file keeps its
// permissions, or takes `permissions` when given. Returns an empty text, or why the file was not
// replaced.
QString ReplaceFileWhole(const QString& path, const QByteArray& bytes,
                         std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// Appends `bytes` to the file at `path`, made when missing. Bytes that went before a write failed
// are cut off again, and a file made for them is removed, so the file holds what it held before.
// Returns an empty text, or why the bytes were not appended.
QString AppendWhole(const QString& path, const QByteArray& bytes);

// The system's text for an error number ("No space left on device").
QString SystemErrorText(int error);
