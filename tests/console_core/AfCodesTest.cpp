// AF codes: frequency to code and back, frequency texts (decimal separator, texts that are no
// number), the check of a typed frequency, the ordering of entries, and the rounding of a scaled
// value that all of them share.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "console/core/device/RecordField.h"
#include "console/core/rds/AfCodes.h"

namespace {

TEST(AfCodes, FrequencyAndCodeBothWays) {
  const struct {
    double mhz;
    int code;
    const char* text;  // the text of the code; empty outside 0..204
  } cases[] = {
      {87.5, 0, "87.5"},     {87.6, 1, "87.6"},     {98.0, 105, "98.0"}, {98.1, 106, "98.1"},
      {100.0, 125, "100.0"}, {107.9, 204, "107.9"}, {108.0, 205, ""},    {87.4, -1, ""},
      {76.0, -115, ""},      {0.0, -875, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mhz);
    EXPECT_EQ(AfCodeOfFreq(c.mhz), c.code);
    EXPECT_EQ(AfCodeText(c.code, '.'), c.text);
    EXPECT_DOUBLE_EQ(AfFreqOfCode(c.code), c.mhz);
  }
  // Every code shows a text that reads back as the same code.
  for (int code = 0; code <= kHighestAfCode; ++code)
    EXPECT_EQ(FreqTextToAfCode(AfCodeText(code, '.'), '.'), code) << code;
  EXPECT_EQ(AfCodeText(255, '.'), "");
  EXPECT_EQ(AfCodeText(106, ','), "98,1");
}

TEST(AfCodes, TextsAreReadWithTheDecimalSeparatorAndANonNumberIsNoCode) {
  const struct {
    const char* text;
    QChar separator;
    std::optional<int> code;
  } cases[] = {
      {"87.6", '.', 1},
      {"107.9", '.', 204},
      {"98", '.', 105},
      {"87.5", '.', 0},
      {"108", '.', 205},
      {"87.4", '.', -1},
      {" 98.1 ", '.', 106},
      {"+98.", '.', 105},
      {"9.81e1", '.', 106},
      {"-87.6", '.', -1751},
      {"98,1", ',', 106},
      {"98.1", ',', std::nullopt},  // the other separator is no number
      {"98,1", '.', std::nullopt},
      {"abc", '.', std::nullopt},
      {"", '.', std::nullopt},
      {"98.1.2", '.', std::nullopt},
      {"98.1MHz", '.', std::nullopt},
      {"0x62", '.', std::nullopt},
      {"inf", '.', std::nullopt},
      {"nan", '.', std::nullopt},
      {"٩٨", '.', std::nullopt},  // digits of another script
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FreqTextToAfCode(QString::fromUtf8(c.text), c.separator), c.code);
  }
  // A number beyond a double stays outside every range; a tiny one is zero.
  EXPECT_GT(*FreqTextToAfCode("1e999", '.'), kHighestAfCode);
  EXPECT_LT(*FreqTextToAfCode("-1e999", '.'), 0);
  EXPECT_EQ(FreqTextToAfCode("1e-999", '.'), -875);
  EXPECT_EQ(FreqTextToAfCode(QString(400, '9'), '.'), std::numeric_limits<int>::max());
}

TEST(AfCodes, HalvesGoToTheEvenTenth) {
  // The decimal halves, whichever side of them their binary value lies.
  EXPECT_EQ(FreqTextToAfCode("87.65", '.'), 1);    // 876.5 -> 876
  EXPECT_EQ(FreqTextToAfCode("87.55", '.'), 1);    // 875.5 -> 876
  EXPECT_EQ(FreqTextToAfCode("98.15", '.'), 107);  // 981.5 -> 982
  EXPECT_EQ(FreqTextToAfCode("98.25", '.'), 107);  // 982.5 -> 982
  EXPECT_EQ(FreqTextToAfCode("107.95", '.'), 205);
  EXPECT_EQ(FreqTextToAfCode("87.45", '.'), -1);
  EXPECT_EQ(FreqTextToAfCode("98.06", '.'), 106);
  EXPECT_EQ(FreqTextToAfCode("98.149999", '.'), 106);
}

TEST(AfCodes, LowestCodeFollowsTheOption) {
  EXPECT_EQ(LowestCode(LowestAfFreqFor(false)), 1);
  EXPECT_EQ(LowestCode(LowestAfFreqFor(true)), 0);
  // The 32-bit value of 87.6 lies below it; it still names code 1.
  EXPECT_EQ(LowestCode(static_cast<double>(87.6f)), 1);
  EXPECT_FALSE(AfCodeAccepted(0, 87.6));
  EXPECT_TRUE(AfCodeAccepted(0, 87.5));
  EXPECT_TRUE(AfCodeAccepted(204, 87.6));
  EXPECT_FALSE(AfCodeAccepted(205, 87.5));
  EXPECT_EQ(AfRangeWarning(87.6, '.'), "Warning! Frequency is not in 87.6 - 107.9 range");
  EXPECT_EQ(AfRangeWarning(static_cast<double>(87.6f), '.'),
            "Warning! Frequency is not in 87.6 - 107.9 range");
  EXPECT_EQ(AfRangeWarning(87.5, ','), "Warning! Frequency is not in 87,5 - 107.9 range");
}

TEST(AfCodes, ATypedFrequencyIsAcceptedShownAsItsCodeOrRefused) {
  using K = TAfEntryCheck::Kind;
  const struct {
    const char* text;
    double lowest;
    K kind;
    int code;
    const char* cell;
  } cases[] = {
      {"98", 87.6, K::Accepted, 105, "98.0"},
      {"87.6", 87.6, K::Accepted, 1, "87.6"},
      {"107.9", 87.6, K::Accepted, 204, "107.9"},
      {"98.06", 87.6, K::Accepted, 106, "98.1"},  // the cell shows what is stored
      {"87.56", 87.6, K::Accepted, 1, "87.6"},    // never 87.5 for the code of 87.6
      {"107.94", 87.6, K::Accepted, 204, "107.9"},
      {"87.5", 87.6, K::OutOfRange, 0, ""},
      {"87.5", 87.5, K::Accepted, 0, "87.5"},
      {"87.46", 87.5, K::Accepted, 0, "87.5"},
      {"87.4", 87.5, K::OutOfRange, -1, ""},
      {"108.0", 87.5, K::OutOfRange, 205, ""},
      {"abc", 87.6, K::NotANumber, 0, ""},
      {"", 87.6, K::Empty, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TAfEntryCheck check = CheckAfFreqText(c.text, c.lowest, '.');
    EXPECT_EQ(check.kind, c.kind);
    EXPECT_EQ(check.Code, c.code);
    EXPECT_EQ(check.CellText, c.cell);
    if (c.kind == K::Accepted) {
      EXPECT_EQ(FreqTextToAfCode(check.CellText, '.'), c.code);
    }
  }
}

TEST(AfCodes, EntriesOrderByTheirFrequency) {
  EXPECT_EQ(CompareAfFreq(95.0, 98.1), -31);
  EXPECT_EQ(CompareAfFreq(98.1, 95.0), 31);
  EXPECT_EQ(CompareAfFreq(98.1, 98.1), 0);
  EXPECT_EQ(CompareAfFreq(87.6, 87.5), 1);
  EXPECT_EQ(CompareAfFreq(static_cast<double>(87.6f), 87.6), 0);
}

TEST(RecordField, ScaledValuesRoundToTheNearestHalvesToEven) {
  const struct {
    double value;
    int scale;
    qint64 stored;
  } cases[] = {
      {12.0, 10, 120},   {-12.0, 10, -120}, {-0.5, 10, -5},   {1.4, 100, 140},  {-0.25, 100, -25},
      {6.0, 10, 60},     {-3.5, 10, -35},   {0.125, 100, 12}, {0.135, 100, 14}, {1.005, 100, 100},
      {1.015, 100, 102}, {-0.05, 10, 0},    {-0.15, 10, -2},  {2.5, 1, 2},      {3.5, 1, 4},
      {-2.5, 1, -2},     {0.04, 10, 0},     {0.06, 10, 1},    {87.65, 10, 876}, {-40.0, 1, -40},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundScaled(c.value, c.scale), c.stored) << c.value << " x " << c.scale;
  }
  EXPECT_EQ(RoundScaled(std::nan(""), 10), 0);
  EXPECT_EQ(RoundScaled(1e300, 10), qint64{1} << 62);
  EXPECT_EQ(RoundScaled(-std::numeric_limits<double>::infinity(), 1), -(qint64{1} << 62));
}

}  // namespace
