#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/seams/grid_description.h"

namespace globetile {

// The input seam: where a conversion takes the values of one square's grid,
// in file order (rows from north to south, values from west to east). A tile
// file is one such source, a square cut from a GLOBE 1.0 file another.
class GridValueSource {
 public:
  virtual ~GridValueSource() = default;

  // The grid the values come in, as the source knows it: a tile's from its
  // name, a square's from the grid it was cut in.
  virtual const GridDescription& Grid() const = 0;

  // Fills `values` with the next values of the grid; values the source does
  // not hold read as the missing value.
  virtual void ReadValues(std::span<std::int16_t> values) = 0;

  // Empty while every read succeeded, otherwise the path and the system's
  // reason; a conversion that met a failure keeps nothing it wrote.
  virtual std::string Failure() const = 0;
};

}  // namespace globetile
