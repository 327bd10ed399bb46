#include "square_feed.h"

#include <chrono>

namespace globetile::cli {

namespace {

// Enough for the workers to go on with the next band while one is read.
constexpr std::size_t kMostBandsHeld = 3;

// A signal handler cannot wake a waiting thread, so waits look up now and
// then.
constexpr auto kStopCheckInterval = std::chrono::milliseconds(50);

constexpr std::size_t kNoGroup = static_cast<std::size_t>(-1);

}  // namespace

SquareFeed::SquareFeed(ExpandedInputs& inputs, std::function<bool()> stopRequested)
    : files_(inputs.globeFiles), stopRequested_(std::move(stopRequested)) {
  GroupJobs(inputs.jobs);
}

void SquareFeed::GroupJobs(const std::vector<TileJob>& jobs) {
  groupOfJob_.assign(jobs.size(), kNoGroup);
  for (std::size_t index = 0; index < jobs.size(); ++index) {
    const TileJob& job = jobs[index];
    if (!job.origin || !job.problem.empty()) continue;
    const std::size_t fileIndex = job.origin->fileIndex;
    const int latitude = job.origin->square.latitude;
    if (groups_.empty() || groups_.back().fileIndex != fileIndex ||
        groups_.back().southLatitude != latitude) {
      BandGroup group;
      group.fileIndex = fileIndex;
      group.southLatitude = latitude;
      groups_.push_back(std::move(group));
    }
    ++groups_.back().jobsLeft;
    groupOfJob_[index] = groups_.size() - 1;
  }
}

bool SquareFeed::WaitForRoom() {
  std::unique_lock lock(mutex_);
  while (bandsHeld_ >= kMostBandsHeld) {
    if (stopRequested_ && stopRequested_()) return false;
    changed_.wait_for(lock, kStopCheckInterval);
  }
  return !(stopRequested_ && stopRequested_());
}

void SquareFeed::Deliver(BandGroup& group) {
  Globe10Input& file = files_[group.fileIndex];
  auto band = std::make_shared<Globe10Band>();
  // A file that failed once fails every band after it.
  const bool read =
      file.reader->Error().empty() && file.reader->ReadBand(group.southLatitude, *band);
  const std::lock_guard lock(mutex_);
  if (read) {
    group.band = std::move(band);
    ++bandsHeld_;
  } else {
    group.failure = "Not written: " + file.reader->Error();
  }
  group.ready = true;
  changed_.notify_all();
}

void SquareFeed::Run() {
  for (BandGroup& group : groups_) {
    if (!WaitForRoom()) break;
    Deliver(group);
  }
  const std::lock_guard lock(mutex_);
  finished_ = true;
  changed_.notify_all();
}

SquareDelivery SquareFeed::Take(std::size_t jobIndex) {
  BandGroup& group = groups_[groupOfJob_[jobIndex]];
  std::unique_lock lock(mutex_);
  while (!group.ready && !finished_) changed_.wait_for(lock, kStopCheckInterval);
  if (!group.ready) return SquareDelivery{nullptr, {}, true};
  SquareDelivery delivery{group.band, group.failure, false};
  if (--group.jobsLeft == 0 && group.band) {
    group.band.reset();
    --bandsHeld_;
    changed_.notify_all();
  }
  return delivery;
}

}  // namespace globetile::cli
