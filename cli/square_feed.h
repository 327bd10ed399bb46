#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "globe10/square_cut.h"
#include "tile_inputs.h"

namespace globetile::cli {

// What a square's job gets: the band of its GLOBE 1.0 file that holds it, or
// why there is none.
struct SquareDelivery {
  std::shared_ptr<const Globe10Band> band;
  std::string failure;   // the file could not be read up to the band
  bool stopped = false;  // the run was asked to stop before the band came
};

// Reads the bands of the GLOBE 1.0 files that the jobs need, in job order and
// on a thread of its own, each file once from north to south, and hands each
// band to the jobs of its squares. Only a few bands are held at a time, so
// memory does not grow with the files.
class SquareFeed {
 public:
  SquareFeed(ExpandedInputs& inputs, std::function<bool()> stopRequested);

  // Reads until every band is delivered or the run stops; run it on its own
  // thread.
  void Run();

  // Waits for the band of job `jobIndex`, which must be a square's job
  // without a problem; each such job takes its band once.
  SquareDelivery Take(std::size_t jobIndex);

 private:
  // The jobs whose squares lie in one band of one file.
  struct BandGroup {
    std::size_t fileIndex = 0;
    int southLatitude = 0;
    std::size_t jobsLeft = 0;  // that have not taken the band yet
    bool ready = false;
    std::shared_ptr<const Globe10Band> band;
    std::string failure;
  };

  void GroupJobs(const std::vector<TileJob>& jobs);
  void Deliver(BandGroup& group);
  bool WaitForRoom();

  std::vector<Globe10Input>& files_;
  std::function<bool()> stopRequested_;
  std::vector<BandGroup> groups_;
  std::vector<std::size_t> groupOfJob_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t bandsHeld_ = 0;
  bool finished_ = false;
};

}  // namespace globetile::cli
