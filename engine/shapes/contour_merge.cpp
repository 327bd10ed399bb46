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
bool ContourMerge::Join(TileKind kind, const std::function<void(const LineObject&)>& write) {
  std::map<std::pair<int, int>, std::vector<TracedSquare>> byGrid;
  bool longLines = false;
  {
    const std::lock_guard guard(mutex_);
    for (auto held = squares_.begin(); held != squares_.end();) {
      if (held->first.first != kind) {
        ++held;
        continue;
      }
      longLines = longLines || held->second.longLines;
      TracedSquare& square = held->second.traced;
      byGrid[{square.place.width, square.height}].push_back(std::move(square));
      held = squares_.erase(held);
    }
  }
  for (auto& [grid, squares] : byGrid) {
    const ContourRegion region{.westLongitude = -180,
                               .northLatitude = 90,
                               .columnsPerSquare = grid.first,
                               .rowsPerSquare = grid.second};
    for (const ContourLine& line : JoinSquares(layer_.levels, std::move(squares))) {
      longLines = longLines || line.points.size() > kMostPointsBefore450;
      write(ContourObject(line, layer_, region));
    }
  }
  return longLines;
}

}  // namespace globetile
