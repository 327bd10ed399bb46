#include "engine/pass/grid_conversion.h"

#include <cstdint>
#include <vector>

#include "engine/pass/horizontal_fusion.h"
#include "engine/tile/data_kind.h"
#include "engine/tile/grid_geometry.h"

namespace globetile {

namespace {

bool IsIncluded(std::int16_t value, bool aboveSeaLevelOnly) {
  if (value > 0) return true;
  if (value == kMissingValue) return false;
  return !aboveSeaLevelOnly;
}

// The values of one row at a time; a row is the unit in which every edge
// formula restarts.
class RowValues {
 public:
  RowValues(GridValueSource& source, int columnsPerRow)
      : source_(source), values_(static_cast<std::size_t>(columnsPerRow)) {}

  const std::vector<std::int16_t>& Next() {
    source_.ReadValues(values_);
    return values_;
  }

 private:
  GridValueSource& source_;
  std::vector<std::int16_t> values_;
};

// One rectangle per included cell, or with fusion one per run of equal cells.
int ConvertCells(GridValueSource& source, const TileGrid& grid, const ConversionSettings& settings,
                 ObjectSink& sink) {
  const bool fused = settings.fuseEqualCells == 1;
  const bool aboveSeaLevelOnly = settings.aboveSeaLevelOnly == 1;
  const int columnsPerRow = grid.columnsPerRow;
  sink.UseLines(CellEdges(settings.tileLongitude, settings.tileLatitude, grid));
  CellLoopState state(sink);
  state.skipMissing = settings.map.skipMissing;
  RowValues rows(source, columnsPerRow);

  for (int row = 0; row < grid.rowCount; ++row) {
    state.north = row;
    state.west = 0;
    state.east = 1;
    const std::vector<std::int16_t>& values = rows.Next();
    if (fused) {
      StartRun(state, values[0]);
      for (int column = 2; column <= columnsPerRow; ++column) {
        AddToRun(state, column, values[static_cast<std::size_t>(column - 1)]);
      }
      CloseRun(state);
      continue;
    }
    for (int column = 1; column <= columnsPerRow; ++column) {
      const std::int16_t value = values[static_cast<std::size_t>(column - 1)];
      state.west = column - 1;
      state.east = column;
      if (IsIncluded(value, aboveSeaLevelOnly)) WriteCell(state, value);
    }
  }
  return state.objectCount;
}

// One point per included node, at the grid's node positions.
int ConvertNodes(GridValueSource& source, const TileGrid& grid, const ConversionSettings& settings,
                 ObjectSink& sink) {
  const bool aboveSeaLevelOnly = settings.aboveSeaLevelOnly == 1;
  sink.UseLines(NodePositions(settings.tileLongitude, settings.tileLatitude, grid));
  RowValues rows(source, grid.columnsPerRow);
  int objectCount = 0;
  for (int row = 0; row < grid.rowCount; ++row) {
    const std::vector<std::int16_t>& values = rows.Next();
    for (int column = 0; column < grid.columnsPerRow; ++column) {
      const std::int16_t value = values[static_cast<std::size_t>(column)];
      if (!IsIncluded(value, aboveSeaLevelOnly)) continue;
      sink.WriteNodeObject(column, row, value);
      ++objectCount;
    }
  }
  return objectCount;
}

}  // namespace

int ConvertGrid(GridValueSource& source, const TileGrid& grid, const ConversionSettings& settings,
                ObjectSink& sink) {
  return IsNodeKind(settings.dataKind) ? ConvertNodes(source, grid, settings, sink)
                                       : ConvertCells(source, grid, settings, sink);
}

}  // namespace globetile
