// The INI reader and writer on any file: reading is repeatable, no name or value read holds a
// line break (a carriage return that ends no line reads as a space), and a write changes the one
// line of its key (or adds one line, or a section and its key at the end) while every other line
// stays byte for byte; the file read again gives what was written and every other value as before.
#include <QStringList>
#include <QtGlobal>

#include "platform/IniFile.h"
#include "tests/common/TestSupport.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

const QString kFile = QStringLiteral("fuzz.ini");
const QByteArray kMissing = "\x01missing";

struct Setting {
  QString section;
  QString key;
  QByteArray value;
};

// Every key the file lists and the value a read gives for it.
QList<Setting> AllSettings(const IniFile& ini) {
  QList<Setting> all;
  for (const QString& section : ini.ReadSections())
    for (const QString& key : ini.ReadSection(section))
      all << Setting{section, key, ini.ReadBytes(section, key, kMissing)};
  return all;
}

// Letter case changed in the ASCII range only: what every reader of these files agrees on.
QString AsciiCase(const QString& s, bool upper) {
  QString out = s;
  for (QChar& c : out)
    if (c.unicode() < 0x80) c = upper ? c.toUpper() : c.toLower();
  return out;
}

// A value a caller may write: taken from the input, one line, without the blanks a read trims.
QByteArray ValueFrom(const QByteArray& bytes, qsizetype from) {
  QByteArray v = bytes.mid(from, 40);
  v.replace('\n', ' ');
  v.replace('\r', ' ');
  while (!v.isEmpty() && (v.front() == ' ' || v.front() == '\t')) v.remove(0, 1);
  while (!v.isEmpty() && (v.back() == ' ' || v.back() == '\t')) v.chop(1);
  return v;
}

// One write through a fresh reader of `original`, checked: the value reads back, in memory and
// from the file; in place, only the key's own line changes; otherwise the new lines come as one
// block and every other line is kept with its line end (a last line that had none may gain one);
// every other value reads as before; the same write again changes nothing.
void WriteAndCheck(const QByteArray& original, const QString& section, const QString& key,
                   const QByteArray& value) {
  const QString path = fuzz::WriteScratch(kFile, original);
  IniFile ini(path);
  const QList<Setting> settingsBefore = AllSettings(ini);
  const bool existed = ini.ValueExists(section, key);
  const bool sectionExisted = ini.SectionExists(section);
  ini.WriteBytes(section, key, value);
  FUZZ_CHECK(ini.ReadBytes(section, key, kMissing) == value);
  FUZZ_CHECK(ini.UpdateFile());
  const QByteArray written = testsupport::ReadFile(path);

  const IniFile again(path);
  FUZZ_CHECK(again.ReadBytes(section, key, kMissing) == value);
  for (const Setting& s : settingsBefore) {
    if (s.section.compare(section, Qt::CaseInsensitive) == 0 && s.key.compare(key, Qt::CaseInsensitive) == 0)
      continue;
    FUZZ_CHECK(again.ReadBytes(s.section, s.key, kMissing) == s.value);
  }

  const QList<fuzz::FileLine> before = fuzz::SplitFileLines(original);
  const QList<fuzz::FileLine> after = fuzz::SplitFileLines(written);
  if (existed) {
    FUZZ_CHECK(before.size() == after.size());
    int changed = 0;
    for (qsizetype i = 0; i < before.size(); ++i) {
      if (before[i].text == after[i].text && before[i].ending == after[i].ending) continue;
      ++changed;
      FUZZ_CHECK(before[i].ending == after[i].ending);
      FUZZ_CHECK(fuzz::KeyOfLine(after[i].text) == fuzz::KeyOfLine(before[i].text));
    }
    FUZZ_CHECK(changed <= 1);
  } else {
    const qsizetype added = sectionExisted ? 1 : 2;
    FUZZ_CHECK(after.size() == before.size() + added);
    auto same = [&](qsizetype i, const fuzz::FileLine& l) {
      const bool gainedEnd = i + 1 == before.size() && before[i].ending.isEmpty() && l.ending == "\r\n";
      return before[i].text == l.text && (before[i].ending == l.ending || gainedEnd);
    };
    qsizetype at = 0;
    while (at < before.size() && same(at, after[at])) ++at;
    if (!sectionExisted) FUZZ_CHECK(at == before.size());
    for (qsizetype i = at; i < before.size(); ++i) FUZZ_CHECK(same(i, after[i + added]));
    FUZZ_CHECK(after[at + added - 1].text == key.toLatin1() + "=" + value);
  }

  IniFile same(path);
  same.WriteBytes(section, key, value);
  FUZZ_CHECK(!same.IsModified());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  const QString path = fuzz::WriteScratch(kFile, bytes);

  const IniFile ini(path);
  const QStringList sections = ini.ReadSections();
  const QList<Setting> settings = AllSettings(ini);
  FUZZ_CHECK(!ini.IsModified());
  for (const QString& section : sections) FUZZ_CHECK(!section.contains(u'\r'));
  for (const Setting& s : settings) {
    FUZZ_CHECK(!s.key.contains(u'\r') && !s.value.contains('\r'));
    // Found in any letter case, and trimmed of blanks at both ends.
    FUZZ_CHECK(ini.ValueExists(AsciiCase(s.section, true), AsciiCase(s.key, false)));
    FUZZ_CHECK(ini.ReadBytes(AsciiCase(s.section, false), AsciiCase(s.key, true), kMissing) == s.value);
    if (s.value.isEmpty()) continue;
    FUZZ_CHECK(s.value.front() != ' ' && s.value.front() != '\t');
    FUZZ_CHECK(s.value.back() != ' ' && s.value.back() != '\t' && s.value.back() != '\r');
  }

  // Integers read back as written, whatever the value.
  const int number = static_cast<int>(qHashBits(data, size));
  FUZZ_CHECK(IniFile::ParseInteger(QString::number(number)) == number);

  // An existing key rewritten, a new key in an existing section, a new section.
  const QByteArray value = ValueFrom(bytes, static_cast<qsizetype>(size / 3));
  // Nothing changed, nothing written: the file keeps its bytes.
  FUZZ_CHECK(IniFile(path).UpdateFile() && testsupport::ReadFile(path) == bytes);
  if (!sections.isEmpty()) {
    const QString section = sections[static_cast<qsizetype>(size) % sections.size()];
    const QStringList keys = ini.ReadSection(section);
    if (!keys.isEmpty())
      WriteAndCheck(bytes, section, keys[static_cast<qsizetype>(size) % keys.size()], value);
    WriteAndCheck(bytes, section, QStringLiteral("FuzzNewKey"), value);
  }
  WriteAndCheck(bytes, QStringLiteral("FuzzNewSection"), QStringLiteral("Key"), value);
  return 0;
}
