#pragma once

#include <cstdint>

namespace globetile {

// Elevation that marks a cell or node without data (bytes 01 80).
inline constexpr std::int16_t kMissingValue = -32767;

// Whether a grid's values stand for the areas of its cells or for points at
// its nodes.
enum class GridRegistration { kCells, kNodes };

// A grid of values as its source reads it, rows from north to south and
// values from west to east: where it lies, how fine it is and how large. Cell
// and node distances are whole fractions of a degree, so that every line
// is computed from its index as one exact division, the same in every grid
// that shares it.
struct GridDescription {
  // The west edge of the first column and the north edge of the first row;
  // for nodes, the first node's position.
  double westLongitude = 0;
  double northLatitude = 0;
  std::int32_t columnsPerDegree = 0;  // a cell is 1 / columnsPerDegree degrees wide
  std::int32_t rowsPerDegree = 0;
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  GridRegistration registration = GridRegistration::kCells;
  std::int16_t missingValue = kMissingValue;

  bool HoldsNodes() const { return registration == GridRegistration::kNodes; }
  std::int64_t ValueCount() const { return std::int64_t{columns} * rows; }
  // Of 16-bit values, as a tile file holds them.
  std::int64_t ByteSize() const { return ValueCount() * 2; }

  friend bool operator==(const GridDescription&, const GridDescription&) = default;
};

}  // namespace globetile
