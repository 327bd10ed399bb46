#pragma once

#include <cstdint>

#include "engine/seams/object_sink.h"

namespace globetile {

// What the cell loop knows while it walks a cell tile: the edges of the
// current cell (or, when fusing, of the pending run) as indices of the
// grid's edges, the pending run's value and the number of objects written.
struct CellLoopState {
  explicit CellLoopState(ObjectSink& objectWriter) : writer(objectWriter) {}

  ObjectSink& writer;
  int west = 0;   // column edge
  int east = 0;   // column edge
  int north = 0;  // row edge; the south edge is the next one
  std::int16_t pendingValue = 0;
  int objectCount = 0;
  bool skipMissing = false;  // a run of missing values is not written
};

// Writes the rectangle between west, east, north and the row edge south of
// it with `value`, and counts it.
void WriteCell(CellLoopState& state, std::int16_t value);

// Fusion of horizontally adjacent equal cells: runs never cross a row, and
// every run is written, missing values included unless skipMissing is set. `column` is 1-based; its
// east edge has its number.
void StartRun(CellLoopState& state, std::int16_t value);
void AddToRun(CellLoopState& state, int column, std::int16_t value);
void CloseRun(CellLoopState& state);

}  // namespace globetile
