/*
 * Lets threads through one at a time in the order of their positions: next_, guarded by the mutex,
 * says whose turn it is, and ending a turn moves it on.
 */
#include "engine/merge/run_order_turns.h"

#include <utility>

namespace globetile {

RunOrderTurns::RunOrderTurns(std::size_t count, std::function<bool()> stopRequested)
    : count_(count), stopRequested_(std::move(stopRequested)) {}

std::optional<RunOrderTurns::Turn> RunOrderTurns::Take(std::size_t position) {
  std::unique_lock lock(mutex_);
  std::condition_variable& turnCame = turnCame_[position % turnCame_.size()];
  while (next_ != position) {
    if (next_ > position || StopRequested()) return std::nullopt;
    turnCame.wait_for(lock, kStopCheckInterval);
  }
  return Turn(*this);
}

void RunOrderTurns::EndTurn() {
  const std::lock_guard guard(mutex_);
  ++next_;
  // Positions 3 and 35 share a variable (35 % 32 = 3), so waking just one waiter could wake the
  // wrong job.
  turnCame_[next_ % turnCame_.size()].notify_all();
}

bool RunOrderTurns::Ended(std::size_t position) const {
  const std::lock_guard guard(mutex_);
  return next_ > position;
}

bool RunOrderTurns::AllEnded() const {
  const std::lock_guard guard(mutex_);
  return next_ >= count_;
}

}  // namespace globetile
