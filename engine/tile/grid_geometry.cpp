/*
 * Lists the longitudes of a grid from west to east and its latitudes from north to south. A cell
 * grid gets one more edge than it has cells each way, 121 for 120 columns, while a node grid gets
 * one position per node.
 */
#include "engine/tile/grid_geometry.h"

namespace globetile {

GridLines CellEdges(const GridDescription& grid) {
  GridLines edges;
  edges.longitudes.push_back(grid.westLongitude);
  for (int column = 1; column <= grid.columns; ++column) {
    edges.longitudes.push_back(CellEastEdge(grid.westLongitude, column, grid.columnsPerDegree));
  }
  for (int row = 0; row <= grid.rows; ++row) {
    edges.latitudes.push_back(grid.northLatitude -
                              static_cast<double>(row) / static_cast<double>(grid.rowsPerDegree));
  }
  return edges;
}

GridLines NodePositions(const GridDescription& grid) {
  GridLines positions;
  // Rounding gathers with each addition, so a node may differ in its last bits from the cell edge
  // at the same place; index times step would change the numbers.
  const double step = 1.0 / static_cast<double>(grid.columnsPerDegree);
  double x = grid.westLongitude;
  positions.longitudes.push_back(x);
  for (int column = 1; column < grid.columns; ++column) {
    x += step;
    positions.longitudes.push_back(x);
  }
  const double rowHeight = 1.0 / static_cast<double>(grid.rowsPerDegree);
  double y = grid.northLatitude;
  positions.latitudes.push_back(y);
  for (int row = 1; row < grid.rows; ++row) {
    y -= rowHeight;
    positions.latitudes.push_back(y);
  }
  return positions;
}

}  // namespace globetile
