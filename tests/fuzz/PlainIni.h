#pragma once
// A plain reading of the INI text of the settings and data files, written apart from the
// program's INI class, so that a harness can hold what a loader read against the file itself.
//
// It keeps to what every reader of these files agrees on: a line "[name]" opens a section, a
// line "key=value" in a section sets a key, section and key names match without regard to
// (ASCII) letter case, the first section of a name and the first line of a key in it count,
// blanks (spaces, tabs) around names and values are not kept, lines end in CR LF or LF.
// Where a file leaves that ground (a carriage return that ends no line, a section line other
// than "[name]", a number written in an unusual form, a quoted text) the reading gives no answer
// (std::nullopt), and the harness checks nothing there.
#include <QByteArray>
#include <QHash>

#include <optional>

namespace fuzz {

class PlainIni {
 public:
  explicit PlainIni(const QByteArray& text);

  // A text key: its value, or `def` when the file lacks it.
  std::optional<QByteArray> Text(const QByteArray& section, const QByteArray& key,
                                 const QByteArray& def) const;
  // An integer key: decimal ("-" allowed) or hexadecimal after "$" or "0x", within 32 bits; `def`
  // when the file lacks the key or its value is plainly no number (empty, or without a digit).
  std::optional<int> Integer(const QByteArray& section, const QByteArray& key, int def) const;
  // Whether the file holds the key at all, whatever its value.
  std::optional<bool> Has(const QByteArray& section, const QByteArray& key) const;
  // A flag: any integer but 0 is true.
  std::optional<bool> Bool(const QByteArray& section, const QByteArray& key, bool def) const;

 private:
  // The value of `key` in `section`, without the blanks around it; none when the file lacks it.
  std::optional<QByteArray> Raw(const QByteArray& section, const QByteArray& key) const;

  bool clear_ = true;                     // false: the text leaves the common ground, no key is read
  QHash<QByteArray, QByteArray> values_;  // "section\nkey", both lower-case -> value
};

}  // namespace fuzz
