#include "engine/shapes/contour_merge.h"

#include <algorithm>
#include <tuple>

#include "engine/shapes/contour_joiner.h"
#include "engine/shapes/on_threads.h"

namespace globetile {

void ContourMerge::Add(TileKind kind, std::size_t job, HeldContours&& held) {
  const std::lock_guard guard(mutex_);
  held.alsoTo = nullptr;
  squares_[{kind, job}] = std::move(held);
}

namespace {

// The joined lines of a span of levels, as objects.
struct JoinedLevels {
  std::vector<LineObject> objects;
  bool longLines = false;
};

// The levels cut into spans of about as many points held at their edges,
// a few for each worker, so that a level of many lines does not keep the
// others waiting long; every level lies in one.
std::vector<LevelSpan> SpansOf(const std::vector<TracedSquare>& squares, std::size_t levelCount,
                               unsigned workers) {
  std::vector<std::size_t> points(levelCount, 0);
  std::size_t total = 0;
  for (const TracedSquare& square : squares) {
    for (const ContourFragment& fragment : square.fragments) {
      points[static_cast<std::size_t>(fragment.line.level)] += fragment.line.points.size();
      total += fragment.line.points.size();
    }
  }
  const std::size_t perSpan = total / (std::size_t{8} * workers) + 1;
  std::vector<LevelSpan> spans;
  std::size_t gathered = 0;
  int first = 0;
  for (std::size_t level = 0; level < levelCount; ++level) {
    gathered += points[level];
    if (gathered < perSpan && level + 1 < levelCount) continue;
    spans.push_back({first, static_cast<int>(level) + 1});
    first = static_cast<int>(level) + 1;
    gathered = 0;
  }
  return spans;
}

}  // namespace

// Squares of one grid join among themselves alone, so that each group's
// lines are placed by its own grid.
bool ContourMerge::Join(TileKind kind, unsigned workers,
                        const std::function<void(const LineObject&)>& write) {
  std::map<std::tuple<int, int, bool>, std::vector<TracedSquare>> byGrid;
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
      byGrid[{square.place.width, square.height, square.place.nodes}].push_back(std::move(square));
      held = squares_.erase(held);
    }
  }
  workers = std::max(workers, 1U);
  for (auto& group : byGrid) {
    const auto& [columns, rows, nodes] = group.first;
    // Named apart: the lambdas below cannot take a structured binding.
    std::vector<TracedSquare>& squares = group.second;
    const ContourRegion region{.westLongitude = -180,
                               .northLatitude = 90,
                               .columnsPerSquare = columns,
                               .rowsPerSquare = rows,
                               .nodes = nodes};
    const std::vector<LevelSpan> spans = SpansOf(squares, layer_.levels.Levels().size(), workers);
    MakeInOrder<JoinedLevels>(
        workers, spans.size(), std::size_t{2} * workers,
        [&](std::size_t span) {
          JoinedLevels joined;
          for (const ContourLine& line : JoinSquareLevels(layer_.levels, squares, spans[span])) {
            joined.longLines = joined.longLines || line.points.size() > kMostPointsBefore450;
            joined.objects.push_back(ContourObject(line, layer_, region));
          }
          return joined;
        },
        [&](std::size_t /*span*/, const JoinedLevels& joined) {
          longLines = longLines || joined.longLines;
          for (const LineObject& object : joined.objects) write(object);
        });
  }
  return longLines;
}

}  // namespace globetile
