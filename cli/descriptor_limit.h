#pragma once

#include <cstdint>

namespace globetile::cli {

// How many workers the limit on open files (ulimit -n) leaves room for.
struct DescriptorFit {
  unsigned workers = 0;
  std::uint64_t limit = 0;  // the limit itself, to name when it is what keeps workers out
};

// Fits `wanted` workers to the descriptors left below the limit, counted
// once the inputs are open: each worker holds at most the tile it reads and
// the pair it writes, and the run takes a few more besides (the folder's
// lock, room for its own bookkeeping). At least one worker, however low the
// limit; its jobs then fail with the system's reason.
DescriptorFit FitWorkersToDescriptorLimit(unsigned wanted);

}  // namespace globetile::cli
