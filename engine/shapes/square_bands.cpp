/*
 * Turns one square degree's grid of elevations into polygons, one set of rings per traced patch of
 * a band. The window is first narrowed to its uncut cells, then the source is read row by row into
 * a grid of band numbers with lattice edges, which the tracer follows. Each polygon leaves with
 * its band's bounds, its fill and the square's own sides it touches.
 */
#include "engine/shapes/square_bands.h"

#include "engine/shapes/band_tracer.h"
#include "engine/tile/grid_geometry.h"

namespace globetile {

namespace {

// The CD-ROM tiles' mark of the ocean, which no land or sea floor has.
constexpr std::int16_t kOceanFlag = -500;

std::int32_t BandOfValue(std::int16_t value, const ElevationBands& bands) {
  if (value == kMissingValue || value == kOceanFlag) return BandGrid::kNoBand;
  return bands.BandOf(value);
}

BandGrid BandsOfWindow(GridValueSource& source, const TileGrid& grid, Square square,
                       const GridWindow& window, const ElevationBands& bands) {
  BandGrid cells;
  cells.columns = window.endColumn - window.firstColumn;
  cells.rows = window.endRow - window.firstRow;
  // Both divisions must come out even, or the last edge would miss the whole degree where
  // neighbouring squares meet.
  const int stepsPerColumn = kShapeStepsPerDegree / grid.columnsPerRow;
  const int stepsPerRow = kShapeStepsPerDegree / grid.rowCount;
  for (int column = window.firstColumn; column <= window.endColumn; ++column) {
    cells.columnEdges.push_back(square.longitude * kShapeStepsPerDegree + column * stepsPerColumn);
  }
  for (int row = window.firstRow; row <= window.endRow; ++row) {
    // Rows run southward from the square's north edge, so these edges fall: at 120 steps a degree
    // and 60 rows, row 3 begins 6 steps below the top.
    cells.rowEdges.push_back((square.latitude + 1) * kShapeStepsPerDegree - row * stepsPerRow);
  }
  std::vector<std::int16_t> values(static_cast<std::size_t>(grid.columnsPerRow));
  cells.bands.reserve(static_cast<std::size_t>(cells.columns * cells.rows));
  for (int row = 0; row < grid.rowCount; ++row) {
    // Read even for rows outside the window: the call names no row, so the source's position alone
    // tells which one comes.
    source.ReadValues(values);
    if (row < window.firstRow || row >= window.endRow) continue;
    for (int column = window.firstColumn; column < window.endColumn; ++column) {
      cells.bands.push_back(BandOfValue(values[static_cast<std::size_t>(column)], bands));
    }
  }
  return cells;
}

// The sides of the window that are the square's own.
std::uint8_t SquareSidesOf(const GridWindow& window, const TileGrid& grid) {
  std::uint8_t sides = 0;
  if (window.firstColumn == 0) sides |= kWestSide;
  if (window.endColumn == grid.columnsPerRow) sides |= kEastSide;
  if (window.firstRow == 0) sides |= kNorthSide;
  if (window.endRow == grid.rowCount) sides |= kSouthSide;
  return sides;
}

}  // namespace

GridWindow WholeCellsOf(const GridWindow& window) {
  GridWindow whole = window;
  // An empty window stays as it is, since trimming would move its bounds further past each other.
  if (window.IsEmpty()) return whole;
  if (window.cutWest) ++whole.firstColumn;
  if (window.cutEast) --whole.endColumn;
  if (window.cutNorth) ++whole.firstRow;
  if (window.cutSouth) --whole.endRow;
  whole.cutWest = whole.cutEast = whole.cutNorth = whole.cutSouth = std::nullopt;
  return whole;
}

std::vector<SquarePolygon> ShapeSquareBands(GridValueSource& source, const TileGrid& grid,
                                            Square square, const GridWindow& window,
                                            const BandLayer& layer) {
  const GridWindow whole = WholeCellsOf(window);
  if (whole.IsEmpty()) return {};
  BandGrid cells = BandsOfWindow(source, grid, square, whole, layer.bands);
  const std::uint8_t squareSides = SquareSidesOf(whole, grid);
  std::vector<SquarePolygon> polygons;
  for (TracedPolygon& traced : TraceBandPolygons(cells)) {
    SquarePolygon& polygon = polygons.emplace_back();
    polygon.object.rings = std::move(traced.rings);
    polygon.object.attributes = {layer.bands.Lower(traced.band), layer.bands.Upper(traced.band)};
    polygon.object.fill = layer.fills[static_cast<std::size_t>(traced.band)];
    // A side where the window stops inside the square is masked out, as no neighbouring square
    // continues the polygon there.
    polygon.sides = traced.sides & squareSides;
  }
  return polygons;
}

}  // namespace globetile
