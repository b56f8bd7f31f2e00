/*
 * Builds three logarithmic position tables on first use and keeps a fixed clip table. Each lookup
 * returns the position at an index, or nothing when the index lies outside its table.
 */
#include "console/core/meters/MeterTables.h"

#include <algorithm>
#include <cmath>

namespace meters {

namespace {

// Position of index x in a table of `span` steps over `rangeDb` decibels.
qint32 LogPosition(int x, double span, double rangeDb) {
  // Maps index x to decibels below full scale over rangeDb, scaled to 0..100 and truncated, with
  // negatives raised to 0. For example, x 1023 of span 2048 over 50 dB is about -6.02 dB, giving
  // 87.
  const double v = 100.0 * (20.0 * std::log10((x + 0.5) / span) + rangeDb) / rangeDb;
  return std::max<qint32>(0, static_cast<qint32>(std::trunc(v)));
}

template <std::size_t N>
std::array<qint32, N> LogTable(double span, double rangeDb) {
  std::array<qint32, N> table{};
  for (std::size_t x = 0; x < N; ++x) table[x] = LogPosition(static_cast<int>(x), span, rangeDb);
  return table;
}

template <std::size_t N>
std::optional<int> Lookup(const std::array<qint32, N>& table, int index) {
  // This bound check is what turns an out-of-range meter word into no value.
  if (index < 0 || index >= static_cast<int>(N)) return std::nullopt;
  return table[static_cast<std::size_t>(index)];
}

}  // namespace

const std::array<qint32, kLevelTableASize>& LevelTableA() {
  // Each table is computed once, on its first call, and reused after that.
  static const auto table = LogTable<kLevelTableASize>(2048, 50);
  return table;
}

const std::array<qint32, kLevelTableBSize>& LevelTableB() {
  static const auto table = LogTable<kLevelTableBSize>(2047, 25);
  return table;
}

const std::array<qint32, kAgcTableSize>& AgcTable() {
  static const auto table = LogTable<kAgcTableSize>(100, 16);
  return table;
}

const std::array<qint32, kClipTableSize> ClipTable{
    0,  1,  2,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,  22,  23, 24,
    25, 26, 27, 28, 29, 30, 31, 32, 33, 33, 34, 35, 36, 37, 38, 39, 40, 41, 41, 42, 43, 44, 45,  46,  47, 48,
    48, 49, 50, 51, 52, 53, 53, 54, 55, 56, 57, 57, 58, 59, 60, 61, 61, 62, 63, 64, 64, 65, 66,  67,  67, 68,
    69, 70, 70, 71, 72, 73, 73, 74, 75, 75, 76, 77, 77, 78, 79, 80, 80, 81, 82, 82, 83, 84, 84,  85,  85, 86,
    87, 87, 88, 89, 89, 90, 90, 91, 92, 92, 93, 93, 94, 95, 95, 96, 96, 97, 97, 98, 99, 99, 100, 100, 100};

std::optional<int> LevelA(int index) {
  return Lookup(LevelTableA(), index);
}
std::optional<int> LevelB(int index) {
  return Lookup(LevelTableB(), index);
}
std::optional<int> Agc(int index) {
  return Lookup(AgcTable(), index);
}
std::optional<int> Clip(int index) {
  return Lookup(ClipTable, index);
}

}  // namespace meters
