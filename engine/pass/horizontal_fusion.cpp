#include "pass/horizontal_fusion.h"

#include "tile/grid_geometry.h"

namespace globetile {

void WriteCell(CellLoopState& state, std::int16_t value) {
  state.writer.WriteCellObject(state.x1, state.y1, state.x2, state.y2, value);
  ++state.objectCount;
}

void StartRun(CellLoopState& state, std::int16_t value) { state.pendingValue = value; }

void AddToRun(CellLoopState& state, int column, std::int16_t value) {
  if (value != state.pendingValue) {
    CloseRun(state);
    state.x1 = state.x2;
    state.pendingValue = value;
  }
  state.x2 = CellEastEdge(state.tileLongitude, column, state.columnsPerRow);
}

void CloseRun(CellLoopState& state) { WriteCell(state, state.pendingValue); }

}  // namespace globetile
