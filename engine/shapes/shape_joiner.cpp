#include "engine/shapes/shape_joiner.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <span>

#include "engine/shapes/on_threads.h"
#include "engine/shapes/ring_area.h"

namespace globetile {

namespace {

// Pieces of neighbouring squares meet only along the squares' edges, the
// lattice lines at every whole degree.
bool OnSquareEdge(int coordinate) { return coordinate % kShapeStepsPerDegree == 0; }

std::uint64_t KeyOf(int x, int y) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32 |
         static_cast<std::uint32_t>(y);
}

// An edge of a piece's ring, the inside on its left, packed; `owner` is the
// piece, then the joined polygon, it belongs to.
struct Edge {
  std::int16_t fromX;
  std::int16_t fromY;
  std::int16_t toX;
  std::int16_t toY;
  std::uint32_t owner;

  std::uint64_t FromKey() const { return KeyOf(fromX, fromY); }
  std::uint64_t ToKey() const { return KeyOf(toX, toY); }
  int Length() const { return std::abs(toX - fromX) + std::abs(toY - fromY); }
  bool AlongSquareEdge() const { return fromX == toX ? OnSquareEdge(fromX) : OnSquareEdge(fromY); }
};

// Directions as a turn to the right counts them, north up.
int DirectionOf(const Edge& edge) {
  if (edge.toX > edge.fromX) return 0;  // east
  if (edge.toY < edge.fromY) return 1;  // south
  if (edge.toX < edge.fromX) return 2;  // west
  return 3;                             // north
}

class PieceSets {
 public:
  explicit PieceSets(std::size_t count) : parent_(count) {
    std::iota(parent_.begin(), parent_.end(), std::uint32_t{0});
  }
  std::uint32_t Find(std::uint32_t piece) {
    while (parent_[piece] != piece) piece = parent_[piece] = parent_[parent_[piece]];
    return piece;
  }
  // The set keeps its earliest piece as its name.
  void Unite(std::uint32_t first, std::uint32_t second) {
    const std::uint32_t a = Find(first);
    const std::uint32_t b = Find(second);
    if (a != b) parent_[std::max(a, b)] = std::min(a, b);
  }

 private:
  std::vector<std::uint32_t> parent_;
};

// Calls `edge` with each edge of the rings of `square`'s pieces, numbered
// from `firstPiece` on; those along a square's edge cut into single steps,
// so that the steps two pieces share cancel, whatever the width of their
// cells.
template <typename Take>
void ForEachEdge(const ShapeJoiner::Square& square, std::uint32_t firstPiece, const Take& edge) {
  for (std::size_t piece = 0; piece < square.pieces.size(); ++piece) {
    const ShapeJoiner::Piece& packed = square.pieces[piece];
    const auto owner = static_cast<std::uint32_t>(firstPiece + piece);
    for (std::uint32_t ring = packed.firstRing; ring < packed.firstRing + packed.ringCount;
         ++ring) {
      const std::uint32_t begin = ring == 0 ? 0 : square.ringEnds[ring - 1];
      const std::uint32_t end = square.ringEnds[ring];
      for (std::uint32_t index = begin; index < end; ++index) {
        const ShapeJoiner::Point from = square.points[index];
        const ShapeJoiner::Point to = square.points[index + 1 == end ? begin : index + 1];
        const Edge whole{from.x, from.y, to.x, to.y, owner};
        if (!whole.AlongSquareEdge()) {
          edge(whole);
          continue;
        }
        const int stepX = (to.x > from.x) - (to.x < from.x);
        const int stepY = (to.y > from.y) - (to.y < from.y);
        for (int x = from.x, y = from.y; x != to.x || y != to.y; x += stepX, y += stepY) {
          edge({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                static_cast<std::int16_t>(x + stepX), static_cast<std::int16_t>(y + stepY), owner});
        }
      }
    }
  }
}

// The edges of every square's pieces, the squares let go as they are read.
// Counted first: a vector that doubles as it grows would hold the edges
// twice over, for a moment.
std::vector<Edge> EdgesOf(std::map<std::size_t, ShapeJoiner::Square>& squares,
                          std::vector<std::uint32_t>& attributesOfPiece,
                          std::vector<ShapeFill>& fillOfPiece) {
  std::size_t count = 0;
  std::uint32_t pieces = 0;
  for (const auto& [order, square] : squares) {
    ForEachEdge(square, pieces, [&](const Edge&) { ++count; });
    pieces += static_cast<std::uint32_t>(square.pieces.size());
  }
  std::vector<Edge> edges;
  edges.reserve(count);
  std::uint32_t firstPiece = 0;
  for (auto& [order, square] : squares) {
    ForEachEdge(square, firstPiece, [&](const Edge& edge) { edges.push_back(edge); });
    for (const ShapeJoiner::Piece& piece : square.pieces) {
      attributesOfPiece.push_back(piece.attributes);
      fillOfPiece.push_back(piece.fill);
    }
    firstPiece += static_cast<std::uint32_t>(square.pieces.size());
    square = {};
  }
  squares.clear();
  return edges;
}

// The pieces of one band on either side of a shared step are one polygon;
// the step itself lies inside it and goes. A step is shared by two pieces
// at most, one on each side: sorted by where it lies and by band, the two
// come together. The edges that remain are kept, each named by its polygon.
void CancelSharedSteps(std::vector<Edge>& edges, const std::vector<std::uint32_t>& bands,
                       PieceSets& sets) {
  // A step by its west or south end and whether it runs north.
  struct Step {
    std::uint64_t where;
    std::uint32_t band;
    std::uint32_t edge;
    auto operator<=>(const Step&) const = default;
  };
  const auto isStep = [](const Edge& edge) { return edge.Length() == 1 && edge.AlongSquareEdge(); };
  std::vector<bool> cancelled(edges.size(), false);
  {
    std::vector<Step> steps;
    steps.reserve(static_cast<std::size_t>(std::count_if(edges.begin(), edges.end(), isStep)));
    for (std::size_t index = 0; index < edges.size(); ++index) {
      const Edge& edge = edges[index];
      if (!isStep(edge)) continue;
      const int x = std::min(edge.fromX, edge.toX);
      const int y = std::min(edge.fromY, edge.toY);
      const std::uint64_t where = static_cast<std::uint64_t>(x + (1 << 20)) << 33 |
                                  static_cast<std::uint64_t>(y + (1 << 20)) << 1 |
                                  std::uint64_t{edge.fromX == edge.toX};
      steps.push_back({where, bands[edge.owner], static_cast<std::uint32_t>(index)});
    }
    std::sort(steps.begin(), steps.end());
    for (std::size_t index = 0; index + 1 < steps.size(); ++index) {
      const Step& step = steps[index];
      const Step& next = steps[index + 1];
      if (step.where != next.where || step.band != next.band) continue;
      cancelled[step.edge] = cancelled[next.edge] = true;
      sets.Unite(edges[step.edge].owner, edges[next.edge].owner);
      ++index;
    }
  }
  std::size_t kept = 0;
  for (std::size_t index = 0; index < edges.size(); ++index) {
    if (cancelled[index]) continue;
    edges[kept] = edges[index];
    edges[kept].owner = sets.Find(edges[index].owner);
    ++kept;
  }
  edges.resize(kept);
}

// Follows the rings of one joined polygon, made of `edges`: at a corner
// where it meets itself it turns right, around the cells outside it, as the
// tracing of one square does, so that no ring touches itself; points on
// straight runs go.
std::vector<ShapeRing> RingsOf(std::span<const Edge> edges) {
  std::vector<std::pair<std::uint64_t, std::uint32_t>> leaving;
  leaving.reserve(edges.size());
  for (std::size_t index = 0; index < edges.size(); ++index) {
    leaving.emplace_back(edges[index].FromKey(), static_cast<std::uint32_t>(index));
  }
  std::sort(leaving.begin(), leaving.end());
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
      const std::uint64_t corner = edges[current].ToKey();
      for (auto candidate = std::lower_bound(leaving.begin(), leaving.end(),
                                             std::pair<std::uint64_t, std::uint32_t>{corner, 0});
           candidate != leaving.end() && candidate->first == corner; ++candidate) {
        // Turns: 1 right, 0 straight on, 3 left.
        const int turn = (DirectionOf(edges[candidate->second]) - direction + 4) % 4;
        const int rank = turn == 1 ? 0 : turn == 0 ? 1 : 2;
        if (rank < bestRank) {
          bestRank = rank;
          next = candidate->second;
        }
      }
      if (DirectionOf(edges[next]) != direction) {
        ring.push_back({edges[current].toX, edges[current].toY});
      }
      if (next == start) break;
      current = next;
    }
    rings.push_back(std::move(ring));
  }
  return rings;
}

// The outer ring, the one that turns anticlockwise, first.
void PutOuterRingFirst(std::vector<ShapeRing>& rings) {
  const auto outer = std::find_if(rings.begin(), rings.end(),
                                  [](const ShapeRing& ring) { return TwiceSignedArea(ring) > 0; });
  if (outer != rings.end()) std::rotate(rings.begin(), outer, outer + 1);
}

// The edges a batch of polygons may hold before its rings are followed.
constexpr std::size_t kBatchEdges = 1 << 21;

}  // namespace

void ShapeJoiner::Add(std::size_t order, const std::vector<ShapeObject>& pieces) {
  Square square;
  for (const ShapeObject& piece : pieces) {
    square.pieces.push_back({static_cast<std::uint32_t>(square.ringEnds.size()),
                             static_cast<std::uint32_t>(piece.rings.size()), 0, piece.fill});
    for (const ShapeRing& ring : piece.rings) {
      for (const ShapePoint point : ring) {
        square.points.push_back(
            {static_cast<std::int16_t>(point.x), static_cast<std::int16_t>(point.y)});
      }
      square.ringEnds.push_back(static_cast<std::uint32_t>(square.points.size()));
    }
  }
  const std::lock_guard guard(mutex_);
  for (std::size_t index = 0; index < pieces.size(); ++index) {
    const auto [number, isNew] = attributeNumbers_.emplace(
        pieces[index].attributes, static_cast<std::uint32_t>(attributes_.size()));
    if (isNew) attributes_.push_back(pieces[index].attributes);
    square.pieces[index].attributes = number->second;
  }
  squares_[order] = std::move(square);
}

// The edges that remain are grouped by polygon (its earliest piece) in
// their order.
void ShapeJoiner::Join(unsigned workers, const std::function<void(const ShapeObject&)>& take) {
  std::vector<std::uint32_t> attributesOfPiece;
  std::vector<ShapeFill> fillOfPiece;
  std::vector<Edge> edges;
  {
    const std::lock_guard guard(mutex_);
    edges = EdgesOf(squares_, attributesOfPiece, fillOfPiece);
  }
  PieceSets sets(attributesOfPiece.size());
  CancelSharedSteps(edges, attributesOfPiece, sets);
  // A counting sort of the edges' places by polygon.
  std::vector<std::uint32_t> firstOfPiece(attributesOfPiece.size() + 1, 0);
  for (const Edge& edge : edges) ++firstOfPiece[edge.owner + 1];
  std::partial_sum(firstOfPiece.begin(), firstOfPiece.end(), firstOfPiece.begin());
  std::vector<std::uint32_t> order(edges.size());
  {
    std::vector<std::uint32_t> next(firstOfPiece.begin(), firstOfPiece.end() - 1);
    for (std::size_t index = 0; index < edges.size(); ++index) {
      order[next[edges[index].owner]++] = static_cast<std::uint32_t>(index);
    }
  }
  std::vector<std::uint32_t> owners;
  for (std::uint32_t piece = 0; piece + 1 < firstOfPiece.size(); ++piece) {
    if (firstOfPiece[piece + 1] > firstOfPiece[piece]) owners.push_back(piece);
  }
  for (std::size_t first = 0; first < owners.size();) {
    std::size_t end = first + 1;
    while (end < owners.size() &&
           firstOfPiece[owners[end] + 1] - firstOfPiece[owners[first]] <= kBatchEdges) {
      ++end;
    }
    std::vector<ShapeObject> batch(end - first);
    std::atomic<std::size_t> nextPolygon{first};
    OnThreads(workers, [&] {
      std::vector<Edge> own;
      for (std::size_t polygon = nextPolygon++; polygon < end; polygon = nextPolygon++) {
        const std::uint32_t owner = owners[polygon];
        own.clear();
        for (std::uint32_t place = firstOfPiece[owner]; place < firstOfPiece[owner + 1]; ++place) {
          own.push_back(edges[order[place]]);
        }
        ShapeObject& joined = batch[polygon - first];
        joined.rings = RingsOf(own);
        PutOuterRingFirst(joined.rings);
        joined.attributes = attributes_[attributesOfPiece[owner]];
        joined.fill = fillOfPiece[owner];
      }
    });
    for (const ShapeObject& polygon : batch) take(polygon);
    first = end;
  }
}

}  // namespace globetile
