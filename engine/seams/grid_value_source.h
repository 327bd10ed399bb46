#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace globetile {

// The input seam: where a conversion takes the values of one square's grid,
// in file order (rows from north to south, values from west to east). A tile
// file is one such source, a square cut from a GLOBE 1.0 file another.
class GridValueSource {
 public:
  virtual ~GridValueSource() = default;

  // Fills `values` with the next values of the grid; values the source does
  // not hold read as the missing value.
  virtual void ReadValues(std::span<std::int16_t> values) = 0;

  // Empty while every read succeeded, otherwise the path and the system's
  // reason; a conversion that met a failure keeps nothing it wrote.
  virtual std::string Failure() const = 0;
};

}  // namespace globetile
