#include "engine/pass/grid_conversion.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/globe10/square_grid_source.h"
#include "engine/pass/horizontal_fusion.h"
#include "engine/shapes/square_contours.h"
#include "engine/tile/grid_geometry.h"
#include "engine/tile/grid_window.h"

namespace globetile {

namespace {

// The option is tested before the missing value, so that above sea level
// only a sea value takes two tests, not three: 7 % of the instructions of the
// cell loop on a band-1 tile half under the sea (callgrind).
bool IsIncluded(std::int16_t value, bool aboveSeaLevelOnly) {
  if (value > 0) return true;
  if (aboveSeaLevelOnly) return false;
  return value != kMissingValue;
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

// One rectangle per included cell, or with fusion one per run of equal cells,
// within the window.
int ConvertCells(GridValueSource& source, const GridWindow& window,
                 const ConversionOptions& options, ObjectSink& sink) {
  const GridDescription& grid = source.Grid();
  const bool fused = options.fuseEqualCells;
  const bool aboveSeaLevelOnly = options.aboveSeaLevelOnly;
  const int firstColumn = window.firstColumn;
  const int endColumn = window.endColumn;
  GridLines edges = CellEdges(grid);
  ClipEdges(edges, window);
  sink.UseLines(edges);
  CellLoopState state(sink);
  state.skipMissing = options.skipMissing;
  RowValues rows(source, grid.columns);

  for (int row = 0; row < grid.rows; ++row) {
    const std::vector<std::int16_t>& values = rows.Next();
    if (!window.HoldsRow(row)) continue;
    state.north = row;
    state.west = firstColumn;
    state.east = firstColumn + 1;
    if (fused) {
      StartRun(state, values[static_cast<std::size_t>(firstColumn)]);
      for (int column = firstColumn + 2; column <= endColumn; ++column) {
        AddToRun(state, column, values[static_cast<std::size_t>(column - 1)]);
      }
      CloseRun(state);
      continue;
    }
    for (int column = firstColumn + 1; column <= endColumn; ++column) {
      const std::int16_t value = values[static_cast<std::size_t>(column - 1)];
      state.west = column - 1;
      state.east = column;
      if (IsIncluded(value, aboveSeaLevelOnly)) WriteCell(state, value);
    }
  }
  return state.objectCount;
}

// One point per included node of the window, at the grid's node positions.
int ConvertNodes(GridValueSource& source, const GridWindow& window,
                 const ConversionOptions& options, ObjectSink& sink) {
  const GridDescription& grid = source.Grid();
  const bool aboveSeaLevelOnly = options.aboveSeaLevelOnly;
  sink.UseLines(NodePositions(grid));
  RowValues rows(source, grid.columns);
  int objectCount = 0;
  for (int row = 0; row < grid.rows; ++row) {
    const std::vector<std::int16_t>& values = rows.Next();
    if (!window.HoldsRow(row)) continue;
    for (int column = window.firstColumn; column < window.endColumn; ++column) {
      const std::int16_t value = values[static_cast<std::size_t>(column)];
      if (!IsIncluded(value, aboveSeaLevelOnly) || !sink.TakesNode(value)) continue;
      sink.WriteNodeObject(column, row, value);
      ++objectCount;
    }
  }
  return objectCount;
}

// The polygons of the bands, placed by the square's cell edges.
int ConvertBands(GridValueSource& source, const GridWindow& window, const BandLayer& layer,
                 ObjectSink& sink, HeldPolygons* held) {
  sink.UseLines(CellEdges(source.Grid()));
  int objectCount = 0;
  for (SquarePolygon& polygon : ShapeSquareBands(source, window, layer)) {
    if (held && (polygon.sides & held->openSides) != 0) {
      if (held->alsoTo) held->alsoTo->WritePolygonObject(polygon.object);
      held->polygons.push_back(std::move(polygon.object));
      continue;
    }
    sink.WritePolygonObject(polygon.object);
    ++objectCount;
  }
  return objectCount;
}

// The contour lines of the square, placed in degrees by the square's own
// grid; with `held`, where it lies among all squares, those that reach its
// edges held for the join.
int ConvertContours(GridValueSource& source, const GridWindow& window, const ContourLayer& layer,
                    ObjectSink& sink, HeldContours* held) {
  const GridDescription& grid = source.Grid();
  const Square square = SquareOfTileGrid(grid);
  const bool nodes = grid.HoldsNodes();
  sink.UseLines(nodes ? NodePositions(grid) : CellEdges(grid));
  const bool joins = held != nullptr;
  // As bands do, the cells wholly inside a box: their centres are what the
  // lines run through.
  SquareContours traced =
      TraceSquareContours(source, grid, nodes ? window : WholeCellsOf(window), layer.levels,
                          joins ? GlobalPlace(square, grid) : GridPlace{}, joins);
  const ContourRegion region = joins ? GlobalRegion(grid)
                                     : ContourRegion{.westLongitude = square.longitude,
                                                     .northLatitude = square.latitude + 1,
                                                     .columnsPerSquare = grid.columns,
                                                     .rowsPerSquare = grid.rows,
                                                     .nodes = nodes};
  for (const ContourLine& line : traced.lines) {
    sink.WriteLineObject(ContourObject(line, layer, region));
  }
  if (joins) {
    if (held->alsoTo) {
      for (const ContourFragment& fragment : traced.forJoin.fragments) {
        held->alsoTo->WriteLineObject(ContourObject(fragment.line, layer, region));
      }
    }
    held->longLines = std::any_of(traced.lines.begin(), traced.lines.end(), [](const auto& line) {
      return line.points.size() > kMostPointsBefore450;
    });
    held->traced = std::move(traced.forJoin);
  }
  return static_cast<int>(traced.lines.size());
}

// The bands' polygons, then the contours' lines over them, into the one
// sink, which tells them apart: the square's values are read once, a row at
// a time as each producer reads them, and given to each from the start
// (its grid is small, its source a stream). A failed read is the source's.
int ConvertBandsAndContours(GridValueSource& source, const GridWindow& window,
                            const ConversionOptions& options, ObjectSink& sink, HeldPolygons* held,
                            HeldContours* heldContours) {
  const GridDescription& grid = source.Grid();
  CutTile values{grid, std::vector<std::int16_t>(static_cast<std::size_t>(grid.ValueCount()))};
  const auto columns = static_cast<std::size_t>(grid.columns);
  for (std::size_t start = 0; start < values.values.size(); start += columns) {
    source.ReadValues(std::span(values.values).subspan(start, columns));
  }
  SquareGridSource forBands(values);
  const int polygons = ConvertBands(forBands, window, *options.bands, sink, held);
  SquareGridSource forLines(values);
  return polygons + ConvertContours(forLines, window, *options.contours, sink, heldContours);
}

}  // namespace

std::string ConversionProblem(const GridDescription& grid, const ConversionOptions& options) {
  if (options.bands && grid.HoldsNodes()) {
    return "bands are drawn of cells, and the values of the discrete kind lie on nodes";
  }
  return {};
}

GridWindow ConvertedWindow(const GridDescription& grid, const ConversionOptions& options) {
  if (!options.box) return WholeGrid(grid);
  return WindowOf(*options.box, grid);
}

int ConvertGrid(GridValueSource& source, const ConversionOptions& options, ObjectSink& sink,
                HeldPolygons* held, HeldContours* heldContours) {
  const GridWindow window = ConvertedWindow(source.Grid(), options);
  if (options.bands && options.contours) {
    return ConvertBandsAndContours(source, window, options, sink, held, heldContours);
  }
  if (options.bands) return ConvertBands(source, window, *options.bands, sink, held);
  if (options.contours) {
    return ConvertContours(source, window, *options.contours, sink, heldContours);
  }
  return source.Grid().HoldsNodes() ? ConvertNodes(source, window, options, sink)
                                    : ConvertCells(source, window, options, sink);
}

}  // namespace globetile
