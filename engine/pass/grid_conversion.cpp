#include "pass/grid_conversion.h"

#include <cstdint>
#include <vector>

#include "pass/horizontal_fusion.h"
#include "tile/data_kind.h"
#include "tile/grid_geometry.h"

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
  const double longitude = settings.tileLongitude;
  const double latitude = settings.tileLatitude;
  const int columnsPerRow = grid.columnsPerRow;
  CellLoopState state(sink, longitude, columnsPerRow);
  RowValues rows(source, columnsPerRow);

  state.y2 = TileNorthEdge(latitude);
  for (int row = 1; row <= grid.rowCount; ++row) {
    // The finished row's south edge becomes the new north edge.
    state.y1 = state.y2;
    state.y2 = RowSouthEdge(latitude, row);
    state.x1 = longitude;
    state.x2 = CellEastEdge(longitude, 1, columnsPerRow);
    const std::vector<std::int16_t>& values = rows.Next();
    if (fused) {
      StartRun(state, values[0]);
      for (int column = 2; column <= columnsPerRow; ++column) {
        AddToRun(state, column, values[static_cast<std::size_t>(column - 1)]);
      }
      CloseRun(state);
      continue;
    }
    if (IsIncluded(values[0], aboveSeaLevelOnly)) WriteCell(state, values[0]);
    for (int column = 2; column <= columnsPerRow; ++column) {
      const std::int16_t value = values[static_cast<std::size_t>(column - 1)];
      state.x1 = state.x2;
      state.x2 = CellEastEdge(longitude, column, columnsPerRow);
      if (IsIncluded(value, aboveSeaLevelOnly)) WriteCell(state, value);
    }
  }
  return state.objectCount;
}

// One point per included node; positions are accumulated along the row and
// from row to row, and every row starts exactly at the tile's west edge.
int ConvertNodes(GridValueSource& source, const TileGrid& grid, const ConversionSettings& settings,
                 ObjectSink& sink) {
  const bool aboveSeaLevelOnly = settings.aboveSeaLevelOnly == 1;
  const double step = NodeStep(grid.columnsPerRow);
  RowValues rows(source, grid.columnsPerRow);
  int objectCount = 0;
  const auto visit = [&](double x, double y, std::int16_t value) {
    if (!IsIncluded(value, aboveSeaLevelOnly)) return;
    sink.WriteNodeObject(x, y, value);
    ++objectCount;
  };

  double y = TileNorthEdge(settings.tileLatitude);
  for (int row = 1; row <= grid.rowCount; ++row) {
    if (row > 1) y -= kRowHeight;
    double x = settings.tileLongitude;
    const std::vector<std::int16_t>& values = rows.Next();
    visit(x, y, values[0]);
    for (std::size_t column = 1; column < values.size(); ++column) {
      x += step;
      visit(x, y, values[column]);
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
