/*
 * Tests the helpers that watch, read and copy the now-playing file. StampOf turns a path into a
 * FileStamp that can be compared to spot a change. ReadNowPlayingFile loads a regular file up to
 * kMaxNowPlayingBytes and reports any failure through a FeedError. NowPlayingFileExists is true
 * for a fifo and false for a missing path or a directory. CopyNowPlayingFile replaces a target and
 * returns an empty string on success. Each test works inside its own QTemporaryDir, which is
 * removed when the test ends.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

#include "rds_bridge/core/NowPlayingFile.h"
#include "tests/common/TestSupport.h"

namespace {

// Sets both the access and modification times to one instant with nanosecond precision. The ASSERT
// inside this void helper only returns from the helper, so the calling test goes on after a
// failure.
void SetModified(const QString& path, qint64 seconds, long nanoseconds) {
  timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

}  // namespace

TEST(NowPlayingFile, AChangeWithinOneSecondIsSeen) {
  QTemporaryDir dir;
  const QString path = dir.filePath("np.xml");
  EXPECT_FALSE(StampOf(path).Exists);

  ASSERT_TRUE(testsupport::WriteFile(path, "<a>one</a>"));
  SetModified(path, 1700000000, 100000000);
  const FileStamp first = StampOf(path);
  EXPECT_TRUE(first.Exists);

  // Same size, 300 ms later: only the full-resolution time tells.
  ASSERT_TRUE(testsupport::WriteFile(path, "<a>two</a>"));
  // The time moves from 100000000 to 400000000 ns within the same second, and both texts have the
  // same length. So the stamps can only differ if StampOf keeps the sub-second part.
  SetModified(path, 1700000000, 400000000);
  const FileStamp second = StampOf(path);
  EXPECT_NE(first, second);

  // Same time stamp, other size (a coarse file system, or a writer that restores the time).
  ASSERT_TRUE(testsupport::WriteFile(path, "<a>three</a>"));
  SetModified(path, 1700000000, 400000000);
  EXPECT_NE(StampOf(path), second);
  // Two stamps of an unchanged file compare equal, so a stamp holds nothing that changes from one
  // call to the next.
  EXPECT_EQ(StampOf(path), StampOf(path));
}

TEST(NowPlayingFile, ReadsOnlyRegularFilesUpToTheCap) {
  QTemporaryDir dir;
  QByteArray bytes;
  FeedError error;

  const QString ok = dir.filePath("ok.txt");
  // A file of exactly the cap is read whole, so the limit is inclusive.
  ASSERT_TRUE(testsupport::WriteFile(ok, QByteArray(kMaxNowPlayingBytes, 'x')));
  EXPECT_TRUE(ReadNowPlayingFile(ok, bytes, error));
  EXPECT_EQ(bytes.size(), kMaxNowPlayingBytes);

  const QString big = dir.filePath("big.txt");
  ASSERT_TRUE(testsupport::WriteFile(big, QByteArray(kMaxNowPlayingBytes + 1, 'x')));
  EXPECT_FALSE(ReadNowPlayingFile(big, bytes, error));
  EXPECT_EQ(error.className, "EFOpenError");
  // This read failed after the earlier one succeeded, yet the output is empty, so a failed read
  // clears the buffer rather than leaving old bytes in it.
  EXPECT_TRUE(bytes.isEmpty());

  // A pipe with no writer would block a plain open for good (this test would not end): it is
  // refused at once.
  const QString fifo = dir.filePath("fifo");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_FALSE(ReadNowPlayingFile(fifo, bytes, error));
  EXPECT_TRUE(error.message.contains("regular")) << error.message.toStdString();
  // The existence check and the reader disagree on a fifo: it counts as present but is not read.
  EXPECT_TRUE(NowPlayingFileExists(fifo));

  EXPECT_FALSE(ReadNowPlayingFile(dir.filePath("missing"), bytes, error));
  EXPECT_TRUE(error.message.contains(dir.filePath("missing")));
  EXPECT_FALSE(NowPlayingFileExists(dir.filePath("missing")));
  EXPECT_FALSE(NowPlayingFileExists(dir.path()));
  EXPECT_FALSE(ReadNowPlayingFile(dir.path(), bytes, error));
}

TEST(NowPlayingFile, CopyReplacesTheTargetWhole) {
  QTemporaryDir dir;
  const QString source = dir.filePath("np.xml");
  const QString target = dir.filePath("Cpy_np.xml");
  ASSERT_TRUE(testsupport::WriteFile(target, "an older and much longer copy of the file"));
  ASSERT_TRUE(testsupport::WriteFile(source, "<new/>"));
  EXPECT_EQ(CopyNowPlayingFile(source, target), QString());
  EXPECT_EQ(testsupport::ReadFile(target), "<new/>");
  // Only the source and target remain, so any temporary the copy makes is gone once it returns.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // no temporary left behind

  // A missing source gives a nonempty error text and leaves the target's earlier content
  // untouched.
  EXPECT_FALSE(CopyNowPlayingFile(dir.filePath("missing"), target).isEmpty());
  EXPECT_EQ(testsupport::ReadFile(target), "<new/>");
}
