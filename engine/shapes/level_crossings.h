#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/tile/tile_grid.h"

namespace globetile {

// The levels contours are drawn at, ascending, and which of them lie between
// two values. A value equal to a level counts as above it, so the levels a
// line crosses between values a < b are those with a < level <= b.
class LevelCrossings {
 public:
  explicit LevelCrossings(std::vector<double> levels);

  const std::vector<double>& Levels() const { return levels_; }

  // The first level above `value`: levels [FirstAbove(low), FirstAbove(high))
  // lie between low and high.
  int FirstAbove(std::int16_t value) const {
    return firstAbove_[static_cast<std::uint16_t>(value) ^ 0x8000U];
  }

 private:
  std::vector<double> levels_;
  std::vector<int> firstAbove_;  // for every 16-bit value, from -32768 up
};

// Levels [first, end) by their index: a part of the levels that lines of
// other levels never meet.
struct LevelSpan {
  int first = 0;
  int end = std::numeric_limits<int>::max();
};

inline constexpr std::int16_t kOceanFlag = -500;

// Values that contours do not pass: missing cells and the CD-ROM tiles' ocean
// flag, which no land value equals.
inline bool IsWithoutContour(std::int16_t value) {
  return value == kMissingValue || value == kOceanFlag;
}

}  // namespace globetile
