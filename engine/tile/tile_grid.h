#pragma once

#include <cmath>

#include "engine/seams/grid_description.h"
#include "engine/tile/square.h"
#include "engine/tile/tile_kind.h"

namespace globetile {

inline constexpr int kCellRowCount = 120;
inline constexpr int kNodeRowCount = 121;

// 1 to 5; decides how many columns a tile has.
using LatitudeBand = int;

LatitudeBand SelectLatitudeBand(double tileLatitude);

// The grid of a one-degree tile of `square` cut in latitude band `band`'s
// cells: the discrete kind gives the node grid, the others the cell grid.
GridDescription DeriveTileGrid(Square square, LatitudeBand band, TileKind kind);

// The square a one-degree tile's grid lies on.
inline Square SquareOfTileGrid(const GridDescription& grid) {
  return {static_cast<int>(std::lround(grid.westLongitude)),
          static_cast<int>(std::lround(grid.northLatitude)) - 1};
}

}  // namespace globetile
