/*
 * Carries out the AF page's grid commands on a fixed array of 25 row texts and, where a command
 * stores, on the list record. Page row numbers are 1-based and the array 0-based, so row r is
 * rows[r - 1]. GridToAfList and BuildBList rewrite rows from the code they store, so the grid, the
 * list and what is sent agree.
 */
#include "console/core/rds/AfGridEdits.h"

#include <QList>

#include <algorithm>
#include <optional>

#include "console/core/rds/AfCodes.h"
#include "platform/Win1252.h"

namespace {

// (105 + 875) / 10 = 98.0 MHz, the frequency an inserted row gets.
constexpr int kNewFreqCode = 105;  // 98.0 MHz
constexpr int kBListNameRoom = 25;

bool Filled(const TAfGridRow& row) {
  return !row.Freq.isEmpty();
}

}  // namespace

TAfGridRows AfListRows(const TAfListRecord& list) {
  TAfGridRows rows;
  for (int k = 0; k < kAfSlotCount; ++k) {
    const int code = list.AfCodes[k];
    if (code > kHighestAfCode) continue;
    rows[k] = {AfCodeText(code), win1252::Decode(list.AfNames[k])};
  }
  return rows;
}

void GridToAfList(TAfGridRows& rows, TAfListRecord& list) {
  for (int k = 0; k < kAfSlotCount; ++k) {
    TAfGridRow& row = rows[k];
    const std::optional<int> code = row.Freq.isEmpty() ? std::nullopt : FreqTextToAfCode(row.Freq);
    if (!code) {
      row = TAfGridRow{};
      list.AfCodes[k] = kAfFiller;
      list.AfNames[k].clear();
      continue;
    }
    // Only the low 8 bits are kept: 108.0 gives 205, the filler, and 87.4 gives -1, stored as 255.
    list.AfCodes[k] = static_cast<quint8>(*code & 0xFF);
    list.AfNames[k] = AfNameBytes(row.Name);
  }
}

bool AfRowEditable(const TAfGridRows& rows, int row) {
  // Row 0 and rows past 25 are never editable; row r needs rows[r - 2], the row above, filled.
  return row == 1 || (row > 1 && row <= kAfSlotCount && Filled(rows[row - 2]));
}

TAfInsert InsertAfRow(TAfGridRows& rows, int row) {
  if (row < 1 || row > kAfSlotCount || !AfRowEditable(rows, row)) return TAfInsert::NotAllowed;
  if (std::all_of(rows.begin(), rows.end(), Filled)) return TAfInsert::ListFull;
  // Shifts rows[row - 1] to rows[23] down one place, overwriting the last row.
  std::move_backward(rows.begin() + (row - 1), rows.end() - 1, rows.end());
  rows[row - 1] = {AfCodeText(kNewFreqCode), QString::fromLatin1(kInsertedAfName)};
  return TAfInsert::Inserted;
}

void RemoveAfRow(TAfGridRows& rows, int row) {
  if (row < 1 || row > kAfSlotCount) return;
  std::move(rows.begin() + row, rows.end(), rows.begin() + (row - 1));
  rows.back() = TAfGridRow{};
}

void SortAfRows(TAfGridRows& rows) {
  // Rank: 0 a number, 1 a text that is no number, 2 empty.
  const auto rank = [](const TAfGridRow& r) {
    if (r.Freq.isEmpty()) return 2;
    return FreqTextValue(r.Freq) ? 0 : 1;
  };
  std::stable_sort(rows.begin(), rows.end(), [&rank](const TAfGridRow& a, const TAfGridRow& b) {
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb;
    // Equal ranks other than numbers compare equal, so the stable sort keeps non-numeric texts in
    // their typed order.
    return ra == 0 && *FreqTextValue(a.Freq) < *FreqTextValue(b.Freq);
  });
}

TBListResult BuildBList(TAfGridRows& rows, TAfListRecord& list) {
  using Kind = TBListResult::Kind;
  // Rows and list are written only in the final loop, so every refusal leaves both as they were.
  if (!Filled(rows[0])) return {Kind::NoMainFrequency, {}};
  const std::optional<double> mainFreq = FreqTextValue(rows[0].Freq);
  if (!mainFreq) return {Kind::NotANumber, rows[0].Freq};

  // The alternatives, told apart by their codes (what is sent).
  struct Entry {
    double freq;
    int code;
    QString name;
  };
  const int mainCode = AfCodeOfFreq(*mainFreq);
  QList<Entry> alternatives;
  for (int k = 1; k < kAfSlotCount; ++k) {
    if (!Filled(rows[k])) continue;
    const std::optional<double> f = FreqTextValue(rows[k].Freq);
    if (!f) return {Kind::NotANumber, rows[k].Freq};
    const int code = AfCodeOfFreq(*f);
    // Duplicates are judged by code: 98.04 and 98.0 both give 105, so the later is dropped, as is
    // any alternative with the main's code.
    const bool taken = code == mainCode || std::any_of(alternatives.begin(), alternatives.end(),
                                                       [code](const Entry& e) { return e.code == code; });
    if (!taken) alternatives.append({*f, code, rows[k].Name});
  }
  if (alternatives.size() > kMaxBListAlternatives) return {Kind::TooMany, {}};
  if (alternatives.isEmpty()) return {Kind::NoAlternatives, {}};
  std::stable_sort(alternatives.begin(), alternatives.end(),
                   [](const Entry& a, const Entry& b) { return CompareAfFreq(a.freq, b.freq) < 0; });

  const Entry main{*mainFreq, mainCode, QString::fromLatin1(kMainFreqName)};
  QList<Entry> out{main};
  for (const Entry& alt : alternatives) {
    // Main 98.0 with alternatives 99.0 and 97.0 gives 98.0, 97.0 98.0, 98.0 99.0: 1 + 2m entries
    // for m = 2.
    if (main.freq <= alt.freq)
      out << main << alt;
    else
      out << alt << main;
  }
  // At most 1 + 2 x 12 = 25 entries, so everything fits the 25 slots; slots past the end are
  // emptied.
  for (int k = 0; k < kAfSlotCount; ++k) {
    if (k >= out.size()) {
      rows[k] = TAfGridRow{};
      list.AfCodes[k] = kAfFiller;
      list.AfNames[k].clear();
      continue;
    }
    // The name as it is stored, so that the grid shows what the list holds.
    const QString name = out[k].name.left(kBListNameRoom);
    rows[k] = {AfCodeText(out[k].code), name};
    list.AfCodes[k] = static_cast<quint8>(out[k].code & 0xFF);
    list.AfNames[k] = AfNameBytes(name);
  }
  list.CountCode = AfCountCodeMethodB(static_cast<int>(alternatives.size()));
  return {Kind::Built, {}};
}

QString NotAFloatMessage(const QString& text) {
  return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}
