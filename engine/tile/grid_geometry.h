#pragma once

#include "engine/seams/object_sink.h"
#include "engine/tile/tile_grid.h"

// Where cells and nodes lie, in decimal degrees. Cell edges are computed
// afresh from their index so that neighbouring cells share the very same
// number; node positions are accumulated step by step.
namespace globetile {

inline constexpr double kRowHeight = 1.0 / 120.0;

// East edge of `column` (1-based); the west edge of column c is the east edge
// of column c - 1, and exactly tileLongitude for column 1.
inline double CellEastEdge(double tileLongitude, int column, int columnsPerRow) {
  return tileLongitude + static_cast<double>(column) / static_cast<double>(columnsPerRow);
}

inline double TileNorthEdge(double tileLatitude) { return tileLatitude + 1.0; }

// South edge of `row` (1-based, counted from the north).
inline double RowSouthEdge(double tileLatitude, int row) {
  return TileNorthEdge(tileLatitude) - static_cast<double>(row) / 120.0;
}

// Distance between neighbouring nodes of a row.
inline double NodeStep(int columnsPerRow) { return 1.0 / static_cast<double>(columnsPerRow - 1); }

// The edges of a cell grid: column edges 0 ... columnsPerRow (edge 0 exactly
// tileLongitude, edge c the east edge of column c) and row edges
// 0 ... rowCount (edge 0 the tile's north edge, edge r the south edge of
// row r).
GridLines CellEdges(double tileLongitude, double tileLatitude, const TileGrid& grid);

// The positions of a node grid: along a row from tileLongitude, adding
// NodeStep at each node, the same for every row since each row starts
// afresh; from the tile's north edge, subtracting kRowHeight at each row.
GridLines NodePositions(double tileLongitude, double tileLatitude, const TileGrid& grid);

}  // namespace globetile
