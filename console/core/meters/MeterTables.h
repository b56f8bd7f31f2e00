#pragma once
// The meter tables: device level words to bar positions 0..100 on a logarithmic scale.
//   LevelTableA  index 0..2048  the input, output and MPX levels over 50 dB
//   LevelTableB  index 0..2047  the limiters' gain reduction over 25 dB
//   AgcTable     index 0..100   the AGC over 16 dB
//   ClipTable    index 0..128   the clip level (index 128 is never reached)
// A[x] = max(0, trunc(100 x (20 log10((x + 0.5) / n) + range) / range)), worked out in double
// precision once. The lookups refuse an index outside their table, so a device value that does
// not fit leaves its bar as it is.
#include <QtGlobal>

#include <array>
#include <optional>

namespace meters {

inline constexpr int kLevelTableASize = 2049;
inline constexpr int kLevelTableBSize = 2048;
inline constexpr int kAgcTableSize = 101;
inline constexpr int kClipTableSize = 129;

const std::array<qint32, kLevelTableASize>& LevelTableA();
const std::array<qint32, kLevelTableBSize>& LevelTableB();
const std::array<qint32, kAgcTableSize>& AgcTable();
extern const std::array<qint32, kClipTableSize> ClipTable;

std::optional<int> LevelA(int index);
std::optional<int> LevelB(int index);
std::optional<int> Agc(int index);
std::optional<int> Clip(int index);

}  // namespace meters
