#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/shapes/level_crossings.h"
#include "engine/shapes/line_assembler.h"

namespace globetile {

// Where a grid lies among the cell centres of the region converted: its
// first centre's column and row, and its centres per row. A grid of nodes
// shares its edge lines with its neighbours, whose first column or row is
// its last.
struct GridPlace {
  int firstColumn = 0;
  int firstRow = 0;
  int width = 0;
  bool nodes = false;
};

// A square traced alone, as the join needs it: where it lies, the values on
// its four edges (north and south from west to east, west and east from
// north to south), and the pieces of line that end on its edges.
struct TracedSquare {
  GridPlace place;
  int height = 0;
  std::vector<std::int16_t> north;
  std::vector<std::int16_t> south;
  std::vector<std::int16_t> west;
  std::vector<std::int16_t> east;
  std::vector<ContourFragment> fragments;
};

// Contour lines through the cell centres of a grid fed one row at a time
// from the north, by marching squares with linear interpolation. Memory
// holds two rows and the lines still open; each line is handed to `lines`
// as soon as it is whole. With `keepForJoin`, lines that end on the grid's
// edge are kept as fragments instead, with the grid's edge values, for
// JoinSquares to continue across into the neighbouring grids.
class ContourTracer {
 public:
  ContourTracer(const LevelCrossings& levels, GridPlace place, LineAssembler::LineReceiver lines,
                bool keepForJoin);

  void AddRow(std::span<const std::int16_t> values);

  // After the last row: closes the lines on the south edge and gives what
  // the join needs (nothing without keepForJoin).
  TracedSquare Finish();

 private:
  void KeepEdges(std::span<const std::int16_t> values);
  void CloseRowEnds();
  bool OnWestOrEastEdge(CrossingKey key) const;

  const LevelCrossings& levels_;
  GridPlace place_;
  bool keepForJoin_;
  TracedSquare traced_;
  LineAssembler assembler_;
  std::vector<std::int16_t> previous_;
  int rowsRead_ = 0;
  // The crossings of the row just traced, and those on its south edge, which
  // the next row may still continue.
  std::vector<CrossingKey> rowCrossings_;
  std::vector<CrossingKey> southCrossings_;
  std::vector<CrossingKey> nextSouthCrossings_;
};

}  // namespace globetile
