/*
 * Puts lines cut at the borders of squares traced apart back together. The squares are ordered by
 * place, their fragments handed to one assembler, and the gaps between neighbours traced for the
 * segments that link them; closing the assembler comes before the sort. Fragments are moved out of
 * their squares, so those of a level can be joined only once.
 */
#include "engine/shapes/contour_joiner.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/shapes/marching_square.h"

namespace globetile {

namespace {

using SquareAt = std::map<std::pair<int, int>, TracedSquare*>;  // by first row, column

// The square that continues `square`'s grid `across` squares east and `down`
// squares south, if one was traced.
const TracedSquare* Neighbour(const SquareAt& squares, const TracedSquare& square, int across,
                              int down) {
  const GridPlace& place = square.place;
  // From a square 100 wide and 80 high at row 80, column 200, the south-east neighbour is looked
  // for at row 160, column 300.
  const auto found = squares.find(
      {place.firstRow + down * square.height, place.firstColumn + across * place.width});
  if (found == squares.end()) return nullptr;
  const TracedSquare& other = *found->second;
  // A square that starts in the right place but differs in size is no neighbour, since the edge
  // values of the two are paired by position.
  const bool sameGrid = other.place.width == place.width && other.height == square.height;
  return sameGrid ? &other : nullptr;
}

// Traces the marching squares between `square` and its neighbours east,
// south and south-east.
template <typename SegmentSink>
void TraceBetween(const LevelCrossings& levels, const SquareAt& squares, const TracedSquare& square,
                  SegmentSink& segment, LevelSpan span) {
  const int width = square.place.width;
  const int height = square.height;
  const int lastColumn = square.place.firstColumn + width - 1;
  const int lastRow = square.place.firstRow + height - 1;
  const TracedSquare* east = Neighbour(squares, square, 1, 0);
  const TracedSquare* south = Neighbour(squares, square, 0, 1);
  const TracedSquare* southEast = east && south ? Neighbour(squares, square, 1, 1) : nullptr;
  if (east) {
    // Two edges 80 cells long have 79 marching squares between them; the one past the last row
    // belongs to the corner where four squares meet.
    for (int row = 0; row + 1 < height; ++row) {
      const auto at = static_cast<std::size_t>(row);
      const SquareCorners corners{square.east[at], east->west[at], east->west[at + 1],
                                  square.east[at + 1]};
      TraceMarchingSquare(levels, corners, lastColumn, square.place.firstRow + row, segment, span);
    }
  }
  if (south) {
    for (int column = 0; column + 1 < width; ++column) {
      const auto at = static_cast<std::size_t>(column);
      const SquareCorners corners{square.south[at], square.south[at + 1], south->north[at + 1],
                                  south->north[at]};
      TraceMarchingSquare(levels, corners, square.place.firstColumn + column, lastRow, segment,
                          span);
    }
  }
  if (southEast) {
    // The corners run clockwise from the north-west, and the marching square is named by the
    // column and row of that first one.
    const SquareCorners corners{square.south.back(), east->south.front(), southEast->north.front(),
                                south->north.back()};
    TraceMarchingSquare(levels, corners, lastColumn, lastRow, segment, span);
  }
}

}  // namespace

bool LineOrder(const ContourLine& a, const ContourLine& b) {
  if (a.level != b.level) return a.level < b.level;
  return a.points < b.points;
}

std::vector<ContourLine> JoinSquares(const LevelCrossings& levels,
                                     std::vector<TracedSquare> squares) {
  return JoinSquareLevels(levels, squares, {});
}

std::vector<ContourLine> JoinSquareLevels(const LevelCrossings& levels,
                                          std::span<TracedSquare> squares, LevelSpan span) {
  std::vector<ContourLine> lines;
  LineAssembler assembler([&lines](ContourLine&& line) { lines.push_back(std::move(line)); },
                          LineAssembler::FragmentReceiver());
  SquareAt byPlace;
  for (TracedSquare& square : squares) {
    // The map's order replaces the order the squares came in; of two squares at one place only the
    // first is kept.
    byPlace.emplace(std::pair{square.place.firstRow, square.place.firstColumn}, &square);
  }
  const auto segment = [&assembler](int level, const marching::Crossing& start,
                                    const marching::Crossing& end) {
    assembler.AddSegment(level, start.key, start.point, end.key, end.point);
  };
  for (const auto& [place, square] : byPlace) {
    for (ContourFragment& fragment : square->fragments) {
      const int level = fragment.line.level;
      // The span's end is left out: from 2 to 5 it takes levels 2, 3 and 4. Fragments of other
      // levels stay untouched in their squares for another join.
      if (level >= span.first && level < span.end) assembler.AddFragment(std::move(fragment));
    }
  }
  // Each square looks only east and south, so that a gap between two squares is traced once.
  for (const auto& [place, square] : byPlace) {
    if (!square->place.nodes) TraceBetween(levels, byPlace, *square, segment, span);
  }
  assembler.CloseAll();
  std::sort(lines.begin(), lines.end(), LineOrder);
  return lines;
}

}  // namespace globetile
