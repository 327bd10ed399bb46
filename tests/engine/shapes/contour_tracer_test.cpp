// Contour lines through cell centres against vertices interpolated by hand:
// each point names the edge between two centres it lies on and how far
// along it, each line is walked with the higher ground on its right.
#include "engine/shapes/contour_tracer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/shapes/contour_joiner.h"
#include "engine/shapes/contour_position.h"
#include "one_grid.h"

namespace globetile {

void PrintTo(const ContourPoint& point, std::ostream* out) {
  *out << "(" << point.column << "," << point.row << (point.Southward() ? " S " : " E ")
       << point.Fraction() << ")";
}

void PrintTo(const ContourLine& line, std::ostream* out) {
  *out << "level " << line.level << (line.closed ? " ring" : " line");
  for (const ContourPoint& point : line.points) PrintTo(point, out);
}

namespace {

using Grid = std::vector<std::vector<std::int16_t>>;

// Part of the way east or south from the centre at (column, row), or the
// centre itself.
ContourPoint East(int column, int row, double fraction) {
  return {.column = static_cast<std::uint16_t>(column),
          .row = static_cast<std::uint16_t>(row),
          .offset = static_cast<float>(fraction)};
}
ContourPoint South(int column, int row, double fraction) {
  return {.column = static_cast<std::uint16_t>(column),
          .row = static_cast<std::uint16_t>(row),
          .offset = static_cast<float>(-fraction)};
}
ContourPoint Centre(int column, int row) { return East(column, row, 0.0); }

ContourLine Line(int level, std::vector<ContourPoint> points) {
  return {.level = level, .closed = points.front() == points.back(), .points = std::move(points)};
}

std::vector<ContourLine> Trace(const std::vector<double>& levels, const Grid& grid) {
  return TraceAsOneGrid(LevelCrossings(levels), grid);
}

constexpr std::int16_t kMissing = -32767;

struct TraceCase {
  const char* name;
  std::vector<double> levels;
  Grid grid;
  std::vector<ContourLine> lines;  // in LineOrder
};

std::ostream& operator<<(std::ostream& out, const TraceCase& c) { return out << c.name; }

class HandTraced : public ::testing::TestWithParam<TraceCase> {};

TEST_P(HandTraced, GivesTheLinesWorkedOutByHand) {
  EXPECT_EQ(Trace(GetParam().levels, GetParam().grid), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Contours, HandTraced,
    ::testing::Values(
        // Clockwise around a peak, from its northmost point.
        TraceCase{"ClosedRingAroundAPeak",
                  {5},
                  {{0, 0, 0}, {0, 10, 0}, {0, 0, 0}},
                  {Line(0, {South(1, 0, 0.5), East(1, 1, 0.5), South(1, 1, 0.5), East(0, 1, 0.5),
                            South(1, 0, 0.5)})}},
        // A ramp rising east: with the heights on their right, lines run north.
        TraceCase{"LinesLeavingThroughNorthAndSouth",
                  {10, 25},
                  {{0, 20, 40}, {0, 20, 40}},
                  {Line(0, {East(0, 1, 0.5), East(0, 0, 0.5)}),
                   Line(1, {East(1, 1, 0.25), East(1, 0, 0.25)})}},
        TraceCase{"LinesLeavingThroughWestAndEast",
                  {15},
                  {{0, 0}, {10, 10}, {20, 20}},
                  {Line(0, {South(0, 1, 0.5), South(1, 1, 0.5)})}},
        // Saddles always lose their north-east and south-west corners, high
        // or low, at every level.
        TraceCase{"SaddleWithTheNorthWestHigh",
                  {5, 6},
                  {{10, 0}, {0, 10}},
                  {Line(0, {East(0, 0, 0.5), South(1, 0, 0.5)}),
                   Line(0, {East(0, 1, 0.5), South(0, 0, 0.5)}),
                   Line(1, {East(0, 0, 0.4), South(1, 0, 0.6)}),
                   Line(1, {East(0, 1, 0.6), South(0, 0, 0.4)})}},
        TraceCase{"SaddleWithTheNorthEastHigh",
                  {5},
                  {{0, 10}, {10, 0}},
                  {Line(0, {South(0, 0, 0.5), East(0, 1, 0.5)}),
                   Line(0, {South(1, 0, 0.5), East(0, 0, 0.5)})}},
        // Values on the level count as above it: the line runs through the
        // plateau's centres; a plateau one centre wide encloses nothing.
        TraceCase{
            "PlateauExactlyOnALevel",
            {5},
            {{0, 0, 0, 0}, {0, 5, 5, 0}, {0, 5, 5, 0}, {0, 0, 0, 0}},
            {Line(0, {Centre(1, 1), Centre(2, 1), Centre(2, 2), Centre(1, 2), Centre(1, 1)})}},
        TraceCase{"PlateauOneCentreWide", {5}, {{0, 0, 0, 0}, {0, 5, 5, 0}, {0, 0, 0, 0}}, {}},
        // Nothing lies below the lowest value, so nothing is drawn at it.
        TraceCase{"LevelAtTheMinimum", {3}, {{3, 4}, {5, 9}}, {}},
        // The squares with the missing centre draw nothing: the ring around the
        // peak is cut open where they are, its ends where it meets them.
        TraceCase{
            "MissingCellsEndTheLine",
            {5},
            {{0, 0, kMissing}, {0, 10, 0}, {0, 0, 0}},
            {Line(0, {East(1, 1, 0.5), South(1, 1, 0.5), East(0, 1, 0.5), South(1, 0, 0.5)})}},
        TraceCase{"OceanFlagDrawsNothing", {5}, {{-500, 10}, {10, 10}}, {}}),
    [](const ::testing::TestParamInfo<TraceCase>& param) { return std::string(param.param.name); });

// Where two segments cross at a point inside both.
bool Cross(const std::array<double, 4>& a, const std::array<double, 4>& b) {
  const auto side = [](double x0, double y0, double x1, double y1, double x, double y) {
    const double cross = (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
    return cross > 1e-12 ? 1 : cross < -1e-12 ? -1 : 0;
  };
  return side(a[0], a[1], a[2], a[3], b[0], b[1]) * side(a[0], a[1], a[2], a[3], b[2], b[3]) < 0 &&
         side(b[0], b[1], b[2], b[3], a[0], a[1]) * side(b[0], b[1], b[2], b[3], a[2], a[3]) < 0;
}

// Lines of different levels through saddles never cross: on a grid of
// saddles of both diagonals and squares of one high corner among them,
// every segment of each level is checked against every segment of the
// others.
TEST(Contours, LevelsNeverCrossInSaddles) {
  const Grid grid{{10, 0, 10, 1}, {0, 12, 0, 10}, {9, 0, 10, 3}, {0, 10, 2, 10}};
  const std::vector<ContourLine> lines = Trace({1.5, 3, 4.5, 5, 5.5, 6, 7.5}, grid);
  std::vector<std::pair<int, std::array<double, 4>>> segments;
  for (const ContourLine& line : lines) {
    for (std::size_t at = 1; at < line.points.size(); ++at) {
      const ContourPoint& from = line.points[at - 1];
      const ContourPoint& to = line.points[at];
      const auto x = [](const ContourPoint& p) {
        return p.column + (p.Southward() ? 0.0 : p.Fraction());
      };
      const auto y = [](const ContourPoint& p) {
        return p.row + (p.Southward() ? p.Fraction() : 0.0);
      };
      segments.push_back({line.level, {x(from), y(from), x(to), y(to)}});
    }
  }
  ASSERT_GT(segments.size(), 20U);
  for (const auto& [level, a] : segments) {
    for (const auto& [otherLevel, b] : segments) {
      if (level == otherLevel) continue;
      EXPECT_FALSE(Cross(a, b)) << "levels " << level << " and " << otherLevel;
    }
  }
}

TEST(ContourPosition, PlacesAPointInItsOwnSquare) {
  const ContourRegion region{
      .westLongitude = 6, .northLatitude = 46, .columnsPerSquare = 4, .rowsPerSquare = 2};
  // Half-way from the last centre of the first square to the first of the
  // second, east; a quarter of the way south from the second square's row.
  const Position east = PositionOf(East(3, 0, 0.5), region);
  EXPECT_DOUBLE_EQ(east.longitude, 7.0);
  EXPECT_DOUBLE_EQ(east.latitude, 45.75);
  const Position south = PositionOf(South(5, 2, 0.25), region);
  EXPECT_DOUBLE_EQ(south.longitude, 7.375);
  EXPECT_DOUBLE_EQ(south.latitude, 44.625);
}

}  // namespace
}  // namespace globetile
