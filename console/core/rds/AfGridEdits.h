#pragma once
// The AF page's grid as rows of texts (row k is slot k of the list shown: its frequency text and
// its name), and what the page's commands do to them: a list shown in the rows, the rows stored
// back into the list, Insert, Remove, Sort and Build B List. Frequencies are shown as the text
// of the code stored, so that the grid, the list and what is sent always agree.
#include <QString>

#include <array>

#include "console/core/rds/AfLists.h"

struct TAfGridRow {
  QString Freq;
  QString Name;
};
// Rows 1..25 of the grid at [0..24].
using TAfGridRows = std::array<TAfGridRow, kAfSlotCount>;

// The rows of a list: each slot's frequency text and name; both empty for a code above 204.
TAfGridRows AfListRows(const TAfListRecord& list);

// Stores the rows into the list: a frequency cell gives the low 8 bits of its code and the name
// cell (cut to 255 8-bit characters); an empty frequency cell, or one that is no number, gives
// an empty slot and both its cells are emptied. The count code is the AF validation's.
void GridToAfList(TAfGridRows& rows, TAfListRecord& list);

// Whether row `row` (1..25) may be edited: row 1, or the frequency cell above is filled.
bool AfRowEditable(const TAfGridRows& rows, int row);

// Insert at row `row` (1..25): rows row..24 move down one (row 25's content is dropped) and row
// `row` gets 98.0 MHz named "NewFreq".
enum class TAfInsert : int {
  Inserted = 0,
  NotAllowed = 1,  // the row above is empty
  ListFull = 2,    // all 25 frequency cells are filled
};
TAfInsert InsertAfRow(TAfGridRows& rows, int row);
inline constexpr char kInsertedAfName[] = "NewFreq";

// Remove row `row` (1..25): rows row..24 take the contents of the next row, row 25 is emptied.
void RemoveAfRow(TAfGridRows& rows, int row);

// Sorts the rows by frequency, ascending, numbers compared as numbers, empty rows last (a text
// that is no number after the numbers); each name stays with its frequency.
void SortAfRows(TAfGridRows& rows);

// Build B List: row 1 holds the main tuning frequency, rows 2..25 the alternatives. The list
// becomes the RDS standard's method B form: the main entry, then for each alternative (duplicates
// and the main frequency left out, ascending) a pair of the lower and the higher of main and
// alternative; every main entry is named "Main Freq", an alternative keeps its name (cut to 25
// characters). Count code 224 + 2m + 1 for m alternatives.
struct TBListResult {
  enum class Kind : int {
    Built = 0,
    NoMainFrequency = 1,  // no frequency at all, or row 1 empty
    NotANumber = 2,       // `BadText` is no number
    TooMany = 3,          // 13 or more alternatives
    NoAlternatives = 4,
  };
  Kind kind = Kind::Built;
  QString BadText;
};
TBListResult BuildBList(TAfGridRows& rows, TAfListRecord& list);
inline constexpr char kMainFreqName[] = "Main Freq";
inline constexpr int kMaxBListAlternatives = 12;

// The messages of Build B List.
inline constexpr char kBListNoMainMessage[] =
    "No frequencies found, or missing frequencies at the beginning of the list.\r\n"
    "Put the main tuning frequency on AF1 and, on AF2 to AF13 maximum,\r\n"
    "all alternate frequencies.\r\n"
    "Then, press 'Build B list', the AF B-mode list will be generated.";
inline constexpr char kBListTooManyMessage[] =
    "Too many frequencies in list.\r\n"
    "There must be 12 alternatives maximum with one main tuning frequency\r\n"
    "for a total of 13 items.";
inline constexpr char kBListNoAlternativesMessage[] = "No alternative frequencies found.";
// What a frequency text that is no number gives, as the platform's conversion reports it.
QString NotAFloatMessage(const QString& text);
