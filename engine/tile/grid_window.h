#pragma once

#include <optional>

#include "engine/seams/grid_description.h"
#include "engine/seams/object_sink.h"
#include "engine/tile/geo_box.h"

namespace globetile {

// The part of one square's grid a box holds, as 0-based ranges [first, end)
// of columns and rows (rows counted from the north): for cells those whose
// area overlaps the box's interior, for nodes those inside the box or on its
// edge. Where the box's edge cuts through the outer cells of the window, that
// edge, in degrees, stands for the cells' own.
struct GridWindow {
  int firstColumn = 0;
  int endColumn = 0;
  int firstRow = 0;
  int endRow = 0;
  std::optional<double> cutWest;
  std::optional<double> cutEast;
  std::optional<double> cutNorth;
  std::optional<double> cutSouth;

  bool IsEmpty() const { return firstColumn >= endColumn || firstRow >= endRow; }
  bool HoldsRow(int row) const { return !IsEmpty() && row >= firstRow && row < endRow; }
  int ValueCount() const { return IsEmpty() ? 0 : (endColumn - firstColumn) * (endRow - firstRow); }
};

// Every value of `grid`.
GridWindow WholeGrid(const GridDescription& grid);

// The values of `grid` that `box` holds. A box edge within a millionth of a GLOBE
// cell of a grid line lies on it, so that 5.1 means the line that 5 + 12/120
// computes.
GridWindow WindowOf(const GeoBox& box, const GridDescription& grid);

// The cell edges of a square (CellEdges) with the window's outer edges
// moved onto the box where it cuts the cells, so that the cells are written
// clipped to the box.
void ClipEdges(GridLines& edges, const GridWindow& window);

inline constexpr int kGlobeCellsPerDegree = 120;

// The whole degree (the south or west edge) whose square holds GLOBE cell
// `cell`, counted from 0 degrees east or north.
inline int DegreeOfCell(int cell) {
  return cell >= 0 ? cell / kGlobeCellsPerDegree
                   : -((-cell + kGlobeCellsPerDegree - 1) / kGlobeCellsPerDegree);
}

// The GLOBE cells (1/120 degree, counted from 0 degrees east and north) that
// `box` overlaps, rounded out: west and south included, east and north
// excluded.
struct CellBox {
  int west = 0;
  int south = 0;
  int east = 0;
  int north = 0;
};
CellBox GlobeCellsOf(const GeoBox& box);

}  // namespace globetile
