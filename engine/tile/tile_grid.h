#pragma once

#include <cstdint>

#include "engine/tile/tile_kind.h"

namespace globetile {

// Elevation that marks a cell or node without data (bytes 01 80).
inline constexpr std::int16_t kMissingValue = -32767;

inline constexpr int kCellRowCount = 120;
inline constexpr int kNodeRowCount = 121;

// 1 to 5; decides how many columns a tile has.
using LatitudeBand = int;

struct TileGrid {
  std::int16_t columnsPerRow = 0;
  int rowCount = 0;
  std::int16_t byteSize = 0;
  int valueCount = 0;

  friend bool operator==(const TileGrid&, const TileGrid&) = default;
};

LatitudeBand SelectLatitudeBand(double tileLatitude);

// The discrete kind gives the node grid, the others the cell grid.
TileGrid DeriveTileGrid(LatitudeBand band, TileKind kind);

}  // namespace globetile
