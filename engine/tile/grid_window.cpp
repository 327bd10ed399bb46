/*
 * Works out which columns and rows of a square's grid a box covers, and where it cuts through the
 * outer cells. Degrees become GLOBE cells counted from the square's west or north edge, are
 * snapped to a line when very near it, and are then rounded to index ranges clamped to the grid.
 * WindowOf() records the cuts, which ClipEdges() later writes over the edges of the same grid.
 */
#include "engine/tile/grid_window.h"

#include <algorithm>
#include <cmath>

namespace globetile {

namespace {

constexpr double kOnTheLine = 1e-6;  // of a GLOBE cell

// `degrees` from `origin` in GLOBE cells, on the nearest line where it lies
// within kOnTheLine of one.
double CellsFrom(double origin, double degrees) {
  // 5.1 from origin 5 may come out a hair under 12; unsnapped, floor would give 11 and bring in a
  // cell the box only touches.
  const double cells = (degrees - origin) * static_cast<double>(kGlobeCellsPerDegree);
  const double line = std::round(cells);
  return std::abs(cells - line) < kOnTheLine ? line : cells;
}

struct Span {
  int first = 0;
  int end = 0;
};

// Clamps while the index is still a double, since converting one beyond int's range is undefined.
int Clamped(double index, int least, int most) {
  return static_cast<int>(std::clamp(index, static_cast<double>(least), static_cast<double>(most)));
}

// Of `count` cells `size` GLOBE cells wide, those that overlap the open
// interval from `from` to `to`.
Span CellSpan(double from, double to, int size, int count) {
  // With size 2, 3 to 8 gives floor(1.5) = 1 and ceil(4) = 4: cells 1 to 3.
  const int first = Clamped(std::floor(from / size), 0, count);
  return {first, Clamped(std::ceil(to / size), first, count)};
}

// Of `count` nodes `step` GLOBE cells apart, those from `from` to `to`, both
// included.
Span NodeSpan(double from, double to, int step, int count) {
  // With step 2, 3 to 8 gives ceil(1.5) = 2 and floor(4) + 1 = 5: nodes 2 to 4, the last lying on
  // the edge at 8.
  const int first = Clamped(std::ceil(from / step), 0, count);
  return {first, Clamped(std::floor(to / step) + 1, first, count)};
}

std::optional<double> CutWhere(bool cuts, double edge) {
  return cuts ? std::optional<double>(edge) : std::nullopt;
}

}  // namespace

GridWindow WholeGrid(const GridDescription& grid) {
  GridWindow window;
  window.endColumn = grid.columns;
  window.endRow = grid.rows;
  return window;
}

GridWindow WindowOf(const GeoBox& box, const GridDescription& grid) {
  const double west = CellsFrom(grid.westLongitude, box.west);
  const double east = CellsFrom(grid.westLongitude, box.east);
  // Rows count from the north edge southwards.
  const double north = -CellsFrom(grid.northLatitude, box.north);
  const double south = -CellsFrom(grid.northLatitude, box.south);
  // A column's width in GLOBE cells, 3 at 40 columns per degree; the division is exact only for
  // counts that divide 120. Rows are taken as one GLOBE cell high.
  const int size = kGlobeCellsPerDegree / grid.columnsPerDegree;
  GridWindow window;
  if (grid.HoldsNodes()) {
    const Span across = NodeSpan(west, east, size, grid.columns);
    const Span down = NodeSpan(north, south, 1, grid.rows);
    window.firstColumn = across.first;
    window.endColumn = across.end;
    window.firstRow = down.first;
    window.endRow = down.end;
    return window;
  }
  const Span across = CellSpan(west, east, size, grid.columns);
  const Span down = CellSpan(north, south, 1, grid.rows);
  window.firstColumn = across.first;
  window.endColumn = across.end;
  window.firstRow = down.first;
  window.endRow = down.end;
  // A box east of the square clamps to first = end = 120 while west may be 150; the tests below
  // would then record a cut for a square the box does not reach.
  if (window.IsEmpty()) return window;
  // Strict tests on snapped values: a box edge on a grid line, or outside the grid, records no cut
  // and the computed cell edge stands.
  window.cutWest = CutWhere(west > across.first * size, box.west);
  window.cutEast = CutWhere(east < across.end * size, box.east);
  window.cutNorth = CutWhere(north > down.first, box.north);
  window.cutSouth = CutWhere(south < down.end, box.south);
  return window;
}

void ClipEdges(GridLines& edges, const GridWindow& window) {
  const auto at = [](int index) { return static_cast<std::size_t>(index); };
  // The indices count from the square's own outer edges, so `edges` must be the full set, not one
  // already reduced to the window.
  if (window.cutWest) edges.longitudes[at(window.firstColumn)] = *window.cutWest;
  if (window.cutEast) edges.longitudes[at(window.endColumn)] = *window.cutEast;
  if (window.cutNorth) edges.latitudes[at(window.firstRow)] = *window.cutNorth;
  if (window.cutSouth) edges.latitudes[at(window.endRow)] = *window.cutSouth;
}

CellBox GlobeCellsOf(const GeoBox& box) {
  // Floor rather than a bare cast keeps negative degrees rounding outwards: -0.01 is -1.2 cells
  // and gives -2, not -1.
  return {static_cast<int>(std::floor(CellsFrom(0, box.west))),
          static_cast<int>(std::floor(CellsFrom(0, box.south))),
          static_cast<int>(std::ceil(CellsFrom(0, box.east))),
          static_cast<int>(std::ceil(CellsFrom(0, box.north)))};
}

}  // namespace globetile
