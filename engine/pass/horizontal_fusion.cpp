/*
 * Builds rectangles from a row's cells through one shared CellLoopState. For each row the caller
 * sets north, west 0 and east 1, then calls StartRun, AddToRun from column 2 on, and CloseRun for
 * the last run.
 */
#include "engine/pass/horizontal_fusion.h"

#include "engine/tile/tile_grid.h"

namespace globetile {

void WriteCell(CellLoopState& state, std::int16_t value) {
  state.writer.WriteCellObject(state.west, state.east, state.north, value);
  ++state.objectCount;
}

void StartRun(CellLoopState& state, std::int16_t value) { state.pendingValue = value; }

void AddToRun(CellLoopState& state, int column, std::int16_t value) {
  // For values 5, 5, 7, column 3 finds east still at 2: the run from 0 to 2 is written and the
  // next begins at 2.
  if (value != state.pendingValue) {
    CloseRun(state);
    state.west = state.east;
    state.pendingValue = value;
  }
  state.east = column;
}

void CloseRun(CellLoopState& state) {
  if (state.skipMissing && state.pendingValue == kMissingValue) return;
  WriteCell(state, state.pendingValue);
}

}  // namespace globetile
