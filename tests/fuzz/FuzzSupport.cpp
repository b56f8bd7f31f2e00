/*
 * Helpers the fuzz harnesses share: process setup that gives Qt an application object, a scratch
 * folder for parsers that read files, and checks that hold a parser's output against its input.
 * SplitFileLines feeds LinesKept, which walks the new lines once, in order, to find each old line.
 * IntegersAsInSource compares the integer keys of two IniFile readings. RecordAsInFile builds the
 * bytes a record should have from keys set one by one, then Check compares a loaded record with
 * them. Each broken check ends in Fail, which aborts.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/IniFile.h"
#include "tests/common/TestSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Some parsers use Qt objects that want an application object. It lives for the process and is
  // never destroyed: the arguments it keeps a reference to are gone by then.
  static int appArgc = 1;
  static char* appArgv[] = {(*argv)[0], nullptr};
  (void)argc;
  // The check keeps a second call from making a second application object.
  if (!QCoreApplication::instance()) new QCoreApplication(appArgc, appArgv);
  return 0;
}

namespace fuzz {

void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz: invariant broken at %s:%d: %s\n", file, line, what);
  std::fflush(stderr);
  std::abort();
}

const QString& ScratchDir() {
  static const std::unique_ptr<QTemporaryDir> dir = [] {
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    // The tmpfs folder is used only when TMPDIR is unset and /dev/shm is a writable folder;
    // otherwise QTemporaryDir picks its default place.
    if (qEnvironmentVariableIsEmpty("TMPDIR") && shm.isDir() && shm.isWritable())
      return std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/fuzz-XXXXXX"));
    return std::make_unique<QTemporaryDir>();
  }();
  // The trailing slash lets callers append a bare name; when no folder could be made the path is
  // empty, so paths become the bare names.
  static const QString path = dir->isValid() ? dir->path() + QLatin1Char('/') : QString();
  return path;
}

QString WriteScratch(const QString& name, const QByteArray& bytes) {
  const QString path = ScratchDir() + name;
  FUZZ_CHECK(testsupport::WriteFile(path, bytes));
  return path;
}

void RemoveScratch(const QString& name) {
  QFile::remove(ScratchDir() + name);
}

QString TextPart(const QString& text, int index, int count) {
  const QList<uint> points = text.toUcs4();
  // Cuts fall on UCS-4 code points, so a surrogate pair stays whole; with 10 code points and count
  // 3, the parts are [0,3), [3,6) and [6,10), which together cover the text in order.
  const qsizetype from = points.size() * index / count, to = points.size() * (index + 1) / count;
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()) + from, to - from);
}

QList<FileLine> SplitFileLines(const QByteArray& bytes) {
  QList<FileLine> lines;
  qsizetype pos = 0;
  while (pos < bytes.size()) {
    const qsizetype nl = bytes.indexOf('\n', pos);
    if (nl < 0) {
      lines.append({bytes.mid(pos), {}});
      break;
    }
    // The guard keeps an empty line from looking before its own start, which matters at position
    // 0; "a\r\nb" gives "a" with "\r\n", then "b" with no ending, and a final "\n" adds no empty
    // line.
    const bool cr = nl > pos && bytes[nl - 1] == '\r';
    lines.append({bytes.mid(pos, nl - pos - (cr ? 1 : 0)), cr ? QByteArray("\r\n") : QByteArray("\n")});
    pos = nl + 1;
  }
  return lines;
}

QByteArray KeyOfLine(const QByteArray& line) {
  const qsizetype eq = line.indexOf('=');
  // A section line is never a key, even with "=" inside its brackets.
  if (eq < 0 || line.trimmed().startsWith('[')) return {};
  return line.left(eq).trimmed();
}

bool LinesKept(const QByteArray& before, const QByteArray& after,
               const std::function<bool(const QByteArray& line)>& mayChange) {
  const QList<FileLine> old = SplitFileLines(before);
  const QList<FileLine> now = SplitFileLines(after);
  qsizetype at = 0;
  for (qsizetype i = 0; i < old.size(); ++i) {
    // Lines that may change are skipped outright and need not appear in `after` at all.
    if (mayChange && mayChange(old[i].text)) continue;
    const bool last = i + 1 == old.size();
    // `at` only moves forward, which keeps the order; skipped new lines count as additions. With
    // before "a\nb" and after "a\nx\nb\n", "a" matches entry 0, and "b", a last line without an
    // ending, matches entry 2 despite its "\n".
    while (at < now.size() && !(now[at].text == old[i].text &&
                                (now[at].ending == old[i].ending || (last && old[i].ending.isEmpty()))))
      ++at;
    if (at == now.size()) return false;
    ++at;
  }
  return true;
}

bool IntegersAsInSource(const IniFile& source, const IniFile& saved, const QString& section,
                        const ExpectedInteger& expected) {
  for (const QString& key : saved.ReadSection(section)) {
    // Only keys the writer put into `saved` are visited; a source value that is no integer is not
    // compared.
    const std::optional<int> value = IniFile::ParseInteger(source.ReadString(section, key, {}));
    if (!value) continue;
    const std::optional<int> want = expected ? expected(key, *value) : value;
    if (want && IniFile::ParseInteger(saved.ReadString(section, key, {})) != want) return false;
  }
  return true;
}

// Every byte starts out compared until Unknown or an unsettled Number excludes it.
RecordAsInFile::RecordAsInFile(QByteArray before) : bytes_(std::move(before)), known_(bytes_.size(), true) {}

void RecordAsInFile::Number(int offset, int width, bool isSigned, std::optional<int> value) {
  if (!value) {
    unsettled_ = true;
    Unknown(offset, width);
    return;
  }
  const int bits = 8 * width;
  // Width 1 allows -128..127 signed or 0..255 unsigned; width 2 allows -32768..32767 or 0..65535.
  const int low = isSigned ? -(1 << (bits - 1)) : 0;
  const int high = isSigned ? (1 << (bits - 1)) - 1 : (1 << bits) - 1;
  if (*value < low || *value > high) refused_ = true;
  // The bytes are written even when the value is out of range, low byte first and truncated: 300
  // in one byte gives 44.
  for (int i = 0; i < width; ++i) SetByte(offset + i, static_cast<quint8>(*value >> 8 * i));
}

void RecordAsInFile::Unknown(int offset, int width) {
  for (int i = 0; i < width; ++i) known_[offset + i] = false;
}

void RecordAsInFile::Check(const quint8* loaded) const {
  for (qsizetype i = 0; i < bytes_.size(); ++i) {
    // `loaded` must hold at least as many bytes as the record given at construction.
    if (!known_[i] || loaded[i] == Byte(static_cast<int>(i))) continue;
    std::fprintf(stderr, "fuzz: byte %lld loaded as %d, not %d\n", static_cast<long long>(i), loaded[i],
                 Byte(static_cast<int>(i)));
    FUZZ_CHECK(loaded[i] == Byte(static_cast<int>(i)));
  }
}

}  // namespace fuzz
