/*
 * Checks how a one-degree tile gets its grid: the latitude of its south edge selects a band, and
 * band and tile kind together fix columns, rows and sizes. Coordinates then follow from the grid,
 * as cell edges or as node positions. Doubles are compared with EXPECT_EQ, so to the last bit:
 * reordering the arithmetic can fail a test even where the formulas are mathematically equal.
 */
#include "engine/tile/tile_grid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/tile/grid_geometry.h"

namespace globetile {
namespace {

struct BandCase {
  double latitude;
  LatitudeBand band;
};

TEST(SelectLatitudeBand, SouthEdgeDecidesTheBandAtEveryBoundary) {
  // The south edge makes the two hemispheres look lopsided: the tile at 49 reaches up to 50 and
  // the one at -50 up to -49, so both lie within 50 degrees and share band 1, while 50 and -51
  // both start band 2.
  const BandCase cases[] = {
      {-50, 1}, {50, 2},  {-70, 2}, {70, 3},  {-75, 3}, {75, 4},  {-80, 4},
      {80, 5},  {-51, 2}, {49, 1},  {0, 1},   {-90, 5}, {90, 5},  {-49, 1},
      {69, 2},  {-71, 3}, {74, 3},  {-76, 4}, {79, 4},  {-81, 5}, {-0.0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SelectLatitudeBand(c.latitude), c.band) << "latitude " << c.latitude;
  }
}

struct GridCase {
  LatitudeBand band;
  TileKind kind;
  int columns;
  int rows;
  // Two bytes for each value: a band 1 node grid has 121 * 121 = 14641 values, hence 29282 bytes.
  std::int64_t byteSize;
  std::int64_t valueCount;
};

TEST(DeriveTileGrid, CellAndNodeGridsOfEveryBand) {
  const GridCase cases[] = {
      {1, TileKind::kAverage, 120, 120, 28800, 14400},
      {1, TileKind::kDiscrete, 121, 121, 29282, 14641},
      {2, TileKind::kMinimum, 60, 120, 14400, 7200},
      {2, TileKind::kDiscrete, 61, 121, 14762, 7381},
      {3, TileKind::kMaximum, 40, 120, 9600, 4800},
      {3, TileKind::kDiscrete, 41, 121, 9922, 4961},
      {4, TileKind::kAverage, 30, 120, 7200, 3600},
      {4, TileKind::kDiscrete, 31, 121, 7502, 3751},
      {5, TileKind::kAverage, 20, 120, 4800, 2400},
      {5, TileKind::kDiscrete, 21, 121, 5082, 2541},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("band " + std::to_string(c.band) + " " + std::string(FactsOf(c.kind).nameEnd));
    // The band is passed in, not worked out from the square, so one square at latitude -14 serves
    // all five bands.
    const GridDescription grid = DeriveTileGrid({-75, -14}, c.band, c.kind);
    EXPECT_EQ(grid.columns, c.columns);
    EXPECT_EQ(grid.rows, c.rows);
    EXPECT_EQ(grid.ByteSize(), c.byteSize);
    EXPECT_EQ(grid.ValueCount(), c.valueCount);
    // A node grid has a node more than cells each way: the same distances.
    const bool nodes = IsNodeKind(c.kind);
    EXPECT_EQ(grid.HoldsNodes(), nodes);
    EXPECT_EQ(grid.columnsPerDegree, c.columns - (nodes ? 1 : 0));
    EXPECT_EQ(grid.rowsPerDegree, 120);
    EXPECT_EQ(grid.westLongitude, -75);
    // Rows are counted from the north edge, which is the south edge plus one degree: -14 + 1.
    EXPECT_EQ(grid.northLatitude, -13);
    EXPECT_EQ(grid.missingValue, kMissingValue);
  }
}

TEST(GridGeometry, OuterEdgesOfTheTileAreExact) {
  for (const double longitude : {-180.0, -75.0, 0.0, 10.0, 120.0, 179.0}) {
    // The column counts of bands 1 to 5; an index equal to the count must give the next whole
    // degree without rounding error.
    for (const int columns : {120, 60, 40, 30, 20}) {
      EXPECT_EQ(CellEastEdge(longitude, columns, columns), longitude + 1);
      EXPECT_EQ(CellEastEdge(longitude, 0, columns), longitude);
    }
  }
  for (const double latitude : {-90.0, -14.0, 0.0, 45.0, 89.0}) {
    EXPECT_EQ(RowSouthEdge(latitude, 120), latitude);
    // Row 0 stands for the tile's north edge, so latitudes fall as the row index grows.
    EXPECT_EQ(RowSouthEdge(latitude, 0), latitude + 1);
  }
}

TEST(GridGeometry, FirstCellOfTheWorkedExample) {
  EXPECT_EQ(CellEastEdge(120, 1, 120), 120.00833333333334);
  EXPECT_EQ(RowSouthEdge(45, 1), 45.99166666666667);
}

TEST(GridGeometry, SouthWestCornerTileSpansItsSquare) {
  // The square can stay default here, since nothing but the column count is taken from this grid.
  const GridDescription grid = DeriveTileGrid({}, SelectLatitudeBand(-90), TileKind::kAverage);
  ASSERT_EQ(grid.columns, 20);
  EXPECT_EQ(CellEastEdge(-180, grid.columns, grid.columns), -179);
  EXPECT_EQ(TileNorthEdge(-90), -89);
  EXPECT_EQ(RowSouthEdge(-90, 120), -90);
}

TEST(GridGeometry, NodeStepIsTheCellWidth) {
  // Starting at longitude 0, the second node is the bare step. It must be 1/120 although the grid
  // has 121 nodes; dividing by the node count would give 1/121.
  EXPECT_EQ(NodePositions(DeriveTileGrid({0, 0}, 1, TileKind::kDiscrete)).longitudes[1], 1.0 / 120);
  EXPECT_EQ(NodePositions(DeriveTileGrid({0, 0}, 5, TileKind::kDiscrete)).longitudes[1], 1.0 / 20);
}

}  // namespace
}  // namespace globetile

namespace globetile {
namespace {

// Cell edges come from their index alone, so the last edge is the next
// degree exactly; node positions are sums of steps, which drift, and near
// zero leave a remainder instead of 0.
struct LineCase {
  const char* what;
  GridLines lines;
  std::size_t longitudeCount;
  std::size_t latitudeCount;
  // Sparse samples: an empty list leaves the positions unchecked and tests the counts alone, as
  // the band 5 case does.
  std::vector<std::pair<std::size_t, double>> longitudes;  // index, value
  std::vector<std::pair<std::size_t, double>> latitudes;
};

TEST(GridGeometry, LinesFollowTheFormulasOfTheirGrid) {
  // At index 7 the two formulas already part in the last digits, 10.058333333333334 for cells
  // against 10.05833333333333 for nodes. Near zero the remainder's sign follows the direction of
  // travel: longitudes climb from -1 and end just below 0, latitudes descend from 1 and end just
  // above it.
  const LineCase cases[] = {
      {"cells afresh",
       CellEdges(DeriveTileGrid({10, 45}, 1, TileKind::kAverage)),
       121,
       121,
       {{0, 10}, {7, 10.058333333333334}, {120, 11}},
       {{0, 46}, {1, 45.99166666666667}, {120, 45}}},
      {"nodes summed",
       NodePositions(DeriveTileGrid({10, 45}, 1, TileKind::kDiscrete)),
       121,
       121,
       {{0, 10}, {7, 10.05833333333333}, {120, 10.999999999999943}},
       {{0, 46}}},
      {"nodes summed to near zero",
       NodePositions(DeriveTileGrid({-1, 0}, 1, TileKind::kDiscrete)),
       121,
       121,
       {{120, -1.0512424264419451e-15}},
       {{120, 1.0512424264419451e-15}}},
      {"nodes of band 5",
       NodePositions(DeriveTileGrid({10, 85}, 5, TileKind::kDiscrete)),
       21,
       121,
       {},
       {}},
  };
  for (const LineCase& c : cases) {
    // A wrong count must stop the test here, because the loops below index the vectors without a
    // bounds check.
    ASSERT_EQ(c.lines.longitudes.size(), c.longitudeCount) << c.what;
    ASSERT_EQ(c.lines.latitudes.size(), c.latitudeCount) << c.what;
    for (const auto& [index, value] : c.longitudes) {
      EXPECT_EQ(c.lines.longitudes[index], value) << c.what << " longitude " << index;
    }
    for (const auto& [index, value] : c.latitudes) {
      EXPECT_EQ(c.lines.latitudes[index], value) << c.what << " latitude " << index;
    }
  }
}

}  // namespace
}  // namespace globetile
