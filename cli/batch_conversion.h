#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace globetile::cli {

// How one job ended.
struct TileOutcome {
  bool converted = false;
  bool skipped = false;  // not started because the batch was asked to stop
  bool empty = false;    // a square that holds no data, left out as asked
  std::string completionMessage;
  int objectCount = 0;  // of a tile converted
  std::string warning;
  std::string failure;
};

struct BatchListener {
  // Called on the calling thread in job order, as soon as every earlier job
  // has been reported.
  std::function<void(std::size_t jobIndex, const TileOutcome& outcome)> reportInOrder;
  // Called on the calling thread whenever more jobs have finished.
  std::function<void(std::size_t finished)> progress;
  // Asked on the workers before each job; once true, the jobs not yet started
  // are skipped.
  std::function<bool()> stopRequested;
  // Called once, before any report, when fewer workers than asked for could
  // be started, with the system's reason.
  std::function<void(std::size_t started, std::size_t asked, const std::string& reason)>
      fewerWorkers;
};

using JobRunner = std::function<TileOutcome(std::size_t jobIndex)>;

// Runs jobs 0 ... jobCount - 1 on `workerCount` threads, taken in order; one
// worker is the calling thread itself. Workers share only the index of the next
// job and the outcome slots; each job writes only the files of its own record,
// so the files written do not depend on the number of workers.
void RunBatch(std::size_t jobCount, unsigned workerCount, const JobRunner& runJob,
              const BatchListener& listener);

}  // namespace globetile::cli
