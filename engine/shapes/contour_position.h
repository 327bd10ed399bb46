#pragma once

#include "engine/shapes/contour_line.h"

namespace globetile {

// The region whose cell centres contour points count in: its north-west
// corner in whole degrees and the columns and rows of a square's grid. A
// grid of nodes (`nodes`) has its values on the square's edges, a node
// grid's first and last lines, instead of cell centres.
struct ContourRegion {
  int westLongitude = 0;
  int northLatitude = 0;
  int columnsPerSquare = 0;
  int rowsPerSquare = 0;
  bool nodes = false;
};

struct Position {
  double longitude = 0.0;
  double latitude = 0.0;
};

// Where `point` lies, in decimal degrees, worked out from the square it lies
// in, so that a point gets the same numbers traced with its square alone or
// with the whole region.
// Squares of nodes share their edge lines, which lie as well in either: a
// point there comes out as the same whole degree.
inline Position PositionOf(const ContourPoint& point, const ContourRegion& region) {
  const int steps = region.nodes ? 1 : 0;  // a node grid has one line more than steps
  const int columnStride = region.columnsPerSquare - steps;
  const int rowStride = region.rowsPerSquare - steps;
  const int squareColumn = point.column / columnStride;
  const int squareRow = point.row / rowStride;
  const double east = point.Southward() ? 0.0 : point.Fraction();
  const double south = point.Southward() ? point.Fraction() : 0.0;
  const double centre = region.nodes ? 0.0 : 0.5;
  const double column = (point.column - squareColumn * columnStride) + centre + east;
  const double row = (point.row - squareRow * rowStride) + centre + south;
  return {region.westLongitude + squareColumn + column / columnStride,
          region.northLatitude - squareRow - row / rowStride};
}

}  // namespace globetile
