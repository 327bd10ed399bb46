#pragma once

#include <compare>
#include <cstdint>
#include <vector>

namespace globetile {

// A vertex of a contour line, in the grid of cell centres: `fraction` of the
// way from the centre at (column, row) to its east neighbour, or its south
// one when `southward`. Columns and rows count across the whole region
// converted, so that squares traced apart name the same point alike. A point
// on a centre itself has fraction 0 and is never southward, so that it has
// one form whichever edge led to it.
struct ContourPoint {
  std::int32_t column = 0;
  std::int32_t row = 0;
  float fraction = 0.0F;  // a millionth of a cell is finer than any map needs
  bool southward = false;

  friend bool operator==(const ContourPoint&, const ContourPoint&) = default;
  // Row by row from the north, then from the west: the first point of a ring.
  friend std::strong_ordering operator<=>(const ContourPoint& a, const ContourPoint& b) {
    if (a.row != b.row) return a.row <=> b.row;
    if (a.column != b.column) return a.column <=> b.column;
    if (a.southward != b.southward) return a.southward <=> b.southward;
    return a.fraction < b.fraction   ? std::strong_ordering::less
           : a.fraction > b.fraction ? std::strong_ordering::greater
                                     : std::strong_ordering::equal;
  }
};

// One contour line at levels[level], walked with the higher ground on its
// right. A closed line ends on its first point.
struct ContourLine {
  int level = 0;
  bool closed = false;
  std::vector<ContourPoint> points;

  friend bool operator==(const ContourLine&, const ContourLine&) = default;
};

// Lines by level, then by their points: the order lines are written in, the
// same however the region was traced.
bool LineOrder(const ContourLine& a, const ContourLine& b);

}  // namespace globetile
