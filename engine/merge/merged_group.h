#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/merge/run_order_turns.h"
#include "engine/output/merged_output.h"

namespace globetile {

// One group of a merged output while the run fills it, whatever its format:
// its jobs' turns in the run's order, the first failure, the squares and
// objects its jobs wrote; and at the end of the run whether it may be put
// in place, and its commit under the folder's lock.
class MergedGroup {
 public:
  MergedGroup(std::size_t jobCount, const std::function<bool()>& stopRequested)
      : turns_(jobCount, stopRequested) {}

  RunOrderTurns& Turns() { return turns_; }

  // The group cannot be whole; the first failure is kept. Takes no memory
  // it may not find: a job that ran out of memory fails its group here.
  void Fail(std::string_view failure);
  std::string Failure() const;

  // A job in its turn has put its objects into the group, or failed to.
  void JobWritten(const std::string& failure, int objectCount);

  // Ends the turn of the job at `position` where it took none, waiting for
  // it: a job `meantToAdd` leaves the group short. True once its turn has
  // come, now or before; false where a stop came first.
  bool EndTurn(std::size_t position, bool meantToAdd);

  // The text of the merged outcomes' fields, given by the format.
  struct Names {
    std::string names;
    std::string firstPath;
    bool plural = true;  // `names` names more than one thing
  };

  // What the group comes to once the run is over: not written where it
  // failed, `runFailure` says why none may be, a stop was requested or not
  // every job took its turn; not written either where it holds no object,
  // unless `keepEmpty`. Else `finish` writes out its files ("" or what
  // failed) and `commit` puts them in place under the lock of the folder
  // of `firstPath` ("" or what failed). Before the group's objects are
  // counted, `tail`, where given, writes those that follow every job's
  // ("" or what failed), adding them to `objects`.
  MergedOutcome Commit(Names names, const std::string& runFailure, bool keepEmpty,
                       const std::function<std::string(std::uint64_t& objects)>& tail,
                       const std::function<std::string()>& finish,
                       const std::function<std::string()>& commit);

 private:
  RunOrderTurns turns_;
  mutable std::mutex mutex_;
  std::string failure_;  // the first, where anything failed
  bool whole_ = true;
  std::size_t squaresWritten_ = 0;
  std::uint64_t objectsWritten_ = 0;
};

}  // namespace globetile
