/*
 * Groups job indexes by tile kind in one pass, filling the lists and the by-job lookups together,
 * so that jobsOf[groupOf[i]][positionOf[i]] == i for each merged job i.
 */
#include "engine/merge/kind_groups.h"

#include <algorithm>

namespace globetile {

KindGroups::KindGroups(const std::vector<std::optional<TileName>>& jobs)
    : groupOf(jobs.size(), kNone), positionOf(jobs.size()) {
  for (std::size_t index = 0; index < jobs.size(); ++index) {
    if (!jobs[index]) continue;
    std::size_t group = GroupOfKind(kinds, jobs[index]->kind);
    if (group == kNone) {
      group = kinds.size();
      kinds.push_back(jobs[index]->kind);
      jobsOf.emplace_back();
    }
    groupOf[index] = group;
    // Read before the push, when the size is the index the job will get: kinds A, B, A give
    // positions 0, 0, 1.
    positionOf[index] = jobsOf[group].size();
    jobsOf[group].push_back(index);
  }
}

std::size_t GroupOfKind(const std::vector<TileKind>& kinds, TileKind kind) {
  const auto found = std::find(kinds.begin(), kinds.end(), kind);
  return found == kinds.end() ? KindGroups::kNone : static_cast<std::size_t>(found - kinds.begin());
}

}  // namespace globetile
