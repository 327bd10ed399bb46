#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/tile/tile_kind.h"
#include "engine/tile/tile_name.h"

namespace globetile {

// The merged jobs of a run in one group per kind, the groups in the order
// their kinds first come, each group's jobs in the run's order.
struct KindGroups {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // `jobs` in the run's order; none for a job that is not merged.
  explicit KindGroups(const std::vector<std::optional<TileName>>& jobs);

  std::vector<TileKind> kinds;                   // of each group
  std::vector<std::vector<std::size_t>> jobsOf;  // each group's jobs
  std::vector<std::size_t> groupOf;              // by job; kNone: not merged
  std::vector<std::size_t> positionOf;           // by job, among its group's
};

// The group of `kind` among groups of `kinds`, or KindGroups::kNone.
std::size_t GroupOfKind(const std::vector<TileKind>& kinds, TileKind kind);

}  // namespace globetile
