#pragma once

#include "engine/shapes/contour_line.h"

namespace globetile {

// The region whose cell centres contour points count in: its north-west
// corner in whole degrees and the cells of a square.
struct ContourRegion {
  int westLongitude = 0;
  int northLatitude = 0;
  int columnsPerSquare = 0;
  int rowsPerSquare = 0;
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
  const double east = point.southward ? 0.0 : static_cast<double>(point.fraction);
  const double south = point.southward ? static_cast<double>(point.fraction) : 0.0;
  const double column = (point.column - squareColumn * region.columnsPerSquare) + 0.5 + east;
  const double row = (point.row - squareRow * region.rowsPerSquare) + 0.5 + south;
  return {region.westLongitude + squareColumn + column / region.columnsPerSquare,
          region.northLatitude - squareRow - row / region.rowsPerSquare};
}

}  // namespace globetile
