// Squares traced apart and joined against their region traced as one grid:
// the same lines, point for point, whatever order the squares come in.
#include "engine/shapes/contour_joiner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/shapes/contour_tracer.h"
#include "one_grid.h"

namespace globetile {
namespace {

constexpr std::int16_t kMissing = -32767;

// Rolling terrain with a little noise, a sea of the ocean flag in one
// corner and a few missing cells, `columns` by `rows` centres.
std::vector<std::vector<std::int16_t>> Terrain(int columns, int rows) {
  std::mt19937 random(27);
  std::uniform_int_distribution<int> noise(-4, 4);
  std::vector<std::vector<std::int16_t>> grid(static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const double hills = 60.0 * std::sin(column / 3.1) * std::cos(row / 2.3) + 2.0 * column;
      auto value = static_cast<std::int16_t>(std::lround(hills) + noise(random));
      if (column + row < 3) value = -500;
      if ((column * 7 + row * 13) % 41 == 0) value = kMissing;
      grid[static_cast<std::size_t>(row)].push_back(value);
    }
  }
  return grid;
}

const std::vector<double> kLevels{-40, -20, 0, 20, 40, 60};

// The region cut into squares of `width` by `height` centres, each traced
// alone: the lines wholly inside squares, and the squares for the join.
struct Traced {
  std::vector<ContourLine> lines;
  std::vector<TracedSquare> squares;
};

// Squares of nodes share their edge lines: each begins on its neighbour's
// last column or row.
Traced TraceBySquares(const LevelCrossings& levels,
                      const std::vector<std::vector<std::int16_t>>& grid, int width, int height,
                      bool nodes = false) {
  Traced traced;
  const int shared = nodes ? 1 : 0;
  const int rows = static_cast<int>(grid.size());
  const int columns = static_cast<int>(grid.front().size());
  for (int firstRow = 0; firstRow + shared < rows; firstRow += height - shared) {
    for (int firstColumn = 0; firstColumn + shared < columns; firstColumn += width - shared) {
      ContourTracer tracer(
          levels,
          {.firstColumn = firstColumn, .firstRow = firstRow, .width = width, .nodes = nodes},
          [&traced](ContourLine&& line) { traced.lines.push_back(std::move(line)); }, true);
      for (int row = firstRow; row < firstRow + height; ++row) {
        const auto& values = grid[static_cast<std::size_t>(row)];
        tracer.AddRow(std::span(values).subspan(static_cast<std::size_t>(firstColumn),
                                                static_cast<std::size_t>(width)));
      }
      traced.squares.push_back(tracer.Finish());
    }
  }
  return traced;
}

std::vector<ContourLine> Sorted(std::vector<ContourLine> lines) {
  std::sort(lines.begin(), lines.end(), LineOrder);
  return lines;
}

// Squares of cells, and squares of nodes repeating their neighbours' edges.
struct Layout {
  const char* name;
  int columns;
  int rows;
  bool nodes;
};
constexpr Layout kLayouts[] = {{"cells", 24, 15, false}, {"nodes", 22, 13, true}};

TEST(ContourJoin, SquaresJoinedGiveTheRegionTracedAsOneGrid) {
  const LevelCrossings levels(kLevels);
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    const auto grid = Terrain(layout.columns, layout.rows);
    const std::vector<ContourLine> whole = TraceAsOneGrid(levels, grid);
    Traced traced = TraceBySquares(levels, grid, 8, 5, layout.nodes);
    ASSERT_EQ(traced.squares.size(), 9U);
    std::vector<ContourLine> joined = JoinSquares(levels, std::move(traced.squares));
    // The join has work to do: lines cross square edges and rings close
    // across them.
    ASSERT_GT(joined.size(), 10U);
    ASSERT_TRUE(std::any_of(joined.begin(), joined.end(), [](const auto& l) { return l.closed; }));
    joined.insert(joined.end(), traced.lines.begin(), traced.lines.end());
    EXPECT_EQ(Sorted(std::move(joined)), whole);
  }
}

// Levels joined apart, as the workers of a merge join them, give the lines
// of all of them joined at once, whatever order the squares come in.
TEST(ContourJoin, DoesNotDependOnTheOrderOfTheSquaresOrTheSpansOfLevels) {
  const LevelCrossings levels(kLevels);
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    const auto grid = Terrain(layout.columns, layout.rows);
    Traced inOrder = TraceBySquares(levels, grid, 8, 5, layout.nodes);
    Traced shuffled = TraceBySquares(levels, grid, 8, 5, layout.nodes);
    std::shuffle(shuffled.squares.begin(), shuffled.squares.end(), std::mt19937(4));
    std::vector<ContourLine> bySpans;
    for (const LevelSpan span : {LevelSpan{0, 2}, LevelSpan{2, 3}, LevelSpan{3, 6}}) {
      const std::vector<ContourLine> part = JoinSquareLevels(levels, shuffled.squares, span);
      ASSERT_FALSE(part.empty());
      for (const ContourLine& line : part) {
        EXPECT_TRUE(line.level >= span.first && line.level < span.end);
      }
      bySpans.insert(bySpans.end(), part.begin(), part.end());
    }
    EXPECT_EQ(bySpans, JoinSquares(levels, std::move(inOrder.squares)));
  }
}

// Where cells change width (a latitude band's edge) the centres make no one
// grid: lines end at the edge, as each square drew them.
TEST(ContourJoin, LinesEndWhereTheCellsChangeWidth) {
  const LevelCrossings levels({10});
  // A ramp rising east, the north square's cells twice as many.
  std::vector<TracedSquare> squares;
  std::vector<ContourLine> inSquares;
  for (const int width : {8, 4}) {
    const int firstRow = width == 8 ? 0 : 3;
    ContourTracer tracer(
        levels, {.firstColumn = 0, .firstRow = firstRow, .width = width},
        [&inSquares](ContourLine&& line) { inSquares.push_back(std::move(line)); }, true);
    std::vector<std::int16_t> row;
    for (int column = 0; column < width; ++column)
      row.push_back(static_cast<std::int16_t>(column * 24 / width));
    for (int count = 0; count < 3; ++count) tracer.AddRow(row);
    squares.push_back(tracer.Finish());
  }
  ASSERT_TRUE(inSquares.empty());
  const std::vector<ContourLine> joined = JoinSquares(levels, std::move(squares));
  ASSERT_EQ(joined.size(), 2U);
  for (const ContourLine& line : joined) EXPECT_EQ(line.points.size(), 3U);
}

}  // namespace
}  // namespace globetile
