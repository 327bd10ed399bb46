#include "batch_conversion.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "pass/conversion_pass.h"

namespace globetile::cli {

namespace {

TileOutcome Skipped() {
  TileOutcome outcome;
  outcome.skipped = true;
  return outcome;
}

TileOutcome Convert(const TileJob& job) {
  TileOutcome outcome;
  if (!job.problem.empty()) {
    outcome.failure = job.problem;
    return outcome;
  }
  ConversionSettings settings = job.settings;
  const ConversionReport report = ConversionPass(settings, job.outputNames.mifFileName,
                                                 job.outputNames.midFileName, StatusHook());
  outcome.converted = report.completed;
  outcome.completionMessage = report.completionMessage;
  outcome.warning = report.warning;
  outcome.failure = report.failure;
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

}  // namespace

void RunBatch(const std::vector<TileJob>& jobs, unsigned workerCount,
              const BatchListener& listener) {
  if (jobs.empty()) return;
  OutcomeSlots slots(jobs.size());
  std::atomic<std::size_t> nextJob{0};
  const auto work = [&] {
    for (std::size_t index = nextJob++; index < jobs.size(); index = nextJob++) {
      const bool stop = listener.stopRequested && listener.stopRequested();
      slots.Fill(index, stop ? Skipped() : Convert(jobs[index]));
    }
  };
  const std::size_t threadCount = std::clamp<std::size_t>(workerCount, 1, jobs.size());
  std::vector<std::jthread> workers;
  workers.reserve(threadCount);
  for (std::size_t i = 0; i < threadCount; ++i) workers.emplace_back(work);

  std::size_t finished = 0;
  std::size_t reported = 0;
  std::vector<TileOutcome> ready;
  while (reported < jobs.size()) {
    finished = slots.WaitAndTake(finished, reported, ready);
    for (const TileOutcome& outcome : ready) {
      if (listener.reportInOrder) listener.reportInOrder(jobs[reported], outcome);
      ++reported;
    }
    ready.clear();
    if (listener.progress) listener.progress(finished);
  }
}

}  // namespace globetile::cli
