#pragma once

#include <cstdint>

#include "seams/object_sink.h"

namespace globetile {

// What the cell loop knows while it walks a cell tile: the edges of the
// current cell (or, when fusing, of the pending run), the pending run's value
// and the number of objects written.
struct CellLoopState {
  CellLoopState(ObjectSink& objectWriter, double westEdgeOfTile, int columns)
      : writer(objectWriter), tileLongitude(westEdgeOfTile), columnsPerRow(columns) {}

  ObjectSink& writer;
  double tileLongitude;
  int columnsPerRow;
  double x1 = 0;  // west
  double y1 = 0;  // north
  double x2 = 0;  // east
  double y2 = 0;  // south
  std::int16_t pendingValue = 0;
  int objectCount = 0;
};

// Writes the rectangle x1, y1, x2, y2 with `value` and counts it.
void WriteCell(CellLoopState& state, std::int16_t value);

// Fusion of horizontally adjacent equal cells: runs never cross a row, and
// every run is written, missing values included.
void StartRun(CellLoopState& state, std::int16_t value);
void AddToRun(CellLoopState& state, int column, std::int16_t value);
void CloseRun(CellLoopState& state);

}  // namespace globetile
