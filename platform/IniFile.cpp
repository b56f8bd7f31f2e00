#include "platform/IniFile.h"

#include <QFile>
#include <QSaveFile>

#include <cctype>
#include <climits>

#include "platform/Win1252.h"

namespace {

QByteArray Enc(const QString& s) {
  return win1252::Encode(s);
}

bool SameName(const QByteArray& a, const QString& b) {
  return win1252::Decode(a).compare(b, Qt::CaseInsensitive) == 0;
}

QByteArray TrimBlanks(const QByteArray& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.mid(b, e - b);
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {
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
    if (nl < 0) {
      lines_.append({all.mid(pos), {}});
      break;
    }
    const bool cr = nl > pos && all[nl - 1] == '\r';
    lines_.append({all.mid(pos, nl - pos - (cr ? 1 : 0)), cr ? QByteArray("\r\n") : QByteArray("\n")});
    pos = nl + 1;
  }
}

std::optional<QByteArray> IniFile::SectionName(const QByteArray& line) {
  const QByteArray t = TrimBlanks(line);
  if (!t.startsWith('[')) return std::nullopt;
  const qsizetype close = t.indexOf(']');
  return TrimBlanks(close < 0 ? t.mid(1) : t.mid(1, close - 1));
}

std::optional<QByteArray> IniFile::KeyName(const QByteArray& line) {
  const qsizetype eq = line.indexOf('=');
  if (eq < 0) return std::nullopt;
  const QByteArray key = TrimBlanks(line.left(eq));
  if (key.startsWith(';')) return std::nullopt;
  return key;
}

std::optional<IniFile::Range> IniFile::FindSection(const QString& section) const {
  for (int i = 0; i < lines_.size(); ++i) {
    const auto name = SectionName(lines_[i].text);
    if (!name || !SameName(*name, section)) continue;
    Range r{i, i + 1};
    while (r.end < lines_.size() && !SectionName(lines_[r.end].text)) ++r.end;
    return r;
  }
  return std::nullopt;
}

int IniFile::FindKey(const Range& range, const QString& key) const {
  for (int i = range.header + 1; i < range.end; ++i) {
    const auto name = KeyName(lines_[i].text);
    if (name && SameName(*name, key)) return i;
  }
  return -1;
}

bool IniFile::SectionExists(const QString& section) const {
  return FindSection(section).has_value();
}

bool IniFile::ValueExists(const QString& section, const QString& key) const {
  const auto r = FindSection(section);
  return r && FindKey(*r, key) >= 0;
}

QStringList IniFile::ReadSections() const {
  QStringList out;
  for (const Line& l : lines_)
    if (const auto name = SectionName(l.text)) out << win1252::Decode(*name);
  return out;
}

QStringList IniFile::ReadSection(const QString& section) const {
  QStringList out;
  if (const auto r = FindSection(section))
    for (int i = r->header + 1; i < r->end; ++i)
      if (const auto name = KeyName(lines_[i].text); name && !name->isEmpty()) out << win1252::Decode(*name);
  return out;
}

QByteArray IniFile::ReadBytes(const QString& section, const QString& key, const QByteArray& def) const {
  const auto r = FindSection(section);
  if (!r) return def;
  const int i = FindKey(*r, key);
  if (i < 0) return def;
  const QByteArray& t = lines_[i].text;
  return TrimBlanks(t.mid(t.indexOf('=') + 1));
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  const auto r = FindSection(section);
  if (!r || FindKey(*r, key) < 0) return def;
  return win1252::Decode(ReadBytes(section, key, {}));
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
  // Hexadecimal texts may give the full 32 bits, as Delphi reads them.
  if (base == 16 && !negative && value <= 0xFFFFFFFFLL) return static_cast<int>(static_cast<quint32>(value));
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  return ParseInteger(win1252::Decode(ReadBytes(section, key, {}))).value_or(def);
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::InsertLine(int at, const QByteArray& text) {
  // The line before a new one must end, or the two would run together.
  if (at > 0 && lines_[at - 1].ending.isEmpty()) lines_[at - 1].ending = "\r\n";
  lines_.insert(at, {text, "\r\n"});
}

void IniFile::WriteBytes(const QString& section, const QString& key, const QByteArray& value) {
  auto r = FindSection(section);
  if (!r) {
    InsertLine(lines_.size(), "[" + Enc(section) + "]");
    r = Range{static_cast<int>(lines_.size()) - 1, static_cast<int>(lines_.size())};
  }
  const int i = FindKey(*r, key);
  if (i >= 0) {
    const QByteArray& old = lines_[i].text;
    const QByteArray updated = TrimBlanks(old.left(old.indexOf('='))) + "=" + value;
    if (updated != old) {
      lines_[i].text = updated;
      modified_ = true;
    }
    return;
  }
  int at = r->end;
  while (at > r->header + 1 && TrimBlanks(lines_[at - 1].text).isEmpty()) --at;
  InsertLine(at, Enc(key) + "=" + value);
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
  const auto r = FindSection(section);
  if (!r) return;
  const int i = FindKey(*r, key);
  if (i < 0) return;
  lines_.removeAt(i);
  modified_ = true;
}

void IniFile::EraseSection(const QString& section) {
  while (const auto r = FindSection(section)) {
    lines_.remove(r->header, r->end - r->header);
    modified_ = true;
  }
}

bool IniFile::UpdateFile() {
  if (!modified_) return true;
  if (!unreadable_.isEmpty()) {
    error_ = QStringLiteral("the file could not be read (%1)").arg(unreadable_);
    return false;
  }
  QByteArray all;
  for (const Line& l : lines_) all += l.text + l.ending;
  QSaveFile f(path_);
  f.setDirectWriteFallback(false);
  if (!f.open(QIODevice::WriteOnly) || f.write(all) != all.size()) {
    error_ = f.errorString();
    f.cancelWriting();
    return false;
  }
  if (permissions_) f.setPermissions(*permissions_);
  if (!f.commit()) {
    error_ = f.errorString();
    return false;
  }
  modified_ = false;
  error_.clear();
  return true;
}
