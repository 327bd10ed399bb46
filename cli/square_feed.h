#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cli/tile_inputs.h"
#include "engine/globe10/square_cut.h"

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

  // For a run without that thread: the jobs waiting for a band read it.
  // Called before any job takes a band.
  void ReadOnDemand();

  // Waits for the band of job `jobIndex`, which must be a square's job
  // without a problem; each such job takes its band once.
  SquareDelivery Take(std::size_t jobIndex);

  // How reading a GLOBE 1.0 file went, once Run has returned. Every file is
  // read to its end, since a gzip stream's checksum covers all of it: damage
  // that still decompresses shows only there, after squares north of it were
  // written.
  struct FileCheck {
    std::string failure;         // empty when the file was read without fault
    bool foundAtTheEnd = false;  // after its last band was delivered
    bool readWhole = false;      // to its end without fault: its checksum held
    bool outOfMemory = false;    // the failure: no memory to read it, not damage
  };
  const FileCheck& CheckOf(std::size_t fileIndex) const { return checks_[fileIndex]; }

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
  bool DeliverNext();
  std::shared_ptr<const Globe10Band> ReadBand(const BandGroup& group);
  bool ReadForWaitingJob(std::unique_lock<std::mutex>& lock);
  void Deliver(BandGroup& group);
  void ReadToEnd(std::size_t fileIndex);
  bool WaitForRoom();

  std::vector<Globe10Input>& files_;
  std::function<bool()> stopRequested_;
  std::vector<BandGroup> groups_;
  std::vector<std::size_t> groupOfJob_;
  std::vector<FileCheck> checks_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t bandsHeld_ = 0;
  std::size_t nextGroup_ = 0;  // to be read; only the thread reading uses it
  bool onDemand_ = false;
  bool reading_ = false;  // a waiting job is reading
  bool finished_ = false;
};

}  // namespace globetile::cli
