#pragma once

#include <vector>

#include "engine/seams/grid_value_source.h"
#include "engine/seams/object_sink.h"
#include "engine/shapes/contour_position.h"
#include "engine/shapes/contour_tracer.h"
#include "engine/tile/grid_window.h"
#include "engine/tile/square.h"
#include "engine/tile/tile_grid.h"

namespace globetile {

// What tracing one square gives: its lines in LineOrder (without the join,
// every line; for the join, those wholly inside the square) and, for the
// join, what continues across its edges.
struct SquareContours {
  std::vector<ContourLine> lines;
  TracedSquare forJoin;
};

// A square of a merge: traced where it lies among every square of the
// earth (GlobalPlace), its lines that reach its edges held for the join
// instead of written. They go to `alsoTo` all the same, where given: a
// square's picture shows them. `longLines` says whether a line written
// took more points than MapInfo 3 reads.
struct HeldContours {
  ObjectSink* alsoTo = nullptr;
  TracedSquare traced;
  bool longLines = false;
};

// Where `square`'s grid lies among the cell centres (or nodes) of the
// earth, counted from 180 degrees west and 90 north: squares of one grid
// anywhere continue each other, those of nodes sharing their edge lines.
inline GridPlace GlobalPlace(Square square, const GridDescription& grid) {
  const int steps = grid.HoldsNodes() ? 1 : 0;
  return {.firstColumn = (square.longitude + 180) * (grid.columns - steps),
          .firstRow = (89 - square.latitude) * (grid.rows - steps),
          .width = grid.columns,
          .nodes = grid.HoldsNodes()};
}

// The region GlobalPlace counts in, for squares of `grid`.
inline ContourRegion GlobalRegion(const GridDescription& grid) {
  return {.westLongitude = -180,
          .northLatitude = 90,
          .columnsPerSquare = grid.columns,
          .rowsPerSquare = grid.rows,
          .nodes = grid.HoldsNodes()};
}

// The contour lines of a square's `grid`, its values read from `source` row
// by row, through the centres of the cells of `window` alone (those outside
// it count as missing), the square lying at `place` in the region.
SquareContours TraceSquareContours(GridValueSource& source, const GridDescription& grid,
                                   const GridWindow& window, const LevelCrossings& levels,
                                   GridPlace place, bool forJoin);

}  // namespace globetile
