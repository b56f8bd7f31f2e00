// The country table (name, ISO code, PI digit, extended country code) and the two programme-type
// tables the flags page lists.
#include <gtest/gtest.h>

#include <QSet>
#include <QString>

#include "console/core/rds/RdsTypes.h"
#include "console/core/rds/uCountryCodes.h"

namespace {

// Walks the whole table comparing names exactly as Latin-1 and returns the first match, or nullptr
// if none matches; the loop over Austria, Gibraltar and Iceland dereferences the result unchecked.
const TCountryCode* Find(const char* name) {
  for (const TCountryCode& c : uCountryCodes)
    if (QLatin1String(c.Name) == QLatin1String(name)) return &c;
  return nullptr;
}

// Asserts exactly 240 records. Record 0 is a placeholder with an empty name and ISO code, PI digit
// '0' and ECC "0". Each of the other 239 must have a non-empty name with no leading or trailing
// spaces and a PI digit from 0-9 or A-F.
TEST(CountryCodes, EveryRecordHasANameAndAPiDigit) {
  ASSERT_EQ(uCountryCodes.size(), 240u);
  const TCountryCode& none = uCountryCodes[0];
  EXPECT_STREQ(none.Name, "");
  EXPECT_STREQ(none.Iso, "");
  EXPECT_EQ(none.PiDigit, '0');
  EXPECT_STREQ(none.Ecc, "0");
  QSet<QString> names;
  // Starting at 1 skips the placeholder, whose empty name would fail the emptiness check.
  for (size_t i = 1; i < uCountryCodes.size(); ++i) {
    const QString name = QString::fromLatin1(uCountryCodes[i].Name);
    EXPECT_FALSE(name.isEmpty()) << i;
    EXPECT_EQ(name, name.trimmed()) << i;
    EXPECT_TRUE(QByteArray("0123456789ABCDEF").contains(uCountryCodes[i].PiDigit)) << i;
    names.insert(name);
  }
  // 239 distinct names from 239 records means no name appears twice.
  EXPECT_EQ(names.size(), 239);
}

// Each row pins a record to its index, so inserting, removing or reordering records fails here
// even when the names are still present.
TEST(CountryCodes, RecordsInStoredOrder) {
  const struct {
    size_t index;
    const char* name;
    char digit;
  } rows[] = {{1, "Albania", '9'},
              {17, "Germany", 'D'},
              {47, "United Kingdom", 'C'},
              {50, "Ascension Island", 'A'},
              {67, "Egypt", 'F'},
              {131, "Canada B", 'B'},
              {170, "United States of America 1", '1'},
              {186, "Virgin Islands [USA]", 'F'},
              {189, "Australia Capital Territory", '1'},
              {239, "Yemen", 'B'}};
  for (const auto& r : rows) {
    EXPECT_STREQ(uCountryCodes[r.index].Name, r.name) << r.index;
    EXPECT_EQ(uCountryCodes[r.index].PiDigit, r.digit) << r.name;
  }
}

// ISO codes are compared as stored, not normalised. Egypt keeps "E.G." and Ascension Island keeps
// two spaces.
TEST(CountryCodes, TellingRowsCarryAllFourFields) {
  const struct {
    const char* name;
    const char* iso;
    char digit;
    const char* ecc;
  } rows[] = {{"Germany", "DE", 'D', "E0"},
              {"United Kingdom", "GB", 'C', "E1"},
              {"Egypt", "E.G.", 'F', "E0"},
              {"Ascension Island", "  ", 'A', "D1"}};
  for (const auto& r : rows) {
    const TCountryCode* c = Find(r.name);
    // ASSERT_NE ends the test on an unknown name, so the field checks never dereference nullptr.
    ASSERT_NE(c, nullptr) << r.name;
    EXPECT_STREQ(c->Iso, r.iso);
    EXPECT_EQ(c->PiDigit, r.digit);
    EXPECT_STREQ(c->Ecc, r.ecc);
  }
  // Names share digits; only the name tells them apart.
  for (const char* name : {"Austria", "Gibraltar", "Iceland"}) EXPECT_EQ(Find(name)->PiDigit, 'A') << name;
}

// Both tables are indexed by the same code. At code 9 the RDS and RBDS names differ ("Varied"
// against "Top 40"), so using the wrong table shows the wrong name.
TEST(RdsTypes, TwoTablesOfThirtyTwoNames) {
  const struct {
    int code;
    const char* rds;
    const char* rbds;
  } rows[] = {{0, "Not classified", "Not Classified"},
              {9, "Varied", "Top 40"},
              {18, "Children s programs", "Foreign Language"},
              {24, "Jazz music", "24-Unassigned"},
              {29, "Documentary", "Weather"},
              {31, "Alarm", "Emergency"}};
  for (const auto& r : rows) {
    EXPECT_STREQ(RdsPtyNames[r.code], r.rds);
    EXPECT_STREQ(RbdsPtyNames[r.code], r.rbds);
  }
  // Building a QByteArray from the entry and comparing it with an empty one fails for an empty
  // string and for a null entry alike.
  for (int i = 0; i < kPtyCount; ++i) EXPECT_NE(QByteArray(RdsPtyNames[i]), QByteArray()) << i;
  for (int i = 0; i < kPtyCount; ++i) EXPECT_NE(QByteArray(RbdsPtyNames[i]), QByteArray()) << i;
}

}  // namespace
