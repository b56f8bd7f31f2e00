// The AF page's commands on the grid's rows: a list shown and stored back, Insert, Remove, Sort,
// Build B List; and the PI code's country and coverage digits.
#include <gtest/gtest.h>

#include <QStringList>

#include "console/core/rds/AfGridEdits.h"
#include "console/core/rds/PiCodeDigits.h"
#include "tests/console/AfListCodes.h"

namespace {

// Rows from "freq/name" texts, row 1 first; the rest empty.
TAfGridRows Rows(const QStringList& entries) {
  // Row k+1 of the grid is rows[k]. An entry without '/' gives an empty name, and "" gives a row
  // with both cells empty, which Texts later shows as "".
  TAfGridRows rows;
  for (int k = 0; k < entries.size(); ++k) {
    const QStringList parts = entries[k].split('/');
    rows[k] = {parts.value(0), parts.value(1)};
  }
  return rows;
}

// The filled rows as "freq/name" texts, up to the last filled row.
QStringList Texts(const TAfGridRows& rows) {
  QStringList out;
  // Empty rows inside the list stay as empty texts so gaps show, while trailing empty rows are
  // trimmed; a row with only a name still counts as filled.
  for (const TAfGridRow& r : rows)
    out << (r.Freq.isEmpty() && r.Name.isEmpty() ? QString() : r.Freq + '/' + r.Name);
  while (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
  return out;
}

TEST(AfGridEdits, ListShownAndStoredBack) {
  TAfListRecord list;
  list.AfCodes[0] = 106;
  list.AfNames[0] = "Main";
  list.AfCodes[1] = 0;
  list.AfCodes[2] = 230;  // a value a device may hold: no frequency
  list.AfNames[2] = "gone";
  list.AfCodes[3] = 204;
  list.AfNames[3] = "Z\xFCrich";
  // Codes map to frequencies as tenths of MHz minus 875: 106 gives 98.1 and 0 gives 87.5, while
  // code 230 gives an empty row. The 8-bit name byte 0xFC reads as the Latin-1 ü.
  TAfGridRows rows = AfListRows(list);
  EXPECT_EQ(Texts(rows), (QStringList{"98.1/Main", "87.5/", "", QString::fromUtf8("107.9/Zürich")}));

  // Stored back: codes of the texts, names 8-bit and cut to 255, empty or non-number cells give
  // empty slots with both cells emptied.
  rows[4] = {"98", QString(300, 'n')};
  rows[5] = {"", "orphan name"};
  rows[6] = {"abc", "no number"};
  rows[7] = {"150", "out of range"};
  GridToAfList(rows, list);
  // Traced: "98" gives 980 − 875 = 105, and "150" gives 625, kept to 8 bits as 113. Row 3 was
  // emptied from code 230, and rows 6, 7 and 9 are empty or not numbers, so each of those slots
  // holds 205.
  EXPECT_EQ(AfCodesOf(list, 9), (QList<int>{106, 0, 205, 204, 105, 205, 205, (1500 - 875) & 0xFF, 205}));
  EXPECT_EQ(list.AfNames[3], QByteArray("Z\xFCrich"));
  EXPECT_EQ(list.AfNames[4], QByteArray(255, 'n'));
  EXPECT_TRUE(list.AfNames[5].isEmpty());
  EXPECT_TRUE(list.AfNames[6].isEmpty());
  EXPECT_EQ(rows[5].Name, "");
  EXPECT_EQ(rows[6].Freq, "");
  EXPECT_EQ(list.CountCode, kAfCountBase);  // the validation's
}

TEST(AfGridEdits, InsertAndRemove) {
  const QStringList five{"87.6/a", "90.0/b", "95.0/c", "100.0/d", "105.0/e"};
  const struct {
    const char* name;
    QStringList before;
    int row;
    TAfInsert result;
    QStringList after;
  } inserts[] = {
      {"row 3 of 5",
       five,
       3,
       TAfInsert::Inserted,
       {"87.6/a", "90.0/b", "98.0/NewFreq", "95.0/c", "100.0/d", "105.0/e"}},
      {"row 1",
       five,
       1,
       TAfInsert::Inserted,
       {"98.0/NewFreq", "87.6/a", "90.0/b", "95.0/c", "100.0/d", "105.0/e"}},
      {"just past the end", five, 6, TAfInsert::Inserted, five + QStringList{"98.0/NewFreq"}},
      {"a gap above", five, 7, TAfInsert::NotAllowed, five},
      {"empty list, row 1", {}, 1, TAfInsert::Inserted, {"98.0/NewFreq"}},
  };
  // Insert puts "98.0/NewFreq" at the given row and shifts the rows below it down. A row more than
  // one past the last filled row is refused, and the rows stay as they were.
  for (const auto& c : inserts) {
    SCOPED_TRACE(c.name);
    TAfGridRows rows = Rows(c.before);
    EXPECT_EQ(InsertAfRow(rows, c.row), c.result);
    EXPECT_EQ(Texts(rows), c.after);
  }
  // A full list refuses; one free slot at the end takes the insert and drops row 25's old content.
  QStringList full;
  for (int k = 0; k < 25; ++k) full << QString::number(88 + k) + ".0/f" + QString::number(k + 1);
  TAfGridRows rows = Rows(full);
  // With all 25 rows filled the insert is refused and no row moves.
  EXPECT_EQ(InsertAfRow(rows, 2), TAfInsert::ListFull);
  EXPECT_EQ(Texts(rows), full);

  const struct {
    const char* name;
    int row;
    QStringList after;
  } removes[] = {
      {"row 1", 1, {"90.0/b", "95.0/c", "100.0/d", "105.0/e"}},
      {"row 3", 3, {"87.6/a", "90.0/b", "100.0/d", "105.0/e"}},
      {"last filled", 5, {"87.6/a", "90.0/b", "95.0/c", "100.0/d"}},
      {"an empty row", 9, five},
  };
  // Remove shifts the rows below up by one; removing a row past the filled ones leaves the list as
  // it was.
  for (const auto& c : removes) {
    SCOPED_TRACE(c.name);
    TAfGridRows r = Rows(five);
    RemoveAfRow(r, c.row);
    EXPECT_EQ(Texts(r), c.after);
  }
  // Removing row 25 of a full list simply empties the last row.
  TAfGridRows last = Rows(full);
  RemoveAfRow(last, 25);
  EXPECT_EQ(Texts(last), full.mid(0, 24));
}

TEST(AfGridEdits, SortComparesNumbersAsNumbersWithEmptyRowsLast) {
  // Text order would put "100.0" before "87.6". Numeric order puts 98.0 before 98.1 before 100.0,
  // and the two empty rows sink below the last filled row.
  TAfGridRows rows = Rows({"100.0/hundred", "", "98.1/b", "87.6/low", "", "107.9/top", "98.0/a"});
  SortAfRows(rows);
  EXPECT_EQ(Texts(rows), (QStringList{"87.6/low", "98.0/a", "98.1/b", "100.0/hundred", "107.9/top"}));
}

TEST(AfGridEdits, BuildBList) {
  const struct {
    const char* name;
    QStringList before;
    TBListResult::Kind kind;
    QStringList after;  // rows afterwards
    // The expected 229 with five rows written, and 249 with 25, both equal 224 plus the number of
    // rows written.
    int countCode;      // when built
  } cases[] = {
      {"main with a duplicate and the main frequency again",
       {"98.1/m", "95.0/x", "101.3/y", "98.1/again", "95.0/dup"},
       TBListResult::Kind::Built,
       {"98.1/Main Freq", "95.0/x", "98.1/Main Freq", "98.1/Main Freq", "101.3/y"},
       229},
      {"gaps between the alternatives",
       {"90.0/m", "", "89.0/a", "", "91.0/b"},
       TBListResult::Kind::Built,
       {"90.0/Main Freq", "89.0/a", "90.0/Main Freq", "90.0/Main Freq", "91.0/b"},
       229},
      {"row 1 empty", {"", "98.1/x"}, TBListResult::Kind::NoMainFrequency, {"", "98.1/x"}, 0},
      {"nothing at all", {}, TBListResult::Kind::NoMainFrequency, {}, 0},
      {"only the main",
       {"98.1/m", "98.1/same"},
       TBListResult::Kind::NoAlternatives,
       {"98.1/m", "98.1/same"},
       0},
      {"no number", {"98.1/m", "9x/bad"}, TBListResult::Kind::NotANumber, {"98.1/m", "9x/bad"}, 0},
  };
  // Build keeps row 1 as the main frequency and drops alternatives that repeat or equal it. It
  // sorts the rest and writes each as a pair with the main, lower frequency first: main 98.1 with
  // 95.0 and 101.3 gives 98.1, 95.0, 98.1, 98.1, 101.3. Every main row is renamed "Main Freq". On
  // any refusal, rows and list are left untouched.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TAfGridRows rows = Rows(c.before);
    TAfListRecord list;
    const TBListResult r = BuildBList(rows, list);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(Texts(rows), c.after);
    if (c.kind == TBListResult::Kind::Built) {
      EXPECT_EQ(list.CountCode, c.countCode);
    } else {
      EXPECT_EQ(list.CountCode, kAfCountBase);  // untouched
      EXPECT_EQ(list.AfCodes[0], kAfFiller);
    }
  }
  TAfGridRows bad = Rows({"98.1/m", "9x/bad"});
  TAfListRecord list;
  // BadText holds the frequency cell that failed to parse, which feeds the message checked below.
  EXPECT_EQ(BuildBList(bad, list).BadText, "9x");
  EXPECT_EQ(NotAFloatMessage("9x"), "'9x' is not a valid floating point value");

  // Codes and names as stored; alternatives sorted; names cut to 25 characters, also in the grid.
  TAfGridRows rows = Rows({"98.1/m", "101.3/" + QString(30, 'y'), "95.0/x"});
  BuildBList(rows, list);
  // 95.0 gives 950 − 875 = 75 and 101.3 gives 138; slot 5, past the five rows written, holds 205.
  EXPECT_EQ(AfCodesOf(list, 6), (QList<int>{106, 75, 106, 106, 138, 205}));
  EXPECT_EQ(list.AfNames[0], "Main Freq");
  EXPECT_EQ(list.AfNames[1], "x");
  EXPECT_EQ(list.AfNames[4], QByteArray(25, 'y'));
  EXPECT_EQ(rows[4].Name, QString(25, 'y'));

  // Twelve alternatives fill 25 rows; thirteen are too many.
  QStringList twelve{"100.0/m"};
  // Main 100.0 with alternatives 88.0 to 99.0 gives one main row plus twelve pairs, 25 rows in
  // all. The last pair, (99.0, 100.0), ends with the main in rows[24].
  for (int k = 0; k < 12; ++k) twelve << QString::number(88 + k) + ".0/a";
  rows = Rows(twelve);
  EXPECT_EQ(BuildBList(rows, list).kind, TBListResult::Kind::Built);
  EXPECT_EQ(list.CountCode, 249);
  EXPECT_EQ(rows[24].Freq, "100.0");
  rows = Rows(twelve + QStringList{"101.0/one more"});
  EXPECT_EQ(BuildBList(rows, list).kind, TBListResult::Kind::TooMany);
}

TEST(PiCodeDigits, CountryAndCoverage) {
  const struct {
    const char* pi;
    int digit;
    const char* after;
  } countries[] = {
      {"5000", 5, "5000"}, {"D3A1", 5, "53A1"}, {"", 0xC, "C"}, {"1", 0xA, "A"}, {"d3a1", 0xF, "F3a1"},
  };
  // The country digit replaces the first character in upper case and leaves the rest as typed, so
  // "d3a1" becomes "F3a1". An empty PI becomes the digit alone.
  for (const auto& c : countries) EXPECT_EQ(PiWithCountryDigit(c.pi, c.digit), c.after) << c.pi;

  const struct {
    const char* pi;
    int countryDigit;
    int coverage;
    const char* after;
  } coverages[] = {
      {"53A1", 5, 2, "52A1"}, {"", 0, 0, "00"},        {"", 0xD, 15, "DF"},
      {"5", 5, 3, "53"},      {"5000", 0, 10, "5A00"},
  };
  // The coverage digit goes second, and the PI's own first character is kept: "5000" with country
  // 0 gives "5A00". Only an empty PI takes the given country digit, so "" with 0xD and 15 gives
  // "DF".
  for (const auto& c : coverages)
    EXPECT_EQ(PiWithCoverage(c.pi, c.countryDigit, c.coverage), c.after) << c.pi;
}

}  // namespace
