#pragma once
// Settings files in the Windows INI format, kept byte for byte. Sections and keys compare without
// regard to case; values are trimmed; a missing key gives the caller's default. Writes replace a
// value in place, add new keys after the last line of their section and new sections at the end,
// and leave every other line, and its line ending, as it was. Text values pass through the
// Windows-1252 code page. Changes stay in memory until UpdateFile(), which replaces the file
// atomically.
#include <QByteArray>
#include <QFileDevice>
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
  // Writes the file when something changed. False, with ErrorString(), when it could not.
  bool UpdateFile();
  const QString& ErrorString() const { return error_; }

  // Delphi's StrToIntDef rules, shared with callers that parse numbers out of settings.
  static std::optional<int> ParseInteger(const QString& text);

 private:
  struct Line {
    QByteArray text;
    QByteArray ending;  // "\r\n", "\n" or empty for an unterminated last line
  };
  struct Range {
    int header = -1;  // index of the "[section]" line
    int end = 0;      // one past the last line of the section
  };

  std::optional<Range> FindSection(const QString& section) const;
  int FindKey(const Range& range, const QString& key) const;
  static std::optional<QByteArray> SectionName(const QByteArray& line);
  static std::optional<QByteArray> KeyName(const QByteArray& line);
  void InsertLine(int at, const QByteArray& text);

  QString path_;
  QList<Line> lines_;
  bool modified_ = false;
  std::optional<QFileDevice::Permissions> permissions_;
  QString error_;
  QString unreadable_;  // why an existing file could not be read
};
