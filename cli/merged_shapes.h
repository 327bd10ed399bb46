#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "cli/tile_inputs.h"
#include "engine/seams/object_sink.h"
#include "engine/shapes/shape_joiner.h"

namespace globetile::cli {

// The polygons of a merge of shapes that reach the edge between two of its
// squares: each square holds them back, and they are joined, one joiner a
// kind, once every square is shaped (engine/shapes/shape_joiner.h).
class MergedShapes {
 public:
  // Nothing is held unless `merges`.
  MergedShapes(const std::vector<TileJob>& jobs, bool merges);

  // The sides of job `jobIndex`'s square that another square of its merge
  // shares (GridSide bits).
  std::uint8_t OpenSides(std::size_t jobIndex) const;

  // The polygons job `jobIndex` held back.
  void Add(std::size_t jobIndex, const std::vector<ShapeObject>& polygons);

  // The joined polygons of `kind`, joined on up to `workers` threads, into
  // `sink`, as the tail of its merged output; how many.
  std::uint64_t WriteJoined(TileKind kind, unsigned workers, ObjectSink& sink);

 private:
  const std::vector<TileJob>& jobs_;
  std::set<std::tuple<TileKind, int, int>> squares_;  // kind, longitude, latitude
  std::map<TileKind, std::unique_ptr<ShapeJoiner>> joiners_;
};

}  // namespace globetile::cli
