#include "engine/shapes/shape_joiner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/shapes/band_tracer.h"
#include "engine/shapes/ring_area.h"

namespace globetile {
namespace {

constexpr int kSquare = kShapeStepsPerDegree;

// Bands of cells `width` steps wide and `height` high, from 0,0 north-west.
BandGrid LaidOut(int columns, int rows, int width, int height, std::vector<std::int32_t> bands,
                 int west = 0, int north = 0) {
  BandGrid grid{columns, rows, std::move(bands), {}, {}};
  for (int column = 0; column <= columns; ++column)
    grid.columnEdges.push_back(west + column * width);
  for (int row = 0; row <= rows; ++row) grid.rowEdges.push_back(north - row * height);
  return grid;
}

std::vector<std::int32_t> RandomBands(std::mt19937& random, int count) {
  std::uniform_int_distribution<int> band(-1, 2);  // -1: no band
  std::vector<std::int32_t> bands;
  for (int cell = 0; cell < count; ++cell) bands.push_back(band(random));
  return bands;
}

// A ring from its least point, so that rings compare whatever point they
// start at.
ShapeRing Canonical(ShapeRing ring) {
  std::rotate(ring.begin(), std::min_element(ring.begin(), ring.end()), ring.end());
  return ring;
}

// Each polygon as its band, its outer ring and its holes in order.
using PolygonSet = std::vector<std::pair<std::int32_t, std::vector<ShapeRing>>>;

std::pair<std::int32_t, std::vector<ShapeRing>> Key(std::int32_t band,
                                                    const std::vector<ShapeRing>& rings) {
  EXPECT_GT(TwiceSignedArea(rings.front()), 0) << "the outer ring comes first";
  std::vector<ShapeRing> canonical;
  for (const ShapeRing& ring : rings) canonical.push_back(Canonical(ring));
  std::sort(canonical.begin() + 1, canonical.end());
  return {band, canonical};
}

PolygonSet OneGrid(const BandGrid& grid) {
  PolygonSet polygons;
  for (const TracedPolygon& polygon : TraceBandPolygons(grid)) {
    polygons.push_back(Key(polygon.band, polygon.rings));
  }
  std::sort(polygons.begin(), polygons.end());
  return polygons;
}

// Each square traced alone, what reaches a side held and joined, as a merge
// does.
PolygonSet Joined(const std::vector<BandGrid>& squares) {
  PolygonSet polygons;
  ShapeJoiner joiner;
  for (std::size_t order = 0; order < squares.size(); ++order) {
    std::vector<ShapeObject> held;
    for (const TracedPolygon& polygon : TraceBandPolygons(squares[order])) {
      if (polygon.sides == 0) {
        polygons.push_back(Key(polygon.band, polygon.rings));
        continue;
      }
      held.push_back({polygon.rings, {static_cast<double>(polygon.band)}, {}});
    }
    joiner.Add(order, held);
  }
  joiner.Join(3, [&](const ShapeObject& polygon) {
    polygons.push_back(Key(static_cast<std::int32_t>(polygon.attributes[0]), polygon.rings));
  });
  std::sort(polygons.begin(), polygons.end());
  return polygons;
}

// The cells of square `squareColumn`, `squareRow` of a grid `columns` wide
// whose squares hold `perSide` cells a side.
std::vector<std::int32_t> Part(const std::vector<std::int32_t>& bands, int columns, int perSide,
                               int squareColumn, int squareRow) {
  std::vector<std::int32_t> part;
  for (int row = squareRow * perSide; row < (squareRow + 1) * perSide; ++row) {
    for (int column = squareColumn * perSide; column < (squareColumn + 1) * perSide; ++column) {
      part.push_back(bands[static_cast<std::size_t>(row * columns + column)]);
    }
  }
  return part;
}

// Two by two squares of random bands, given in any order: the polygons of
// the one grid, holes, corners and all.
TEST(ShapeJoiner, JoinedSquaresGiveThePolygonsOfOneGrid) {
  std::mt19937 random(26);
  constexpr int kPerSide = 6;
  constexpr int kWidth = kSquare / kPerSide;
  for (int trial = 0; trial < 200; ++trial) {
    const std::vector<std::int32_t> bands = RandomBands(random, 4 * kPerSide * kPerSide);
    const BandGrid whole = LaidOut(2 * kPerSide, 2 * kPerSide, kWidth, kWidth, bands);
    std::vector<BandGrid> squares;
    for (const int square : {3, 1, 0, 2}) {
      const int column = square % 2;
      const int row = square / 2;
      squares.push_back(LaidOut(kPerSide, kPerSide, kWidth, kWidth,
                                Part(bands, 2 * kPerSide, kPerSide, column, row), column * kSquare,
                                -row * kSquare));
    }
    ASSERT_EQ(Joined(squares), OneGrid(whole)) << "trial " << trial;
  }
}

// Where the cells change width from one square to the one south of it, as
// at 50 degrees, the polygons join along the latitude all the same: the
// one grid has cells as narrow as the narrowest, the wide ones drawn as two.
TEST(ShapeJoiner, PolygonsJoinWhereTheCellsChangeWidth) {
  std::mt19937 random(50);
  constexpr int kNarrow = 6;  // cells a side in the south square
  for (int trial = 0; trial < 200; ++trial) {
    const std::vector<std::int32_t> north = RandomBands(random, kNarrow / 2 * kNarrow);
    const std::vector<std::int32_t> south = RandomBands(random, kNarrow * kNarrow);
    std::vector<std::int32_t> whole;
    for (int row = 0; row < kNarrow; ++row) {
      for (int column = 0; column < kNarrow; ++column) {
        whole.push_back(north[static_cast<std::size_t>(row * kNarrow / 2 + column / 2)]);
      }
    }
    whole.insert(whole.end(), south.begin(), south.end());
    const int width = kSquare / kNarrow;
    const BandGrid oneGrid = LaidOut(kNarrow, 2 * kNarrow, width, width, whole);
    const std::vector<BandGrid> squares{
        LaidOut(kNarrow / 2, kNarrow, 2 * width, width, north),
        LaidOut(kNarrow, kNarrow, width, width, south, 0, -kSquare)};
    ASSERT_EQ(Joined(squares), OneGrid(oneGrid)) << "trial " << trial;
  }
}

// A band that closes round a hole only through the neighbour square: the
// hole is the joined polygon's, and pieces of other bands stay apart.
TEST(ShapeJoiner, AHoleClosedAcrossASquareEdgeIsAHole) {
  const std::vector<std::int32_t> west{1, 1, 1, 2, 1, 2, 1, 1, 1};
  const std::vector<std::int32_t> east{1, 1, 1, 2, 2, 1, 1, 1, 1};
  const int width = kSquare / 3;
  const std::vector<ShapeObject> joined = [&] {
    ShapeJoiner joiner;
    for (int square = 0; square < 2; ++square) {
      std::vector<ShapeObject> held;
      for (const TracedPolygon& polygon : TraceBandPolygons(
               LaidOut(3, 3, width, width, square == 0 ? west : east, square * kSquare))) {
        held.push_back({polygon.rings, {static_cast<double>(polygon.band)}, {}});
      }
      joiner.Add(static_cast<std::size_t>(square), held);
    }
    std::vector<ShapeObject> polygons;
    joiner.Join(1, [&](const ShapeObject& polygon) { polygons.push_back(polygon); });
    return polygons;
  }();
  ASSERT_EQ(joined.size(),
            3u);  // band 1 with its hole, band 2 at the west edge, band 2 of the hole
  EXPECT_EQ(joined[0].attributes[0], 1);
  EXPECT_EQ(joined[0].rings.size(), 2u);
  EXPECT_EQ(joined[1].rings.size(), 1u);
  EXPECT_EQ(joined[2].rings.size(), 1u);
}

}  // namespace
}  // namespace globetile
