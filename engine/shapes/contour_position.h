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
inline Position PositionOf(const ContourPoint& point, const ContourRegion& region) {
  const int squareColumn = point.column / region.columnsPerSquare;
  const int squareRow = point.row / region.rowsPerSquare;
  const double east = point.Southward() ? 0.0 : point.Fraction();
  const double south = point.Southward() ? point.Fraction() : 0.0;
  const double centre = region.nodes ? 0.0 : 0.5;
  const int steps = region.nodes ? 1 : 0;  // a node grid has one line more than steps
  const double column = (point.column - squareColumn * region.columnsPerSquare) + centre + east;
  const double row = (point.row - squareRow * region.rowsPerSquare) + centre + south;
  return {region.westLongitude + squareColumn + column / (region.columnsPerSquare - steps),
          region.northLatitude - squareRow - row / (region.rowsPerSquare - steps)};
}

}  // namespace globetile
