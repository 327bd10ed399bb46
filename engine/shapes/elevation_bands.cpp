/*
 * Sorts every 16-bit value into its band once, in a table, and keeps the breaks to give each
 * band's bounds.
 */
#include "engine/shapes/elevation_bands.h"

#include <algorithm>

namespace globetile {

ElevationBands::ElevationBands(const std::vector<double>& breaks) : bandOfValue_(65536) {
  for (const double level : breaks) {
    if (level > kLowest && level < kHighest) breaks_.push_back(level);
  }
  std::size_t band = 0;
  // Values and breaks both ascend, so band only rises: with breaks 0 and 100, 99 gets band 1 and
  // 100 band 2.
  for (int value = -32768; value <= 32767; ++value) {
    while (band < breaks_.size() && breaks_[band] <= value) ++band;
    bandOfValue_[static_cast<std::size_t>(value + 32768)] = static_cast<std::int32_t>(band);
  }
}

double ElevationBands::Lower(int band) const {
  return band == 0 ? kLowest : breaks_[static_cast<std::size_t>(band - 1)];
}

double ElevationBands::Upper(int band) const {
  return band + 1 == Count() ? kHighest : breaks_[static_cast<std::size_t>(band)];
}

}  // namespace globetile
