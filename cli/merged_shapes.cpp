/*
 * Tells a square's job which of its sides border another square of the merge, and gathers the
 * polygons held back there by kind. The constructor fills both lookups; WriteJoined must come
 * after the last Add of its kind, as it joins only what was handed over by then.
 */
#include "cli/merged_shapes.h"

#include "engine/shapes/band_tracer.h"

namespace globetile::cli {

MergedShapes::MergedShapes(const std::vector<TileJob>& jobs, bool merges) : jobs_(jobs) {
  if (!merges) return;
  for (const TileJob& job : jobs) {
    // A job with a problem delivers no polygons, so its neighbours must not count their side
    // towards it as shared.
    if (!job.problem.empty()) continue;
    squares_.emplace(job.tile.kind, job.tile.square.longitude, job.tile.square.latitude);
    std::unique_ptr<ShapeJoiner>& joiner = joiners_[job.tile.kind];
    if (!joiner) joiner = std::make_unique<ShapeJoiner>();
  }
}

std::uint8_t MergedShapes::OpenSides(std::size_t jobIndex) const {
  const TileName& tile = jobs_[jobIndex].tile;
  const auto shared = [&](int east, int north) {
    return squares_.contains(
        {tile.kind, tile.square.longitude + east, tile.square.latitude + north});
  };
  // With squares of one kind at longitudes 6 and 7 on one latitude, the first gets kEastSide and
  // the second kWestSide.
  std::uint8_t sides = 0;
  if (shared(-1, 0)) sides |= kWestSide;
  if (shared(1, 0)) sides |= kEastSide;
  if (shared(0, 1)) sides |= kNorthSide;
  if (shared(0, -1)) sides |= kSouthSide;
  return sides;
}

// The joiners are all made at the start: the workers only look them up.
void MergedShapes::Add(std::size_t jobIndex, const std::vector<ShapeObject>& polygons) {
  joiners_.at(jobs_[jobIndex].tile.kind)->Add(jobIndex, polygons);
}

std::uint64_t MergedShapes::WriteJoined(TileKind kind, unsigned workers, ObjectSink& sink) {
  const auto joiner = joiners_.find(kind);
  if (joiner == joiners_.end()) return 0;
  std::uint64_t objects = 0;
  joiner->second->Join(workers, [&](const ShapeObject& polygon) {
    sink.WritePolygonObject(polygon);
    ++objects;
  });
  return objects;
}

}  // namespace globetile::cli
