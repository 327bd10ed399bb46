#include "cli/batch_conversion.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/files/out_of_memory.h"

namespace globetile::cli {

namespace {

TileOutcome Skipped() {
  TileOutcome outcome;
  outcome.skipped = true;
  return outcome;
}

// Outcomes filled in by the workers and taken in order by the caller.
class OutcomeSlots {
 public:
  explicit OutcomeSlots(std::size_t count) : slots_(count) {}

  void Fill(std::size_t index, TileOutcome outcome) {
    {
      const std::lock_guard lock(mutex_);
      slots_[index] = std::move(outcome);
      ++finished_;
    }
    changed_.notify_one();
  }

  // Waits until more jobs have finished than `alreadySeen`, then hands over
  // the outcomes that are ready in order from `nextInOrder` on.
  std::size_t WaitAndTake(std::size_t alreadySeen, std::size_t nextInOrder,
                          std::vector<TileOutcome>& ready) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return finished_ > alreadySeen; });
    for (std::size_t index = nextInOrder; index < slots_.size() && slots_[index]; ++index) {
      ready.push_back(std::move(*slots_[index]));
      slots_[index].reset();
    }
    return finished_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::optional<TileOutcome>> slots_;
  std::size_t finished_ = 0;
};

// The job's outcome, or a skip once the batch was asked to stop. Memory
// that runs out where the job did not catch it fails the job, not the
// worker's thread, which would end the process.
TileOutcome RunUnlessStopped(std::size_t index, const JobRunner& runJob,
                             const BatchListener& listener) {
  if (listener.stopRequested && listener.stopRequested()) return Skipped();
  try {
    return runJob(index);
  } catch (const std::bad_alloc&) {
    TileOutcome outcome;
    outcome.failure = kOutOfMemory;
    return outcome;
  }
}

// One worker needs no thread: the calling thread converts each job and
// reports it at once, which also spares a run of one tile a thread's start.
void RunOnThisThread(std::size_t jobCount, const JobRunner& runJob, const BatchListener& listener) {
  for (std::size_t index = 0; index < jobCount; ++index) {
    const TileOutcome outcome = RunUnlessStopped(index, runJob, listener);
    if (listener.reportInOrder) listener.reportInOrder(index, outcome);
    if (listener.progress) listener.progress(index + 1);
  }
}

// Starts up to `threadCount` threads running `work`. A low process limit, a
// container or a limit on memory (a thread's stack) may refuse threads: the
// work goes on with those that started.
template <typename Work>
std::vector<std::jthread> StartWorkers(std::size_t threadCount, const Work& work,
                                       const BatchListener& listener) {
  std::vector<std::jthread> workers;
  std::string whyFewer;
  try {
    workers.reserve(threadCount);
    while (workers.size() < threadCount) workers.emplace_back(work);
  } catch (const std::system_error& refused) {
    whyFewer = refused.code().message();
  } catch (const std::bad_alloc&) {
    whyFewer = std::generic_category().message(ENOMEM);
  }
  if (!whyFewer.empty() && listener.fewerWorkers) {
    listener.fewerWorkers(std::max<std::size_t>(workers.size(), 1), threadCount, whyFewer);
  }
  return workers;
}

// Reports the outcomes in job order as the workers fill them in.
void ReportAsFinished(std::size_t jobCount, OutcomeSlots& slots, const BatchListener& listener) {
  std::size_t finished = 0;
  std::size_t reported = 0;
  std::vector<TileOutcome> ready;
  while (reported < jobCount) {
    finished = slots.WaitAndTake(finished, reported, ready);
    for (const TileOutcome& outcome : ready) {
      if (listener.reportInOrder) listener.reportInOrder(reported, outcome);
      ++reported;
    }
    ready.clear();
    if (listener.progress) listener.progress(finished);
  }
}

}  // namespace

void RunBatch(std::size_t jobCount, unsigned workerCount, const JobRunner& runJob,
              const BatchListener& listener) {
  if (jobCount == 0) return;
  const std::size_t threadCount = std::clamp<std::size_t>(workerCount, 1, jobCount);
  if (threadCount == 1) return RunOnThisThread(jobCount, runJob, listener);
  OutcomeSlots slots(jobCount);
  std::atomic<std::size_t> nextJob{0};
  const auto work = [&] {
    for (std::size_t index = nextJob++; index < jobCount; index = nextJob++) {
      slots.Fill(index, RunUnlessStopped(index, runJob, listener));
    }
  };
  const std::vector<std::jthread> workers = StartWorkers(threadCount, work, listener);
  if (workers.empty()) return RunOnThisThread(jobCount, runJob, listener);
  ReportAsFinished(jobCount, slots, listener);
}

}  // namespace globetile::cli
