#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/shapes/level_crossings.h"
#include "engine/shapes/line_assembler.h"

namespace globetile {

// The four cell centres of one marching square, clockwise from the north-west.
struct SquareCorners {
  std::int16_t northWest = 0;
  std::int16_t northEast = 0;
  std::int16_t southEast = 0;
  std::int16_t southWest = 0;
};

namespace marching {

// The square's edges clockwise from the north, and its corners clockwise
// from the north-west: corner k lies between edges k - 1 and k.
enum Edge { kNorth, kEast, kSouth, kWest };

struct Crossing {
  CrossingKey key;
  ContourPoint point;
};

// Where `level` crosses the edge from the centre at (column, row) to the
// next one east or south, holding `from` and `to`.
inline Crossing CrossingOnEdge(int levelIndex, double level, int column, int row, bool southward,
                               std::int16_t from, std::int16_t to) {
  const double fraction = (level - from) / (static_cast<double>(to) - from);
  const auto at = [](int index) { return static_cast<std::uint16_t>(index); };
  ContourPoint point{.column = at(column), .row = at(row)};
  if (fraction >= 1.0) {
    point.column = at(southward ? column : column + 1);
    point.row = at(southward ? row + 1 : row);
  } else if (fraction > 0.0) {
    point.offset = static_cast<float>(southward ? -fraction : fraction);
  }
  return {CrossingOf(levelIndex, column, row, southward), point};
}

}  // namespace marching

// Hands `segment(level, start, end)` every segment of the marching square
// whose north-west centre is at (column, row), walked with the higher ground
// on its right. A saddle is resolved one fixed way, as gdal_contour resolves
// it: the north-east and south-west corners are cut off, whichever of them
// is high. In one square every saddle level has the same two corners high,
// so lines of different levels never cross. A square with a missing corner
// draws nothing.
// With `span`, the levels in it alone.
template <typename SegmentSink>
void TraceMarchingSquare(const LevelCrossings& levels, SquareCorners corners, int column, int row,
                         SegmentSink& segment, LevelSpan span = {}) {
  using namespace marching;
  const std::array<std::int16_t, 4> values{corners.northWest, corners.northEast, corners.southEast,
                                           corners.southWest};
  std::int16_t low = values[0];
  std::int16_t high = values[0];
  for (const std::int16_t value : values) {
    if (IsWithoutContour(value)) return;
    low = value < low ? value : low;
    high = value > high ? value : high;
  }
  const int first = std::max(levels.FirstAbove(low), span.first);
  const int end = std::min(levels.FirstAbove(high), span.end);
  for (int index = first; index < end; ++index) {
    const double level = levels.Levels()[static_cast<std::size_t>(index)];
    const auto crossing = [&](Edge edge) {
      switch (edge) {
        case kNorth:
          return CrossingOnEdge(index, level, column, row, false, values[0], values[1]);
        case kEast:
          return CrossingOnEdge(index, level, column + 1, row, true, values[1], values[2]);
        case kSouth:
          return CrossingOnEdge(index, level, column, row + 1, false, values[3], values[2]);
        case kWest:
          break;
      }
      return CrossingOnEdge(index, level, column, row, true, values[0], values[3]);
    };
    std::array<bool, 4> above{};
    for (std::size_t corner = 0; corner < 4; ++corner) above[corner] = values[corner] >= level;
    // Walking the square's edges clockwise, a line starts where the walk
    // leaves the high ground and ends where it enters it.
    std::array<int, 2> starts{};
    std::array<int, 2> ends{};
    std::size_t startCount = 0;
    std::size_t endCount = 0;
    for (std::size_t edge = 0; edge < 4; ++edge) {
      const bool from = above[edge];
      const bool to = above[(edge + 1) % 4];
      if (from && !to) starts[startCount++] = static_cast<int>(edge);
      if (!from && to) ends[endCount++] = static_cast<int>(edge);
    }
    if (startCount == 1) {
      segment(index, crossing(static_cast<Edge>(starts[0])), crossing(static_cast<Edge>(ends[0])));
      continue;
    }
    // A saddle: the north-east and south-west corners each get a segment
    // between their two edges.
    for (const std::size_t corner : {std::size_t{1}, std::size_t{3}}) {
      const auto before = static_cast<Edge>((corner + 3) % 4);
      const auto after = static_cast<Edge>(corner);
      const bool startsBefore = before == starts[0] || before == starts[1];
      segment(index, crossing(startsBefore ? before : after),
              crossing(startsBefore ? after : before));
    }
  }
}

}  // namespace globetile
