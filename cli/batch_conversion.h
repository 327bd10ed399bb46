#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tile_inputs.h"

namespace globetile::cli {

// How one job ended.
struct TileOutcome {
  bool converted = false;
  bool skipped = false;  // not started because the batch was asked to stop
  std::string completionMessage;
  std::string warning;
  std::string failure;
};

struct BatchListener {
  // Called on the calling thread in job order, as soon as every earlier job
  // has been reported.
  std::function<void(const TileJob& job, const TileOutcome& outcome)> reportInOrder;
  // Called on the calling thread whenever more jobs have finished.
  std::function<void(std::size_t finished)> progress;
  // Asked on the workers before each job; once true, the jobs not yet started
  // are skipped.
  std::function<bool()> stopRequested;
};

// Converts the jobs on `workerCount` threads. Workers share only the index of
// the next job and the outcome slots; each converts with its own settings, so
// the files written do not depend on the number of workers.
void RunBatch(const std::vector<TileJob>& jobs, unsigned workerCount,
              const BatchListener& listener);

}  // namespace globetile::cli
