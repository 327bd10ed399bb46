#pragma once

#include "engine/seams/grid_description.h"
#include "engine/seams/object_sink.h"

// Where cells and nodes lie, in decimal degrees. Cell edges are computed
// afresh from their index so that neighbouring cells share the very same
// number; node positions are accumulated step by step.
namespace globetile {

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

// The edges of a cell grid: column edges 0 ... columns (edge 0 exactly its
// west longitude, edge c the east edge of column c) and row edges 0 ... rows
// (edge 0 its north edge, edge r the south edge of row r).
GridLines CellEdges(const GridDescription& grid);

// The positions of a node grid: along a row from its west longitude, adding
// the node distance at each node, the same for every row since each row
// starts afresh; from its north latitude, subtracting the row height at
// each row.
GridLines NodePositions(const GridDescription& grid);

}  // namespace globetile
