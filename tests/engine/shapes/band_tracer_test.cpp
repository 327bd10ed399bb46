#include "engine/shapes/band_tracer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/shapes/ring_area.h"

namespace globetile {
namespace {

// A grid drawn as text, a row a line from the north: a digit is the band of
// a cell, "." a cell in none. Cells are one step wide, from 0,0 north-west.
BandGrid GridOf(const std::vector<std::string>& rows) {
  BandGrid grid;
  grid.rows = static_cast<int>(rows.size());
  grid.columns = static_cast<int>(rows.front().size());
  for (const std::string& row : rows) {
    for (const char cell : row) grid.bands.push_back(cell == '.' ? BandGrid::kNoBand : cell - '0');
  }
  for (int column = 0; column <= grid.columns; ++column) grid.columnEdges.push_back(column);
  for (int row = 0; row <= grid.rows; ++row) grid.rowEdges.push_back(-row);
  return grid;
}

// Even-odd: whether the point (x, y) lies inside the rings.
bool Inside(const std::vector<ShapeRing>& rings, double x, double y) {
  bool inside = false;
  for (const ShapeRing& ring : rings) {
    for (std::size_t index = 0; index < ring.size(); ++index) {
      const ShapePoint from = ring[index];
      const ShapePoint to = ring[(index + 1) % ring.size()];
      if ((from.y > y) != (to.y > y) &&
          x < from.x + (y - from.y) * (to.x - from.x) / static_cast<double>(to.y - from.y)) {
        inside = !inside;
      }
    }
  }
  return inside;
}

struct TraceCase {
  std::string name;
  std::vector<std::string> rows;
  std::size_t polygons;            // areas joined by their edges
  std::vector<std::size_t> rings;  // of each polygon, in order
};

class BandTracer : public testing::TestWithParam<TraceCase> {};

// Every cell with a band in exactly one polygon, of its band; the others in
// none; the outer ring anticlockwise, holes clockwise; no ring meets itself
// nor has a point on a straight run; the rings as many as the case says.
TEST_P(BandTracer, PolygonsCoverTheirAreasAndStayValid) {
  const TraceCase& test = GetParam();
  const BandGrid grid = GridOf(test.rows);
  const std::vector<TracedPolygon> polygons = TraceBandPolygons(grid);
  ASSERT_EQ(polygons.size(), test.polygons);
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      const std::int32_t band = grid.bands[static_cast<std::size_t>(row * grid.columns + column)];
      int holders = 0;
      for (const TracedPolygon& polygon : polygons) {
        if (!Inside(polygon.rings, column + 0.5, -row - 0.5)) continue;
        ++holders;
        EXPECT_EQ(polygon.band, band) << "cell " << row << "," << column;
      }
      EXPECT_EQ(holders, band == BandGrid::kNoBand ? 0 : 1) << "cell " << row << "," << column;
    }
  }
  std::vector<std::size_t> ringCounts;
  for (const TracedPolygon& polygon : polygons) {
    ringCounts.push_back(polygon.rings.size());
    for (std::size_t index = 0; index < polygon.rings.size(); ++index) {
      const ShapeRing& ring = polygon.rings[index];
      EXPECT_EQ(TwiceSignedArea(ring) > 0, index == 0);
      EXPECT_EQ(std::set<ShapePoint>(ring.begin(), ring.end()).size(), ring.size())
          << "a ring touches itself";
      for (std::size_t point = 0; point < ring.size(); ++point) {
        const ShapePoint before = ring[(point + ring.size() - 1) % ring.size()];
        const ShapePoint at = ring[point];
        const ShapePoint after = ring[(point + 1) % ring.size()];
        EXPECT_FALSE((before.x == at.x && at.x == after.x) || (before.y == at.y && at.y == after.y))
            << "a point on a straight run";
      }
    }
  }
  EXPECT_EQ(ringCounts, test.rings);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, BandTracer,
    testing::Values(
        TraceCase{"OneCell", {"1"}, 1, {1}},
        TraceCase{"BandsSideBySide", {"1122", "1122"}, 2, {1, 1}},
        TraceCase{"Hole", {"111", "1.1", "111"}, 1, {2}},
        TraceCase{"HoleOfAnotherBand", {"111", "121", "111"}, 2, {2, 1}},
        // The area closes round the hole through one corner only: the hole
        // meets the outer ring at that point.
        TraceCase{"HoleTouchingItsRingAtACorner", {"1111", "1..1", "1.1.", "111."}, 1, {2}},
        // Two holes that meet at a corner inside one area.
        TraceCase{"HolesMeetingAtACorner", {"11111", "1.111", "11.11", "11111"}, 1, {3}},
        TraceCase{"Checkerboard", {"1212", "2121", "1212"}, 12, std::vector<std::size_t>(12, 1)},
        TraceCase{"CellsMeetingAtACornerOnly", {"1.", ".1"}, 2, {1, 1}},
        TraceCase{"Spiral", {"11111", "....1", "111.1", "1...1", "11111"}, 1, {1}}),
    [](const testing::TestParamInfo<TraceCase>& param) { return param.param.name; });

// What a merge needs to know: which sides of the grid each polygon reaches.
TEST(BandTracerSides, SaysWhichSidesAPolygonReaches) {
  const std::vector<TracedPolygon> polygons = TraceBandPolygons(GridOf({"1..", ".2.", "..3"}));
  ASSERT_EQ(polygons.size(), 3u);
  EXPECT_EQ(polygons[0].sides, kWestSide | kNorthSide);
  EXPECT_EQ(polygons[1].sides, 0);
  EXPECT_EQ(polygons[2].sides, kEastSide | kSouthSide);
}

}  // namespace
}  // namespace globetile
