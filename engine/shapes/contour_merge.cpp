#include "engine/shapes/contour_merge.h"

#include "engine/shapes/contour_joiner.h"

namespace globetile {

void ContourMerge::Add(TileKind kind, std::size_t job, HeldContours&& held) {
  const std::lock_guard guard(mutex_);
  held.alsoTo = nullptr;
  squares_[{kind, job}] = std::move(held);
}

// Squares of one width and height join among themselves alone, so that
// each group's lines are placed by its own grid.
ContourMerge::Joined ContourMerge::Join(TileKind kind) {
  const std::lock_guard guard(mutex_);
  std::map<std::pair<int, int>, std::vector<TracedSquare>> byGrid;
  Joined joined;
  for (auto& [key, held] : squares_) {
    if (key.first != kind) continue;
    joined.longLines = joined.longLines || held.longLines;
    TracedSquare& square = held.traced;
    byGrid[{square.place.width, square.height}].push_back(std::move(square));
  }
  for (auto& [grid, squares] : byGrid) {
    const ContourRegion region{.westLongitude = -180,
                               .northLatitude = 90,
                               .columnsPerSquare = grid.first,
                               .rowsPerSquare = grid.second};
    for (const ContourLine& line : JoinSquares(layer_.levels, std::move(squares))) {
      joined.longLines = joined.longLines || line.points.size() > kMostPointsBefore450;
      joined.lines.push_back(ContourObject(line, layer_, region));
    }
  }
  return joined;
}

}  // namespace globetile
