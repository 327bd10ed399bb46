#pragma once

#include <vector>

#include "engine/seams/grid_value_source.h"
#include "engine/shapes/contour_tracer.h"
#include "engine/tile/grid_window.h"
#include "engine/tile/tile_grid.h"

namespace globetile {

// What tracing one square gives: its lines in LineOrder (without the join,
// every line; for the join, those wholly inside the square) and, for the
// join, what continues across its edges.
struct SquareContours {
  std::vector<ContourLine> lines;
  TracedSquare forJoin;
};

// The contour lines of a square's `grid`, its values read from `source` row
// by row, through the centres of the cells of `window` alone (those outside
// it count as missing), the square lying at `place` in the region.
SquareContours TraceSquareContours(GridValueSource& source, const TileGrid& grid,
                                   const GridWindow& window, const LevelCrossings& levels,
                                   GridPlace place, bool forJoin);

}  // namespace globetile
