/*
 * Builds the longitude and latitude lists that a tile's objects refer to by index, one function
 * for cells and one for nodes.
 */
#include "engine/tile/grid_geometry.h"

namespace globetile {

GridLines CellEdges(double tileLongitude, double tileLatitude, const TileGrid& grid) {
  GridLines edges;
  edges.longitudes.push_back(tileLongitude);
  // Runs to columnsPerRow inclusive, since 120 columns have 121 edges.
  for (int column = 1; column <= grid.columnsPerRow; ++column) {
    edges.longitudes.push_back(CellEastEdge(tileLongitude, column, grid.columnsPerRow));
  }
  for (int row = 0; row <= grid.rowCount; ++row) {
    edges.latitudes.push_back(RowSouthEdge(tileLatitude, row));
  }
  return edges;
}

GridLines NodePositions(double tileLongitude, double tileLatitude, const TileGrid& grid) {
  GridLines positions;
  const double step = NodeStep(grid.columnsPerRow);
  double x = tileLongitude;
  positions.longitudes.push_back(x);
  // The first node is already stored, so 121 columns take 120 steps of 1/120 degree and end one
  // degree east, up to rounding.
  for (int column = 1; column < grid.columnsPerRow; ++column) {
    x += step;
    positions.longitudes.push_back(x);
  }
  double y = TileNorthEdge(tileLatitude);
  positions.latitudes.push_back(y);
  for (int row = 1; row < grid.rowCount; ++row) {
    y -= kRowHeight;
    positions.latitudes.push_back(y);
  }
  return positions;
}

}  // namespace globetile
