#include "platform/IniFile.h"

#include <QFile>

#include <algorithm>
#include <cctype>
#include <climits>

#include "platform/WholeFileWrite.h"
#include "platform/Win1252.h"

namespace {

QByteArray Enc(const QString& s) {
  return win1252::Encode(s);
}

// A carriage return that ends no line is a blank, as the space a write makes of it.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// Looked at in place: the line's bytes are copied only where a name or value is taken out.
QByteArrayView TrimBlanks(QByteArrayView s) {
  qsizetype b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.sliced(b, e - b);
}

// A section name, key or value as a read gives it: trimmed, each carriage return inside it read as
// the space a write makes of it, so that what a read gives, written back, reads the same.
QByteArray Field(QByteArrayView s) {
  QByteArray field = TrimBlanks(s).toByteArray();
  if (field.contains('\r')) field.replace('\r', ' ');
  return field;
}

// The value of a key's line.
QByteArray ValueOf(const QByteArray& line) {
  return Field(QByteArrayView(line).sliced(line.indexOf('=') + 1));
}

bool HasLineBreak(QStringView s) {
  return std::any_of(s.begin(), s.end(), [](QChar c) { return c == u'\r' || c == u'\n'; });
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {
  sections_.append(Section{false, {}, {}, {}});
  QFile f(path_);
  if (!f.open(QIODevice::ReadOnly)) {
    // A file that is there but cannot be read reads as empty; it must not be replaced by one
    // that lacks its lines.
    if (f.exists()) unreadable_ = f.errorString();
    return;
  }
  const QByteArray all = f.readAll();
  if (f.error() != QFileDevice::NoError) {
    unreadable_ = f.errorString();
    return;
  }
  qsizetype pos = 0;
  while (pos < all.size()) {
    const qsizetype nl = all.indexOf('\n', pos);
    Line line;
    if (nl < 0) {
      line.text = all.mid(pos);
      pos = all.size();
    } else {
      const bool cr = nl > pos && all[nl - 1] == '\r';
      line = {all.mid(pos, nl - pos - (cr ? 1 : 0)), cr ? QByteArray("\r\n") : QByteArray("\n")};
      pos = nl + 1;
    }
    if (const auto name = SectionName(line.text))
      sections_.append(Section{true, Fold(win1252::Decode(*name)), {}, {}});
    sections_.last().lines.append(std::move(line));
  }
  for (Section& section : sections_) IndexKeys(section);
  IndexSections();
}

QString IniFile::Fold(const QString& name) {
  QString folded = name;
  for (QChar& c : folded) {
    // The names are mostly ASCII, whose folding is its lower case: no table lookup for them.
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
      c = QChar(u + (u'a' - u'A'));
    else if (u >= 0x80)
      c = c.toCaseFolded();
  }
  return folded;
}

std::optional<QByteArray> IniFile::SectionName(const QByteArray& line) {
  const QByteArrayView t = TrimBlanks(line);
  if (!t.startsWith('[')) return std::nullopt;
  const qsizetype close = t.indexOf(']');
  return Field(close < 0 ? t.sliced(1) : t.sliced(1, close - 1));
}

std::optional<QByteArray> IniFile::KeyName(const QByteArray& line) {
  const qsizetype eq = line.indexOf('=');
  if (eq < 0) return std::nullopt;
  const QByteArray key = Field(QByteArrayView(line).first(eq));
  if (key.startsWith(';')) return std::nullopt;
  return key;
}

void IniFile::IndexKeys(Section& section) {
  section.keys.clear();
  if (!section.headed) return;  // no name finds the lines before the first section
  for (int i = 1; i < section.lines.size(); ++i) {
    const auto name = KeyName(section.lines[i].text);
    if (!name) continue;
    const QString folded = Fold(win1252::Decode(*name));
    if (!section.keys.contains(folded)) section.keys.insert(folded, i);
  }
}

void IniFile::IndexSections() {
  sectionIndex_.clear();
  for (int i = 1; i < sections_.size(); ++i)
    if (!sectionIndex_.contains(sections_[i].folded)) sectionIndex_.insert(sections_[i].folded, i);
}

const IniFile::Section* IniFile::FindSection(const QString& section) const {
  const auto it = sectionIndex_.constFind(Fold(section));
  return it == sectionIndex_.constEnd() ? nullptr : &sections_[*it];
}

IniFile::Section* IniFile::FindSection(const QString& section) {
  const auto it = sectionIndex_.constFind(Fold(section));
  return it == sectionIndex_.constEnd() ? nullptr : &sections_[*it];
}

const IniFile::Line* IniFile::FindKey(const QString& section, const QString& key) const {
  const Section* s = FindSection(section);
  if (!s) return nullptr;
  const auto it = s->keys.constFind(Fold(key));
  return it == s->keys.constEnd() ? nullptr : &s->lines[*it];
}

bool IniFile::SectionExists(const QString& section) const {
  return FindSection(section) != nullptr;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const {
  return FindKey(section, key) != nullptr;
}

QStringList IniFile::ReadSections() const {
  QStringList out;
  for (int i = 1; i < sections_.size(); ++i) out << win1252::Decode(*SectionName(sections_[i].lines[0].text));
  return out;
}

QStringList IniFile::ReadSection(const QString& section) const {
  QStringList out;
  if (const Section* s = FindSection(section))
    for (int i = 1; i < s->lines.size(); ++i)
      if (const auto name = KeyName(s->lines[i].text); name && !name->isEmpty())
        out << win1252::Decode(*name);
  return out;
}

QByteArray IniFile::ReadBytes(const QString& section, const QString& key, const QByteArray& def) const {
  const Line* line = FindKey(section, key);
  if (!line) return def;
  return ValueOf(line->text);
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  const Line* line = FindKey(section, key);
  if (!line) return def;
  return win1252::Decode(ValueOf(line->text));
}

std::optional<int> IniFile::ParseInteger(const QString& text) {
  QString s = text.trimmed();
  bool negative = false;
  if (s.startsWith('-') || s.startsWith('+')) {
    negative = s.startsWith('-');
    s.remove(0, 1);
  }
  int base = 10;
  if (s.startsWith('$')) {
    base = 16;
    s.remove(0, 1);
  } else if (s.startsWith("0x", Qt::CaseInsensitive)) {
    base = 16;
    s.remove(0, 2);
  }
  if (s.isEmpty()) return std::nullopt;
  for (QChar c : s)
    if (!(base == 10 ? c.isDigit() : isxdigit(c.toLatin1()) != 0) || c.unicode() > 0x7F) return std::nullopt;
  bool ok = false;
  const qlonglong v = s.toLongLong(&ok, base);
  if (!ok) return std::nullopt;
  const qlonglong value = negative ? -v : v;
  // Hexadecimal texts may give the full 32 bits, as the settings files have always been read.
  if (base == 16 && !negative && value <= 0xFFFFFFFFLL) return static_cast<int>(static_cast<quint32>(value));
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  return ReadNumber(section, key, def).value_or(def);
}

std::optional<int> IniFile::ReadNumber(const QString& section, const QString& key, int def) const {
  const QString value = ReadString(section, key, QString());
  return value.isEmpty() ? def : ParseInteger(value);
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

// Looked at as the caller gives them, without a conversion: blanks and "[" are the same
// characters in the file's code page.
bool IniFile::WritableNames(const QString& section, const QString& key) {
  if (HasLineBreak(section) || HasLineBreak(key)) return false;
  for (const QChar c : key)
    if (c != u' ' && c != u'\t') return c != u'[';
  return true;
}

void IniFile::WriteBytes(const QString& section, const QString& key, const QByteArray& value) {
  // Names come from the programs' own tables and from reads, never from outside as they are: one
  // that would break the file is a programming error, and nothing is written with it.
  if (!WritableNames(section, key))
    qFatal("IniFile: section [%s] with key \"%s\" would break the file", qPrintable(section),
           qPrintable(key));
  // Each line break a space; the value itself, not a copy, where it has none.
  QByteArray oneLine = value;
  if (value.contains('\r') || value.contains('\n')) oneLine.replace('\r', ' ').replace('\n', ' ');
  Section* s = FindSection(section);
  if (!s) {
    // The last line of the file must end, or the new section's line would run into it.
    for (auto it = sections_.rbegin(); it != sections_.rend(); ++it) {
      if (it->lines.isEmpty()) continue;
      if (it->lines.last().ending.isEmpty()) it->lines.last().ending = "\r\n";
      break;
    }
    const QByteArray header = "[" + Enc(section) + "]";
    sections_.append(Section{true, Fold(win1252::Decode(*SectionName(header))), {{header, "\r\n"}}, {}});
    const int added = static_cast<int>(sections_.size()) - 1;
    if (!sectionIndex_.contains(sections_[added].folded))
      sectionIndex_.insert(sections_[added].folded, added);
    s = &sections_[added];
  }
  if (const auto it = s->keys.constFind(Fold(key)); it != s->keys.constEnd()) {
    QByteArray& old = s->lines[*it].text;
    const QByteArrayView name = TrimBlanks(QByteArrayView(old).first(old.indexOf('=')));
    QByteArray updated;
    updated.reserve(name.size() + 1 + oneLine.size());
    updated.append(name).append('=').append(oneLine);
    if (updated != old) {
      old = updated;
      modified_ = true;
    }
    return;
  }
  // After the section's last line that is not blank: only blank lines move down, no key's line.
  int at = static_cast<int>(s->lines.size());
  while (at > 1 && TrimBlanks(s->lines[at - 1].text).isEmpty()) --at;
  if (s->lines[at - 1].ending.isEmpty()) s->lines[at - 1].ending = "\r\n";
  const QByteArray text = Enc(key) + "=" + oneLine;
  s->lines.insert(at, {text, "\r\n"});
  // Indexed as a read of the file would find it.
  if (const auto name = KeyName(text)) {
    const QString folded = Fold(win1252::Decode(*name));
    if (!s->keys.contains(folded)) s->keys.insert(folded, at);
  }
  modified_ = true;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  WriteBytes(section, key, Enc(value));
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteBytes(section, key, QByteArray::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteBytes(section, key, value ? "1" : "0");
}

void IniFile::DeleteKey(const QString& section, const QString& key) {
  Section* s = FindSection(section);
  if (!s) return;
  const auto it = s->keys.constFind(Fold(key));
  if (it == s->keys.constEnd()) return;
  s->lines.removeAt(*it);
  // A later line of the same key, if any, is the one found from now on.
  IndexKeys(*s);
  modified_ = true;
}

void IniFile::EraseSection(const QString& section) {
  const QString folded = Fold(section);
  const auto erased = sections_.removeIf([&](const Section& s) { return s.headed && s.folded == folded; });
  if (erased == 0) return;
  IndexSections();
  modified_ = true;
}

bool IniFile::UpdateFile() {
  if (!modified_) return true;
  if (!unreadable_.isEmpty()) {
    error_ = QStringLiteral("the file could not be read (%1)").arg(unreadable_);
    return false;
  }
  QByteArray all;
  for (const Section& s : sections_)
    for (const Line& l : s.lines) all += l.text + l.ending;
  error_ = ReplaceFileWhole(path_, all, permissions_);
  if (!error_.isEmpty()) return false;
  modified_ = false;
  return true;
}
