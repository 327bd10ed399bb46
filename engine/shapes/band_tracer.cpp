#include "engine/shapes/band_tracer.h"

namespace globetile {

namespace {

// Directions on the grid of cell corners, rows counted southwards, in the
// order of a turn to the right.
enum Direction { kEast, kSouth, kWest, kNorth };

constexpr int kColumnStep[] = {1, 0, -1, 0};
constexpr int kRowStep[] = {0, 1, 0, -1};

Direction RightOf(Direction direction) { return static_cast<Direction>((direction + 1) % 4); }
Direction LeftOf(Direction direction) { return static_cast<Direction>((direction + 3) % 4); }

// Labels each area of cells of one band joined by their edges, numbered in
// the order of their first cells; kNoBand where a cell lies in no band.
class AreaLabels {
 public:
  explicit AreaLabels(const BandGrid& grid)
      : grid_(grid), labels_(grid.bands.size(), BandGrid::kNoBand) {
    std::vector<int> pending;
    for (int cell = 0; cell < static_cast<int>(labels_.size()); ++cell) {
      if (labels_[Index(cell)] != BandGrid::kNoBand || BandOf(cell) == BandGrid::kNoBand) continue;
      Fill(cell, count_++, pending);
    }
  }

  int Count() const { return count_; }
  // The label of the cell at `row`, `column`; kNoBand outside the grid.
  std::int32_t At(int row, int column) const {
    if (row < 0 || column < 0 || row >= grid_.rows || column >= grid_.columns) {
      return BandGrid::kNoBand;
    }
    return labels_[Index(row * grid_.columns + column)];
  }

 private:
  static std::size_t Index(int cell) { return static_cast<std::size_t>(cell); }
  std::int32_t BandOf(int cell) const { return grid_.bands[Index(cell)]; }

  void Fill(int first, std::int32_t label, std::vector<int>& pending) {
    const std::int32_t band = BandOf(first);
    labels_[Index(first)] = label;
    pending.push_back(first);
    while (!pending.empty()) {
      const int cell = pending.back();
      pending.pop_back();
      const int row = cell / grid_.columns;
      const int column = cell % grid_.columns;
      const auto visit = [&](bool inside, int neighbour) {
        if (!inside || labels_[Index(neighbour)] != BandGrid::kNoBand) return;
        if (BandOf(neighbour) != band) return;
        labels_[Index(neighbour)] = label;
        pending.push_back(neighbour);
      };
      visit(column > 0, cell - 1);
      visit(column + 1 < grid_.columns, cell + 1);
      visit(row > 0, cell - grid_.columns);
      visit(row + 1 < grid_.rows, cell + grid_.columns);
    }
  }

  const BandGrid& grid_;
  std::vector<std::int32_t> labels_;
  std::int32_t count_ = 0;
};

// Follows the rings of every area, each edge between an area's cell and
// another once, the area on its left.
class RingTracer {
 public:
  RingTracer(const BandGrid& grid, const AreaLabels& labels)
      : grid_(grid),
        labels_(labels),
        visited_(static_cast<std::size_t>((grid.rows + 1) * (grid.columns + 1) * 4), false) {}

  // Every ring has an edge along a row's edge: those are searched from the
  // north, so an area's first ring found is its outer one, above its first
  // cell.
  std::vector<TracedPolygon> Trace() {
    std::vector<TracedPolygon> polygons(static_cast<std::size_t>(labels_.Count()));
    for (int row = 0; row <= grid_.rows; ++row) {
      for (int column = 0; column < grid_.columns; ++column) {
        const std::int32_t north = labels_.At(row - 1, column);
        const std::int32_t south = labels_.At(row, column);
        if (north == south) continue;
        if (south != BandGrid::kNoBand && !Visited(column + 1, row, kWest)) {
          polygons[Index(south)].rings.push_back(Follow(column + 1, row, kWest, south));
        }
        if (north != BandGrid::kNoBand && !Visited(column, row, kEast)) {
          polygons[Index(north)].rings.push_back(Follow(column, row, kEast, north));
        }
      }
    }
    SetBandsAndSides(polygons);
    return polygons;
  }

 private:
  static std::size_t Index(int index) { return static_cast<std::size_t>(index); }

  // The edge that leaves corner `column`, `row` in `direction`.
  std::size_t EdgeIndex(int column, int row, Direction direction) const {
    return Index(((row * (grid_.columns + 1)) + column) * 4 + direction);
  }
  bool Visited(int column, int row, Direction direction) const {
    return visited_[EdgeIndex(column, row, direction)];
  }

  // The cell ahead of corner `column`, `row` on the left (or right) of
  // `direction`.
  std::int32_t AheadLeft(int column, int row, Direction direction) const {
    switch (direction) {
      case kEast:
        return labels_.At(row - 1, column);
      case kSouth:
        return labels_.At(row, column);
      case kWest:
        return labels_.At(row, column - 1);
      default:
        return labels_.At(row - 1, column - 1);
    }
  }
  std::int32_t AheadRight(int column, int row, Direction direction) const {
    return AheadLeft(column, row, RightOf(direction));
  }

  // The way on from a corner reached in `direction` with `area` on the
  // left: to the right where the area lies ahead on the right (around the
  // cells outside it, at a corner where it meets itself), straight on
  // where it lies ahead on the left only, else to the left.
  Direction Next(int column, int row, Direction direction, std::int32_t area) const {
    if (AheadRight(column, row, direction) == area) return RightOf(direction);
    if (AheadLeft(column, row, direction) == area) return direction;
    return LeftOf(direction);
  }

  ShapePoint PointAt(int column, int row) const {
    return {grid_.columnEdges[Index(column)], grid_.rowEdges[Index(row)]};
  }

  ShapeRing Follow(int startColumn, int startRow, Direction startDirection, std::int32_t area) {
    ShapeRing ring;
    int column = startColumn;
    int row = startRow;
    Direction direction = startDirection;
    while (true) {
      visited_[EdgeIndex(column, row, direction)] = true;
      column += kColumnStep[direction];
      row += kRowStep[direction];
      const Direction next = Next(column, row, direction, area);
      if (next != direction) ring.push_back(PointAt(column, row));
      if (column == startColumn && row == startRow && next == startDirection) return ring;
      direction = next;
    }
  }

  void SetBandsAndSides(std::vector<TracedPolygon>& polygons) const {
    for (int row = 0; row < grid_.rows; ++row) {
      for (int column = 0; column < grid_.columns; ++column) {
        const std::int32_t label = labels_.At(row, column);
        if (label == BandGrid::kNoBand) continue;
        TracedPolygon& polygon = polygons[Index(label)];
        polygon.band = grid_.bands[Index(row * grid_.columns + column)];
        if (column == 0) polygon.sides |= kWestSide;
        if (column + 1 == grid_.columns) polygon.sides |= kEastSide;
        if (row == 0) polygon.sides |= kNorthSide;
        if (row + 1 == grid_.rows) polygon.sides |= kSouthSide;
      }
    }
  }

  const BandGrid& grid_;
  const AreaLabels& labels_;
  std::vector<bool> visited_;
};

}  // namespace

std::vector<TracedPolygon> TraceBandPolygons(const BandGrid& grid) {
  if (grid.columns <= 0 || grid.rows <= 0) return {};
  const AreaLabels labels(grid);
  return RingTracer(grid, labels).Trace();
}

}  // namespace globetile
