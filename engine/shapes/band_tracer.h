#pragma once

#include <cstdint>
#include <vector>

#include "engine/seams/object_sink.h"

namespace globetile {

// The sides of a grid, as bits: which a polygon reaches.
enum GridSide : std::uint8_t { kWestSide = 1, kEastSide = 2, kNorthSide = 4, kSouthSide = 8 };

// Cells by band, row by row from the north, and where their edges lie on
// the lattice of shapes: columnEdges west to east (one more than the
// columns), rowEdges north to south (one more than the rows).
struct BandGrid {
  int columns = 0;
  int rows = 0;
  std::vector<std::int32_t> bands;  // kNoBand where a cell lies in none
  std::vector<std::int32_t> columnEdges;
  std::vector<std::int32_t> rowEdges;

  static constexpr std::int32_t kNoBand = -1;
};

// One polygon of a band: its rings (the outer one first) and the sides of
// the grid it reaches.
struct TracedPolygon {
  std::int32_t band = 0;
  std::vector<ShapeRing> rings;
  std::uint8_t sides = 0;
};

// One polygon for each area of cells of one band joined by their edges, in
// the order of each area's first cell; the rings run along the cells'
// edges, with a point only where they turn. Where two cells of an area meet
// at a corner only, its rings turn there around the cells outside it, so
// that no ring touches itself: the outer ring and a hole, or two holes,
// meet at that point instead.
std::vector<TracedPolygon> TraceBandPolygons(const BandGrid& grid);

}  // namespace globetile
