// The word filter file on any content, as word_filter.txt and as the older wordfilter.txt.
// Loading: every entry has a word and a mode, no field holds the field separator, a line end or a
// NUL, no field starts with a blank, mode and replacement are at most 255 characters, and no line
// gives more than one entry. Saving and loading again gives the same list (through the code page).
// The older file is converted once: it is moved aside unchanged, and word_filter.txt then gives
// its entries back. The matcher: off, it touches nothing; a hit is always an entry that matches
// the text as the replacements before it left it; an entry's own word hits when nothing before it
// can interfere.
#include <QDir>
#include <QFile>

#include "platform/Win1252.h"
#include "rds_bridge/core/AsciiText.h"
#include "rds_bridge/core/WordFilter.h"
#include "tests/common/TestSupport.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

QString Folder(const QString& name) {
  const QString path = fuzz::ScratchDir() + name + QLatin1Char('/');
  QDir().mkpath(path);
  for (const QString& f : QDir(path).entryList(QDir::Files)) QFile::remove(path + f);
  return path;
}

bool Clean(const QString& field) {
  return !field.contains(QChar(0xFF)) && !field.contains(u'\r') && !field.contains(u'\n') &&
         !field.contains(QChar(0)) && !field.startsWith(u' ');
}

QString ThroughCodePage(const QString& s) {
  return win1252::Decode(win1252::Encode(s));
}

bool SameList(const TWordFilterList& a, const TWordFilterList& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i].word != b[i].word || a[i].item.value != b[i].item.value || a[i].item.value2 != b[i].item.value2)
      return false;
  return true;
}

TWordFilterList InCodePage(TWordFilterList list) {
  for (WordFilterEntry& e : list) {
    e.word = ThroughCodePage(e.word);
    e.item.value = ThroughCodePage(e.item.value);
    e.item.value2 = ThroughCodePage(e.item.value2);
  }
  return list;
}

bool Matches(const WordFilterEntry& e, const QString& text) {
  const QString mode = AsciiUpper(e.item.value);
  if (mode == AsciiUpper(filtermode::kWholeWord)) return AsciiUpper(text) == AsciiUpper(e.word);
  if (mode == AsciiUpper(filtermode::kAnyOccurrence))
    return !e.word.isEmpty() && AsciiUpper(text).contains(AsciiUpper(e.word));
  return false;
}

void CheckMatcher(const TWordFilterList& list, const QString& original) {
  QString text = original;
  FUZZ_CHECK(!IsFiltered(list, false, text) && text == original);
  const bool hit = IsFiltered(list, true, text);
  if (hit) {
    bool found = false;
    for (const WordFilterEntry& e : list) found = found || Matches(e, text);
    FUZZ_CHECK(found);
  }
  QString title = original, artist = original;
  FUZZ_CHECK(FilterTitleAndArtist(list, true, title, artist) == hit);
  if (hit) FUZZ_CHECK(title.isEmpty() && artist.isEmpty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);

  const QString current = Folder(QStringLiteral("current"));
  testsupport::WriteFile(current + kWordFilterFile, bytes);
  const TWordFilterList list = LoadWordFilter(current);
  FUZZ_CHECK(list.size() <= bytes.count('\n') + bytes.count('\r') + 1);
  for (const WordFilterEntry& e : list) {
    FUZZ_CHECK(!e.word.isEmpty() && !e.item.value.isEmpty());
    FUZZ_CHECK(Clean(e.word) && Clean(e.item.value) && Clean(e.item.value2));
    FUZZ_CHECK(e.item.value.size() <= kMaxFilterText && e.item.value2.size() <= kMaxFilterText);
  }
  FUZZ_CHECK(testsupport::ReadFile(current + kWordFilterFile) == bytes);

  const QString saved = Folder(QStringLiteral("saved"));
  FUZZ_CHECK(SaveWordFilter(saved, list).isEmpty());
  FUZZ_CHECK(SameList(LoadWordFilter(saved), InCodePage(list)));

  // The older file: converted once, kept aside, and its entries come back from the new file.
  const QString old = Folder(QStringLiteral("old"));
  testsupport::WriteFile(old + kOldWordFilterFile, bytes);
  const TWordFilterList converted = LoadWordFilter(old);
  FUZZ_CHECK(!QFile::exists(old + kOldWordFilterFile));
  FUZZ_CHECK(testsupport::ReadFile(old + kOldWordFilterFile + "_old") == bytes);
  bool plain = true;
  for (const WordFilterEntry& e : converted) {
    FUZZ_CHECK(e.item.value2.isEmpty() && e.item.value.size() <= kMaxFilterText);
    plain = plain && !e.word.isEmpty() && !e.item.value.isEmpty() && Clean(e.word) && Clean(e.item.value);
  }
  const TWordFilterList reread = LoadWordFilter(old);
  FUZZ_CHECK(reread.size() <= converted.size());
  if (plain) FUZZ_CHECK(SameList(reread, InCodePage(converted)));

  // The matcher on each entry's own word and on the input as a title.
  for (qsizetype i = 0; i < list.size() && i < 8; ++i) {
    CheckMatcher(list, list[i].word);
    const WordFilterEntry& e = list[i];
    if (i == 0 && Matches(e, e.word)) {
      QString word = e.word;
      FUZZ_CHECK(IsFiltered(list, true, word));
    }
  }
  CheckMatcher(list, win1252::Decode(bytes.left(200)));
  return 0;
}
