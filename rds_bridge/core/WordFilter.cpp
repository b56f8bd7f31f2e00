#include "rds_bridge/core/WordFilter.h"

#include <QFile>
#include <QStringDecoder>

#include "platform/WholeFileWrite.h"
#include "platform/Win1252.h"
#include "rds_bridge/core/AsciiText.h"

namespace {

constexpr char16_t kFieldSeparator = 0x00FF;  // the byte 0xFF of word_filter.txt
constexpr char16_t kOldSeparator = 0x00A7;    // "§" of wordfilter.txt

QString ThroughCodePage(const QString& s) {
  return win1252::Decode(win1252::Encode(s));
}

// The text of a file that starts with a byte-order mark, when the rest fits it. The bridge writes
// Windows-1252, which holds no zero byte and, with its 0xFF separators, is never valid UTF-8,
// while UTF-16 text always holds the zero bytes of its line ends and separators: so a first word
// that happens to begin with the bytes of a mark ("\xFE" followed by the separator) stays 8-bit.
std::optional<QString> DecodeMarkedText(const QByteArray& bytes) {
  QStringDecoder decoder;
  QByteArray body;
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    decoder = QStringDecoder(QStringDecoder::Utf8);
    body = bytes.mid(3);
  } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
    body = bytes.mid(2);
    if (body.size() % 2 != 0 || !body.contains('\0')) return std::nullopt;
    decoder = QStringDecoder(bytes.startsWith("\xFF") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
  } else {
    return std::nullopt;
  }
  QString text = decoder(body);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

// The text lines of a file: a byte-order mark that fits the file chooses UTF-8 or UTF-16,
// otherwise the bytes are Windows-1252. Lines end at CR LF, CR or LF.
std::optional<QStringList> ReadTextLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) return std::nullopt;
  const auto marked = DecodeMarkedText(bytes);
  const QString text = marked ? *marked : win1252::Decode(bytes);
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) continue;
    lines.append(text.mid(start, i - start));
    if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.append(text.mid(start));
  return lines;
}

QString WriteTextLines(const QString& path, const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) bytes += win1252::Encode(line) + "\r\n";
  return ReplaceFileWhole(path, bytes);
}

QString FileLine(const WordFilterEntry& e) {
  return e.word + QChar(kFieldSeparator) + e.item.value + QChar(kFieldSeparator) + e.item.value2;
}

}  // namespace

bool HoldsFieldSeparator(const QString& text) {
  return text.contains(QChar(kFieldSeparator));
}

Twordfilter_item MakeFilterItem(const QString& mode, const QString& replacement) {
  return {ThroughCodePage(mode).left(kMaxFilterText), ThroughCodePage(replacement).left(kMaxFilterText)};
}

QStringList SplitFilterLine(const QString& line) {
  // Double quotes are ordinary characters here: a word that holds one must survive a restart.
  QStringList fields;
  qsizetype i = 0;
  const qsizetype n = line.size();
  while (i < n) {
    while (i < n &&
           (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\r') || line[i] == QLatin1Char('\n')))
      ++i;
    const qsizetype start = i;
    while (i < n && line[i] != QChar(kFieldSeparator) && line[i] != QChar(u'\0')) ++i;
    if (i > start) fields.append(line.mid(start, i - start));
    if (i < n && line[i] == QChar(u'\0')) break;
    ++i;
  }
  return fields;
}

TWordFilterList LoadWordFilter(const QString& folder, QString* notWritten) {
  TWordFilterList list;
  const QString oldPath = folder + kOldWordFilterFile;
  if (QFile::exists(oldPath)) {
    const auto lines = ReadTextLines(oldPath);
    if (!lines) return list;
    QStringList converted;
    for (const QString& line : *lines) {
      const qsizetype at = line.indexOf(QChar(kOldSeparator));
      if (at < 0) continue;
      WordFilterEntry e{line.left(at), {line.mid(at + 1).left(kMaxFilterText), {}}};
      list.append(e);
      converted.append(FileLine(e));
    }
    // The old file is put aside only once its entries are in the new one; until then every start
    // converts it again.
    const QString error = WriteTextLines(folder + kWordFilterFile, converted);
    if (!error.isEmpty()) {
      if (notWritten) *notWritten = error;
      return list;
    }
    // The copy replaces an earlier one: were the old file left in place, every later start would
    // convert it again and wipe the operator's edits.
    const QString oldCopy = oldPath + QStringLiteral("_old");
    QFile::remove(oldCopy);
    QFile::rename(oldPath, oldCopy);
    return list;
  }
  const auto lines = ReadTextLines(folder + kWordFilterFile);
  if (!lines) return list;
  for (const QString& line : *lines) {
    const QStringList f = SplitFilterLine(line);
    if (f.size() < 2) continue;
    list.append({f[0], {f[1].left(kMaxFilterText), f.value(2).left(kMaxFilterText)}});
  }
  return list;
}

QString SaveWordFilter(const QString& folder, const TWordFilterList& list) {
  QStringList lines;
  for (const WordFilterEntry& e : list) lines.append(FileLine(e));
  return WriteTextLines(folder + kWordFilterFile, lines);
}

namespace {

// The length of `text` once every occurrence of `word` is replaced, counted as the replacement
// finds them: left to right, none overlapping.
qsizetype ReplacedSize(const QString& text, const QString& word, const QString& replacement) {
  qsizetype occurrences = 0;
  for (qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
       at = text.indexOf(word, at + word.size(), Qt::CaseInsensitive))
    ++occurrences;
  return text.size() + occurrences * (replacement.size() - word.size());
}

}  // namespace

bool IsFiltered(const TWordFilterList& list, bool useFilter, QString& text, QStringList* notApplied) {
  if (!useFilter) return false;
  static const QString wholeWord = AsciiUpper(filtermode::kWholeWord);
  static const QString anyOccurrence = AsciiUpper(filtermode::kAnyOccurrence);
  static const QString replaceWith = AsciiUpper(filtermode::kReplaceWith);
  for (const WordFilterEntry& e : list) {
    const QString mode = AsciiUpper(e.item.value);
    if (mode == wholeWord) {
      if (AsciiUpper(text) == AsciiUpper(e.word)) return true;
    } else if (mode == anyOccurrence) {
      // An empty word is found nowhere.
      if (!e.word.isEmpty() && AsciiUpper(text).contains(AsciiUpper(e.word))) return true;
    } else if (mode == replaceWith) {
      if (e.word.isEmpty()) continue;
      const qsizetype size = ReplacedSize(text, e.word, e.item.value2);
      if (size > kMaxReplacedText && size > text.size()) {
        if (notApplied) notApplied->append(e.word);
        continue;
      }
      text.replace(e.word, e.item.value2, Qt::CaseInsensitive);
    }
  }
  return false;
}

bool FilterTitleAndArtist(const TWordFilterList& list, bool useFilter, QString& title, QString& artist,
                          QString* filteredTitle, QString* filteredArtist, QStringList* notApplied) {
  if (!useFilter) return false;
  const bool hit =
      IsFiltered(list, useFilter, title, notApplied) || IsFiltered(list, useFilter, artist, notApplied);
  if (!hit) return false;
  if (filteredTitle) *filteredTitle = title;
  if (filteredArtist) *filteredArtist = artist;
  title.clear();
  artist.clear();
  return true;
}
