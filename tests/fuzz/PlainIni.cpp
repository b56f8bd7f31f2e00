/*
 * Reads INI text in one pass into a table from lower-cased "section\nkey" to the trimmed value of
 * the first line that sets it. A line that leaves the common form marks the whole text unclear,
 * and every reader then gives std::nullopt. Text, Integer and Has look keys up through Raw; Bool
 * goes through Integer. Text and Integer also give no answer for values that INI layers read
 * differently.
 */
#include "tests/fuzz/PlainIni.h"

#include <QSet>

#include <limits>

namespace fuzz {

namespace {

// Only space and tab count, unlike QByteArray::trimmed, which also strips CR, LF and other white
// space.
bool Blank(char c) {
  return c == ' ' || c == '\t';
}

QByteArray Trimmed(const QByteArray& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && Blank(s[b])) ++b;
  while (e > b && Blank(s[e - 1])) --e;
  return s.mid(b, e - b);
}

// ASCII letters only; bytes above 127 are left as they are.
QByteArray Lower(QByteArray s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A line never holds '\n', so the separator keeps each section and key pair distinct.
QByteArray Slot(const QByteArray& section, const QByteArray& key) {
  return Lower(section + '\n' + key);
}

bool Digit(char c) {
  return c >= '0' && c <= '9';
}

bool HexDigit(char c) {
  return Digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

PlainIni::PlainIni(const QByteArray& text) {
  QByteArray section;  // empty before the first section and in a repeated one: its keys do not count
  QSet<QByteArray> seenSections;
  qsizetype pos = 0;
  while (pos < text.size()) {
    qsizetype end = text.indexOf('\n', pos);
    if (end < 0) end = text.size();
    QByteArray line = text.mid(pos, end - pos);
    pos = end + 1;
    // A CR is dropped only when an LF follows it; "a=1\r" at the very end keeps its CR, and the
    // next check makes the text unclear.
    if (line.endsWith('\r') && end < text.size()) line.chop(1);
    if (line.contains('\r')) {
      clear_ = false;
      return;
    }
    const QByteArray t = Trimmed(line);
    if (t.startsWith('[')) {
      const QByteArray name = t.mid(1, t.size() - 2);
      // This refuses "[a]]", "[a" and "[ a ]".
      if (!t.endsWith(']') || t.count(']') != 1 || Trimmed(name) != name) {
        clear_ = false;
        return;
      }
      const QByteArray folded = Lower(name);
      // The stored name ends in '\n' so that appending a key yields the same slot as Slot; an
      // empty name "[]" still gives "\n", so its keys count.
      section = seenSections.contains(folded) ? QByteArray() : folded + '\n';
      seenSections.insert(folded);
      continue;
    }
    const qsizetype eq = t.indexOf('=');
    if (section.isEmpty() || eq < 0) continue;
    const QByteArray slot = section + Lower(Trimmed(t.left(eq)));
    // A later line for the same key is ignored: the first one wins.
    if (!values_.contains(slot)) values_.insert(slot, Trimmed(t.mid(eq + 1)));
  }
}

std::optional<QByteArray> PlainIni::Raw(const QByteArray& section, const QByteArray& key) const {
  const auto it = values_.constFind(Slot(section, key));
  if (it == values_.constEnd()) return std::nullopt;
  return *it;
}

std::optional<bool> PlainIni::Has(const QByteArray& section, const QByteArray& key) const {
  if (!clear_) return std::nullopt;
  return Raw(section, key).has_value();
}

std::optional<QByteArray> PlainIni::Text(const QByteArray& section, const QByteArray& key,
                                         const QByteArray& def) const {
  if (!clear_) return std::nullopt;
  const std::optional<QByteArray> value = Raw(section, key);
  if (!value) return def;
  // Quotes around a value and a zero byte in it are read differently by different INI layers.
  const bool quoted = !value->isEmpty() && (value->front() == '"' || value->front() == '\'' ||
                                            value->back() == '"' || value->back() == '\'');
  if (quoted || value->contains('\0')) return std::nullopt;
  return value;
}

std::optional<int> PlainIni::Integer(const QByteArray& section, const QByteArray& key, int def) const {
  if (!clear_) return std::nullopt;
  const std::optional<QByteArray> value = Raw(section, key);
  if (!value) return def;
  const QByteArray& v = *value;
  bool anyDigit = false;
  for (const char c : v) anyDigit = anyDigit || Digit(c);
  // "abc" or an empty value gives `def`, but "$" alone goes on and gives no answer.
  if (!anyDigit && !v.startsWith('$')) return def;

  const bool hex = v.startsWith('$') || v.startsWith("0x") || v.startsWith("0X");
  // A sign is allowed only in decimal, so "0x-1", "+5" and "-" all give no answer.
  const QByteArray digits = hex ? v.mid(v.startsWith('$') ? 1 : 2) : v.mid(v.startsWith('-') ? 1 : 0);
  if (digits.isEmpty()) return std::nullopt;
  for (const char c : digits)
    if (!(hex ? HexDigit(c) : Digit(c))) return std::nullopt;
  bool ok = false;
  // Decimal parses the whole value with its sign; "$FF" gives 255, while "2147483648" and
  // "$80000000" lie beyond int and give no answer.
  const qlonglong number = (hex ? digits : v).toLongLong(&ok, hex ? 16 : 10);
  // Hexadecimal beyond 31 bits, or any number beyond 32, is read one way or another.
  if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(number);
}

std::optional<bool> PlainIni::Bool(const QByteArray& section, const QByteArray& key, bool def) const {
  // The default is passed as 1 or 0, so a missing key returns `def`.
  const std::optional<int> number = Integer(section, key, def ? 1 : 0);
  if (!number) return std::nullopt;
  return *number != 0;
}

}  // namespace fuzz
