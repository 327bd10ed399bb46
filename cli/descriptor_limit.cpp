#include "cli/descriptor_limit.h"

#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>

namespace globetile::cli {

namespace {

// The tile a worker reads and the .mif and .mid it writes.
constexpr rlim_t kDescriptorsPerWorker = 3;
// The destination folder's lock, shared by the workers, and room for what
// the run opens now and then: a folder looked through, a recovery.
constexpr rlim_t kDescriptorsBesideWorkers = 4;
// A process starts with few descriptors open; where the limit leaves this
// many beyond what the workers need, they are not counted, which would cost
// a call per descriptor number.
constexpr rlim_t kUncountedMargin = 256;

// Open descriptors numbered below `limit`, the only ones that take room
// from new files.
rlim_t DescriptorsOpenBelow(rlim_t limit) {
  rlim_t open = 0;
  for (rlim_t descriptor = 0; descriptor < limit; ++descriptor) {
    if (fcntl(static_cast<int>(descriptor), F_GETFD) != -1) ++open;
  }
  return open;
}

}  // namespace

DescriptorFit FitWorkersToDescriptorLimit(unsigned wanted) {
  rlimit limit{};
  const rlim_t needed = wanted * kDescriptorsPerWorker + kDescriptorsBesideWorkers;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur >= needed + kUncountedMargin) {
    return {wanted, 0};
  }
  const rlim_t taken = DescriptorsOpenBelow(limit.rlim_cur) + kDescriptorsBesideWorkers;
  const rlim_t room = limit.rlim_cur > taken ? (limit.rlim_cur - taken) / kDescriptorsPerWorker : 0;
  return {static_cast<unsigned>(std::clamp<rlim_t>(room, 1, wanted)), limit.rlim_cur};
}

}  // namespace globetile::cli
