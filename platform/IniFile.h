#pragma once
// Settings files in the Windows INI format, kept byte for byte. Sections and keys compare without
// regard to case; values are trimmed; a missing key gives the caller's default. Writes replace a
// value in place, add new keys after the last line of their section and new sections at the end,
// and leave every other line, and its line ending, as it was. Text values pass through the
// Windows-1252 code page. The file is read once into memory, where sections and keys are found
// through an index, so that files of thousands of keys load and save in time proportional to their
// size; changes stay there until UpdateFile(), which replaces the file whole or not at all.
//
// Whoever writes, nothing written ends its line early or starts a section: each line break (CR or
// LF) in a value is written as a space, and a section name or key that holds a line break, or a
// key that would open a section line ("[" as its first character but blanks), is a programming
// error that stops the program before anything is written: names come from the programs' own
// tables, or from a read. A read agrees: a line ends at LF (CR LF), and a CR that ends no line is
// read as the space a write makes of it, a blank like any other, so no name or value read holds a
// line break, what a read gives reads the same once written back, and a section a read names can
// be written to. The line itself keeps its bytes until its key is written.
#include <QByteArray>
#include <QFileDevice>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class IniFile {
 public:
  // Loads the file when it exists; a file that cannot be read leaves the settings empty, and is
  // then never replaced (UpdateFile fails).
  explicit IniFile(QString path);

  const QString& FileName() const { return path_; }

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  QStringList ReadSections() const;
  // The keys of a section, in file order.
  QStringList ReadSection(const QString& section) const;

  QByteArray ReadBytes(const QString& section, const QString& key, const QByteArray& def) const;
  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  // Decimal, or hexadecimal after "$" or "0x"; anything else gives the default.
  int ReadInteger(const QString& section, const QString& key, int def) const;
  // The same number, told apart from a value that is none: the default where the key is missing or
  // empty, nothing where its value is no number.
  std::optional<int> ReadNumber(const QString& section, const QString& key, int def) const;
  bool ReadBool(const QString& section, const QString& key, bool def) const;

  void WriteBytes(const QString& section, const QString& key, const QByteArray& value);
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);
  void DeleteKey(const QString& section, const QString& key);
  void EraseSection(const QString& section);

  // Permissions given to the file whenever it is written (for files holding a secret).
  void SetFilePermissions(QFileDevice::Permissions permissions) { permissions_ = permissions; }
  bool IsModified() const { return modified_; }
  // Writes the file when something changed. False, with ErrorString() (why, in the system's words),
  // when it could not; the file is then as it was.
  bool UpdateFile();
  const QString& ErrorString() const { return error_; }

  // The settings files' number rules (decimal, or hexadecimal after "$" or "0x", with a sign),
  // shared with callers that parse numbers out of settings.
  static std::optional<int> ParseInteger(const QString& text);

 private:
  struct Line {
    QByteArray text;
    QByteArray ending;  // "\r\n", "\n" or empty for an unterminated last line
  };
  // A "[section]" line and the lines up to the next one. The lines before the first section form
  // a block of their own that no section name finds.
  struct Section {
    bool headed = true;        // false for the lines before the first section
    QString folded;            // the name as lookups compare it
    QList<Line> lines;         // lines[0] is the "[section]" line when headed
    QHash<QString, int> keys;  // folded key -> the line of its first occurrence
  };

  // Lookups compare names as Windows does, without regard to case.
  static QString Fold(const QString& name);
  static std::optional<QByteArray> SectionName(const QByteArray& line);
  static std::optional<QByteArray> KeyName(const QByteArray& line);
  static void IndexKeys(Section& section);
  // The section name and key can be written without breaking the file.
  static bool WritableNames(const QString& section, const QString& key);
  void IndexSections();
  const Section* FindSection(const QString& section) const;
  Section* FindSection(const QString& section);
  const Line* FindKey(const QString& section, const QString& key) const;

  QString path_;
  // The file as it was read, split at its sections; sections_[0] holds the lines before the first.
  QList<Section> sections_;
  QHash<QString, int> sectionIndex_;  // folded name -> the first section of that name
  bool modified_ = false;
  std::optional<QFileDevice::Permissions> permissions_;
  QString error_;
  QString unreadable_;  // why an existing file could not be read
};
