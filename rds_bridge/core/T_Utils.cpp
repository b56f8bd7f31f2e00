#include "rds_bridge/core/T_Utils.h"

#include <bitset>

#include "platform/MessageLoop.h"

bool WaitForCondition(quint32 timeoutMs, const std::function<bool()>& test) {
  if (!test) return false;
  bool result = false;
  msgloop::PumpFor(timeoutMs, [&] {
    result = test();
    return result;
  });
  // A wait that ends on its time-out has handled messages since the test last ran (with a
  // time-out of 0 the test has not run at all): the result is the test's after them.
  return result || test();
}

namespace {

using ByteSet = std::bitset<256>;

ByteSet MakeSet(const QByteArray& bytes, std::initializer_list<unsigned char> extra) {
  ByteSet set;
  for (char b : bytes) set.set(static_cast<unsigned char>(b));
  for (unsigned char b : extra) set.set(b);
  return set;
}

bool InSet(const ByteSet& set, QChar c) {
  return c.unicode() <= 0xFF && set.test(c.unicode());
}

}  // namespace

int SplitQuoted(const QByteArray& separators, const QByteArray& whiteSpace, const QString& content,
                QStringList* items) {
  if (content.isEmpty() || !items) return 0;
  const ByteSet white = MakeSet(whiteSpace, {'\r', '\n'});
  const ByteSet seps = MakeSet(separators, {'\0', '\r', '\n', '"'});
  // The text is zero-terminated: a NUL inside it ends it.
  const qsizetype nul = content.indexOf(QChar(u'\0'));
  const qsizetype end = nul < 0 ? content.size() : nul;

  int count = 0;
  qsizetype p = 0;
  for (;;) {
    while (p < end && InSet(white, content[p])) ++p;
    const qsizetype start = p;
    bool quoted = false;
    for (;;) {
      if (quoted)
        while (p < end && content[p] != u'"') ++p;
      else
        while (p < end && !InSet(seps, content[p])) ++p;
      if (p < end && content[p] == u'"') {
        quoted = !quoted;
        ++p;
        continue;
      }
      break;
    }
    if (p > start) {
      items->append(content.mid(start, p - start));
      ++count;
    }
    if (p >= end) break;
    ++p;
  }
  return count;
}
