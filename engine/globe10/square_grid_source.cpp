/*
 * Hands out the tile's values in successive runs, in the order the tile holds them, and fills
 * whatever a request asks beyond the last one with kMissingValue.
 */
#include "engine/globe10/square_grid_source.h"

#include <algorithm>

#include "engine/seams/grid_description.h"

namespace globetile {

void SquareGridSource::ReadValues(std::span<std::int16_t> values) {
  const std::size_t available = std::min(values.size(), values_.size() - position_);
  const auto held = values_.subspan(position_, available);
  std::copy(held.begin(), held.end(), values.begin());
  const auto beyondTheEnd = values.subspan(available);
  std::fill(beyondTheEnd.begin(), beyondTheEnd.end(), kMissingValue);
  // Moves by what was copied, not by what was asked, so position_ never passes the end and the
  // subtraction above cannot wrap.
  position_ += available;
}

}  // namespace globetile
