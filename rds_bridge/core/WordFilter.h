#pragma once
// The word filter: an operator-kept list of words that keep titles and artists off the air or
// rewrite them. Entries are tried in list order; the first "Whole Word" or "Any Occurrence" hit
// wins, "Replace with" entries before it have already rewritten the text.
//
// word_filter.txt (Windows-1252, CRLF), one entry per line:
//   word 0xFF mode 0xFF replacement
// wordfilter.txt, the older form, read once and converted:
//   word 0xA7 mode
#include <QList>
#include <QString>
#include <QStringList>

// The mode texts; the matcher compares them without regard to the case of a..z.
namespace filtermode {
inline const QString kWholeWord = QStringLiteral("Whole Word");
inline const QString kAnyOccurrence = QStringLiteral("Any Occurrence");
inline const QString kReplaceWith = QStringLiteral("Replace with");
}  // namespace filtermode

// The mode text and the replacement of one entry, each as it survives the 8-bit code page,
// at most 255 characters.
struct Twordfilter_item {
  QString value;
  QString value2;
};

struct WordFilterEntry {
  QString word;
  Twordfilter_item item;
};

using TWordFilterList = QList<WordFilterEntry>;

constexpr int kMaxFilterText = 255;
// A "Replace with" entry whose result would be longer than this (and longer than the text it
// rewrites) is not applied: a few entries that each grow the text could otherwise multiply a
// title beyond any memory.
constexpr int kMaxReplacedText = 4096;
inline const QString kWordFilterFile = QStringLiteral("word_filter.txt");
inline const QString kOldWordFilterFile = QStringLiteral("wordfilter.txt");

// The byte 0xFF separates the fields of a word_filter.txt line: a word or replacement holding
// it (the character U+00FF) would come back from the file cut in two.
bool HoldsFieldSeparator(const QString& text);
inline const QString kFieldSeparatorRefused = QStringLiteral(
    "The character \u00FF separates the fields of the word filter file: a word or a replacement "
    "cannot hold it.");

// An item from texts typed in the editor: passed through the code page and cut to 255.
Twordfilter_item MakeFilterItem(const QString& mode, const QString& replacement);

// The fields of one line of word_filter.txt: cut at 0xFF only, blanks before a field dropped,
// empty fields left out.
QStringList SplitFilterLine(const QString& line);

// Reads the filter from `folder`. When the older file is there, its entries are taken,
// word_filter.txt is written from them and the older file is renamed with "_old" appended
// (replacing an earlier copy, so it is converted only once). When word_filter.txt cannot be
// written, `notWritten` says why and the older file stays, to be converted at the next start.
// Faults of reading end the load with what was read so far.
TWordFilterList LoadWordFilter(const QString& folder, QString* notWritten = nullptr);

// Writes word_filter.txt in `folder`, entries in list order, whole or not at all. Empty, or why
// it could not be written.
QString SaveWordFilter(const QString& folder, const TWordFilterList& list);

// The matcher: true on a "Whole Word" or "Any Occurrence" hit. "Replace with" entries rewrite
// `text` in place, also when the result is false; the words of those left out for the length of
// their result are added to `notApplied`. With the filter off nothing is touched.
bool IsFiltered(const TWordFilterList& list, bool useFilter, QString& text,
                QStringList* notApplied = nullptr);

// The now-playing pass's use of the matcher: the title first, the artist only when the title
// did not hit. On a hit title and artist are emptied (the caller logs them as they stood after
// the filter, which this returns in `filteredTitle` and `filteredArtist`); the pass's command
// words are not the filter's business and stay.
bool FilterTitleAndArtist(const TWordFilterList& list, bool useFilter, QString& title, QString& artist,
                          QString* filteredTitle = nullptr, QString* filteredArtist = nullptr,
                          QStringList* notApplied = nullptr);
