#include "engine/shapes/shape_joiner.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <unordered_map>

namespace globetile {

namespace {

// Pieces of neighbouring squares meet only along the squares' edges, the
// lattice lines at every whole degree.
bool OnSquareEdge(std::int32_t coordinate) { return coordinate % kShapeStepsPerDegree == 0; }

std::uint64_t KeyOf(ShapePoint point) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(point.x)) << 32 |
         static_cast<std::uint32_t>(point.y);
}

// An edge of a piece's ring, the inside on its left.
struct Edge {
  ShapePoint from;
  ShapePoint to;
  std::size_t piece;
};

// Directions as a turn to the right counts them, north up.
int DirectionOf(const Edge& edge) {
  if (edge.to.x > edge.from.x) return 0;  // east
  if (edge.to.y < edge.from.y) return 1;  // south
  if (edge.to.x < edge.from.x) return 2;  // west
  return 3;                               // north
}

class PieceSets {
 public:
  explicit PieceSets(std::size_t count) : parent_(count) {
    std::iota(parent_.begin(), parent_.end(), std::size_t{0});
  }
  std::size_t Find(std::size_t piece) {
    while (parent_[piece] != piece) piece = parent_[piece] = parent_[parent_[piece]];
    return piece;
  }
  // The set keeps its earliest piece as its name.
  void Unite(std::size_t first, std::size_t second) {
    const std::size_t a = Find(first);
    const std::size_t b = Find(second);
    if (a != b) parent_[std::max(a, b)] = std::min(a, b);
  }

 private:
  std::vector<std::size_t> parent_;
};

// The edges of every piece; those along a square's edge cut into single
// steps, so that the steps two pieces share cancel, whatever the width of
// their cells.
std::vector<Edge> EdgesOf(const std::vector<ShapeObject>& pieces) {
  std::vector<Edge> edges;
  for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
    for (const ShapeRing& ring : pieces[piece].rings) {
      for (std::size_t index = 0; index < ring.size(); ++index) {
        const ShapePoint from = ring[index];
        const ShapePoint to = ring[(index + 1) % ring.size()];
        const bool alongEdge = from.x == to.x ? OnSquareEdge(from.x) : OnSquareEdge(from.y);
        if (!alongEdge) {
          edges.push_back({from, to, piece});
          continue;
        }
        const ShapePoint step{(to.x > from.x) - (to.x < from.x), (to.y > from.y) - (to.y < from.y)};
        for (ShapePoint at = from; at != to; at = {at.x + step.x, at.y + step.y}) {
          edges.push_back({at, {at.x + step.x, at.y + step.y}, piece});
        }
      }
    }
  }
  return edges;
}

// The pieces of one band on either side of a shared step are one polygon;
// the step itself lies inside it and goes.
std::vector<bool> CancelSharedSteps(const std::vector<Edge>& edges,
                                    const std::vector<ShapeObject>& pieces, PieceSets& sets) {
  std::vector<bool> cancelled(edges.size(), false);
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> stepsFrom;
  for (std::size_t index = 0; index < edges.size(); ++index) {
    const Edge& edge = edges[index];
    if (std::abs(edge.to.x - edge.from.x) + std::abs(edge.to.y - edge.from.y) != 1) continue;
    if (!OnSquareEdge(edge.from.x == edge.to.x ? edge.from.x : edge.from.y)) continue;
    std::vector<std::size_t>& reverse = stepsFrom[KeyOf(edge.to)];
    const auto match = std::find_if(reverse.begin(), reverse.end(), [&](std::size_t other) {
      return edges[other].to == edge.from &&
             pieces[edges[other].piece].attributes == pieces[edge.piece].attributes;
    });
    if (match != reverse.end()) {
      cancelled[index] = cancelled[*match] = true;
      sets.Unite(edge.piece, edges[*match].piece);
      reverse.erase(match);
      continue;
    }
    stepsFrom[KeyOf(edge.from)].push_back(index);
  }
  return cancelled;
}

// Follows the rings of one joined polygon, made of `edges`: at a corner
// where it meets itself it turns right, around the cells outside it, as the
// tracing of one square does, so that no ring touches itself; points on
// straight runs go.
std::vector<ShapeRing> RingsOf(const std::vector<Edge>& edges) {
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> leaving;
  for (std::size_t index = 0; index < edges.size(); ++index) {
    leaving[KeyOf(edges[index].from)].push_back(index);
  }
  std::vector<bool> used(edges.size(), false);
  std::vector<ShapeRing> rings;
  for (std::size_t start = 0; start < edges.size(); ++start) {
    if (used[start]) continue;
    ShapeRing ring;
    std::size_t current = start;
    while (true) {
      used[current] = true;
      const int direction = DirectionOf(edges[current]);
      std::size_t next = start;
      int bestRank = 3;
      for (const std::size_t candidate : leaving[KeyOf(edges[current].to)]) {
        // Turns: 1 right, 0 straight on, 3 left.
        const int turn = (DirectionOf(edges[candidate]) - direction + 4) % 4;
        const int rank = turn == 1 ? 0 : turn == 0 ? 1 : 2;
        if (rank < bestRank) {
          bestRank = rank;
          next = candidate;
        }
      }
      if (DirectionOf(edges[next]) != direction) ring.push_back(edges[current].to);
      if (next == start) break;
      current = next;
    }
    rings.push_back(std::move(ring));
  }
  return rings;
}

long long TwiceArea(const ShapeRing& ring) {
  long long sum = 0;
  for (std::size_t index = 0; index < ring.size(); ++index) {
    const ShapePoint from = ring[index];
    const ShapePoint to = ring[(index + 1) % ring.size()];
    sum += static_cast<long long>(from.x) * to.y - static_cast<long long>(to.x) * from.y;
  }
  return sum;
}

// The outer ring, the one that turns anticlockwise, first.
void PutOuterRingFirst(std::vector<ShapeRing>& rings) {
  const auto outer = std::find_if(rings.begin(), rings.end(),
                                  [](const ShapeRing& ring) { return TwiceArea(ring) > 0; });
  if (outer != rings.end()) std::rotate(rings.begin(), outer, outer + 1);
}

}  // namespace

void ShapeJoiner::Add(std::size_t order, std::vector<ShapeObject> pieces) {
  const std::lock_guard guard(mutex_);
  std::vector<ShapeObject>& held = piecesOfSquare_[order];
  for (ShapeObject& piece : pieces) held.push_back(std::move(piece));
}

std::vector<ShapeObject> ShapeJoiner::Join() {
  std::vector<ShapeObject> pieces;
  {
    const std::lock_guard guard(mutex_);
    for (auto& [order, held] : piecesOfSquare_) {
      for (ShapeObject& piece : held) pieces.push_back(std::move(piece));
    }
    piecesOfSquare_.clear();
  }
  const std::vector<Edge> edges = EdgesOf(pieces);
  PieceSets sets(pieces.size());
  const std::vector<bool> cancelled = CancelSharedSteps(edges, pieces, sets);
  std::vector<std::vector<Edge>> edgesOfSet(pieces.size());
  for (std::size_t index = 0; index < edges.size(); ++index) {
    if (!cancelled[index]) edgesOfSet[sets.Find(edges[index].piece)].push_back(edges[index]);
  }
  std::vector<ShapeObject> joined;
  for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
    if (sets.Find(piece) != piece) continue;
    ShapeObject& polygon = joined.emplace_back();
    polygon.rings = RingsOf(edgesOfSet[piece]);
    edgesOfSet[piece] = {};
    PutOuterRingFirst(polygon.rings);
    polygon.attributes = std::move(pieces[piece].attributes);
    polygon.fill = pieces[piece].fill;
  }
  return joined;
}

}  // namespace globetile
