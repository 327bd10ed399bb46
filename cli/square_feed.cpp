#include "cli/square_feed.h"

#include <chrono>
#include <new>

#include "cli/interruption.h"
#include "engine/files/file_error.h"
#include "engine/files/out_of_memory.h"

namespace globetile::cli {

namespace {

// Enough for the workers to go on with the next band while one is read.
constexpr std::size_t kMostBandsHeld = 3;

constexpr std::size_t kNoGroup = static_cast<std::size_t>(-1);

void FailForWantOfMemory(const Globe10Input& file, SquareFeed::FileCheck& check) {
  check.failure =
      TextOrOutOfMemory([&] { return FileErrorText("Cannot read", file.path, "out of memory"); });
  check.outOfMemory = true;
}

}  // namespace

SquareFeed::SquareFeed(ExpandedInputs& inputs, std::function<bool()> stopRequested)
    : files_(inputs.globeFiles),
      stopRequested_(std::move(stopRequested)),
      checks_(inputs.globeFiles.size()) {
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

// Memory that runs out (ulimit -v, a full machine) fails the file as a read
// error does: the band's memory is given back as the stack unwinds, and the
// file's squares not yet written are reported, not the run ended.
std::shared_ptr<const Globe10Band> SquareFeed::ReadBand(const BandGroup& group) {
  const Globe10Input& file = files_[group.fileIndex];
  FileCheck& check = checks_[group.fileIndex];
  // A file that failed once fails every band after it.
  if (!check.failure.empty()) return nullptr;
  try {
    auto band = std::make_shared<Globe10Band>();
    if (file.reader->ReadBand(group.southLatitude, *band)) return band;
    check.failure = file.reader->Error();
  } catch (const std::bad_alloc&) {
    FailForWantOfMemory(file, check);
  }
  return nullptr;
}

void SquareFeed::Deliver(BandGroup& group) {
  std::shared_ptr<const Globe10Band> band = ReadBand(group);
  const std::lock_guard lock(mutex_);
  if (band) {
    group.band = std::move(band);
    ++bandsHeld_;
  } else {
    group.failure =
        TextOrOutOfMemory([&] { return "Not written: " + checks_[group.fileIndex].failure; });
  }
  group.ready = true;
  changed_.notify_all();
}

void SquareFeed::ReadToEnd(std::size_t fileIndex) {
  FileCheck& check = checks_[fileIndex];
  if (!check.failure.empty()) return;
  const Globe10Input& file = files_[fileIndex];
  try {
    check.readWhole = file.reader->ReadToEnd();
    if (check.readWhole) return;
    check.failure = file.reader->Error();
  } catch (const std::bad_alloc&) {
    FailForWantOfMemory(file, check);
  }
  check.foundAtTheEnd = true;
}

bool SquareFeed::DeliverNext() {
  const std::size_t index = nextGroup_;
  if (index == groups_.size()) return false;
  ++nextGroup_;
  Deliver(groups_[index]);
  const std::size_t fileIndex = groups_[index].fileIndex;
  const bool lastOfItsFile =
      index + 1 == groups_.size() || groups_[index + 1].fileIndex != fileIndex;
  if (lastOfItsFile) ReadToEnd(fileIndex);
  return true;
}

// The thread's last stop for memory that runs out: the jobs read what is
// left themselves, as where the thread could not be started.
void SquareFeed::Run() {
  try {
    while (WaitForRoom() && DeliverNext()) {
    }
  } catch (const std::bad_alloc&) {
    const std::lock_guard lock(mutex_);
    onDemand_ = true;
    changed_.notify_all();
    return;
  }
  const std::lock_guard lock(mutex_);
  finished_ = true;
  changed_.notify_all();
}

void SquareFeed::ReadOnDemand() { onDemand_ = true; }

// Without a thread of its own, the feed is read by the job that waits for a
// band, one job at a time, so the bands still come in order.
bool SquareFeed::ReadForWaitingJob(std::unique_lock<std::mutex>& lock) {
  if (reading_) return false;
  if (stopRequested_ && stopRequested_()) {
    finished_ = true;
    return true;
  }
  reading_ = true;
  lock.unlock();
  const bool delivered = DeliverNext();
  lock.lock();
  reading_ = false;
  if (!delivered) finished_ = true;
  changed_.notify_all();
  return true;
}

SquareDelivery SquareFeed::Take(std::size_t jobIndex) {
  BandGroup& group = groups_[groupOfJob_[jobIndex]];
  std::unique_lock lock(mutex_);
  while (!group.ready && !finished_) {
    if (onDemand_ && ReadForWaitingJob(lock)) continue;
    changed_.wait_for(lock, kStopCheckInterval);
  }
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
