#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>

namespace globetile {

// The turns of a group's jobs, taken in the run's order, one at a time:
// what a job does in its turn (claim its room, write its rows) comes after
// what every earlier job did in its own. Jobs are taken in order, so every
// earlier job is under way and ends its turn, whatever becomes of it;
// whatever keeps a turn away, a stop ends the wait.
class RunOrderTurns {
 public:
  // How often a waiting job looks whether the run is asked to stop.
  static constexpr auto kStopCheckInterval = std::chrono::milliseconds(50);

  // `count` turns, numbered from 0 in the run's order; a wait gives up once
  // `stopRequested` says so (none: never).
  RunOrderTurns(std::size_t count, std::function<bool()> stopRequested);

  // A turn taken, which ends when this goes, whatever came of it: the next
  // jobs would wait for ever otherwise.
  class Turn {
   public:
    Turn(Turn&& other) noexcept : turns_(other.turns_) { other.turns_ = nullptr; }
    Turn& operator=(Turn&&) = delete;
    ~Turn() {
      if (turns_) turns_->EndTurn();
    }

   private:
    friend RunOrderTurns;
    explicit Turn(RunOrderTurns& turns) : turns_(&turns) {}
    RunOrderTurns* turns_;
  };

  // Waits for the turn of `position`. None where the run is asked to stop
  // first; a turn is taken once.
  std::optional<Turn> Take(std::size_t position);

  // Whether the turn of `position` has come and gone.
  bool Ended(std::size_t position) const;
  bool AllEnded() const;
  bool StopRequested() const { return stopRequested_ && stopRequested_(); }

 private:
  void EndTurn();

  const std::size_t count_;
  const std::function<bool()> stopRequested_;
  mutable std::mutex mutex_;
  std::size_t next_ = 0;  // the position whose turn comes next
  // Each job waits on the one for its position: a turn that passes wakes the
  // job whose turn comes, not every waiting worker.
  std::array<std::condition_variable, 32> turnCame_;
};

}  // namespace globetile
