#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/seams/object_sink.h"
#include "engine/shapes/contour_layer.h"
#include "engine/shapes/square_contours.h"
#include "engine/tile/tile_kind.h"

namespace globetile {

// The squares of merged contour maps, gathered from the workers as they
// trace them, and the lines across their edges joined once all are in.
class ContourMerge {
 public:
  explicit ContourMerge(const ContourLayer& layer) : layer_(layer) {}

  // The square of job `job`, of a merged map of `kind`; a job that gives its
  // square again (a second pass over the same values) replaces it.
  void Add(TileKind kind, std::size_t job, HeldContours&& held);

  // Hands `write` the lines of the squares of `kind` that reach their
  // edges, joined as if the squares were one grid (where neighbours are as
  // wide, across their edges; where cells change width, at the edge), each
  // band of grids in LineOrder, one line at a time on the calling thread,
  // while up to `workers` threads join the levels that come next. Takes the
  // squares: once for each kind. Returns whether a line of the map, joined
  // or not, is longer than MIF 3 reads.
  bool Join(TileKind kind, unsigned workers, const std::function<void(const LineObject&)>& write);

 private:
  const ContourLayer& layer_;
  std::mutex mutex_;
  std::map<std::pair<TileKind, std::size_t>, HeldContours> squares_;
};

}  // namespace globetile
