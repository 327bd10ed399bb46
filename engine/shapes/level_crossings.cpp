/*
 * Looks up, for every 16-bit value, how many levels are not above it.
 */
#include "engine/shapes/level_crossings.h"

#include <algorithm>
#include <utility>

namespace globetile {

LevelCrossings::LevelCrossings(std::vector<double> levels)
    : levels_(std::move(levels)), firstAbove_(65536) {
  for (int value = -32768; value <= 32767; ++value) {
    // With levels 0 and 100, value 99 gets 1 and value 100 gets 2.
    const auto above = std::upper_bound(levels_.begin(), levels_.end(), static_cast<double>(value));
    firstAbove_[static_cast<std::size_t>(value + 32768)] =
        static_cast<int>(above - levels_.begin());
  }
}

}  // namespace globetile
