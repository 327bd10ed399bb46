#pragma once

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

}  // namespace globetile
