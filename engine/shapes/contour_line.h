#pragma once

#include <compare>
#include <cstdint>
#include <vector>

namespace globetile {

// A vertex of a contour line, in the grid of cell centres: part of the way
// from the centre at (column, row) to its east neighbour, or its south one.
// Columns and rows count across the whole region converted, so that squares
// traced apart name the same point alike; the earth's 43,200 columns and
// 21,600 rows of 30 arc seconds fit 16 bits, so that a point takes 8 bytes:
// a merge holds many. A point on a centre itself has an offset of 0, so that
// it has one form whichever edge led to it.
struct ContourPoint {
  std::uint16_t column = 0;
  std::uint16_t row = 0;
  // East when positive, south when negative, of a millionth of a cell and
  // finer than any map needs.
  float offset = 0.0F;

  bool Southward() const { return offset < 0; }
  double Fraction() const { return Southward() ? -double{offset} : double{offset}; }

  friend bool operator==(const ContourPoint&, const ContourPoint&) = default;
  // Row by row from the north, then from the west: the first point of a ring.
  friend std::strong_ordering operator<=>(const ContourPoint& a, const ContourPoint& b) {
    if (a.row != b.row) return a.row <=> b.row;
    if (a.column != b.column) return a.column <=> b.column;
    if (a.Southward() != b.Southward()) return a.Southward() <=> b.Southward();
    return a.Fraction() < b.Fraction()   ? std::strong_ordering::less
           : a.Fraction() > b.Fraction() ? std::strong_ordering::greater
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
