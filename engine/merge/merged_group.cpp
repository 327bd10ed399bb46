/*
 * Gathers what a group's jobs report and decides at the end whether the group is put in place.
 * During the run JobWritten() adds to the counts or passes a failure to Fail(), and EndTurn()
 * accounts for jobs that took no turn. Commit() then goes through the reasons not to write and
 * runs tail, finish and commit in that order, stopping at the first failure.
 */
#include "engine/merge/merged_group.h"

#include <optional>
#include <utility>

#include "engine/files/directory_text.h"
#include "engine/files/folder_lock.h"
#include "engine/files/out_of_memory.h"

namespace globetile {

void MergedGroup::Fail(std::string_view failure) {
  const std::lock_guard guard(mutex_);
  if (whole_) failure_ = TextOrOutOfMemory([failure] { return std::string(failure); });
  whole_ = false;
}

std::string MergedGroup::Failure() const {
  const std::lock_guard guard(mutex_);
  return failure_;
}

void MergedGroup::JobWritten(const std::string& failure, int objectCount) {
  if (!failure.empty()) {
    Fail(failure);
    return;
  }
  const std::lock_guard guard(mutex_);
  ++squaresWritten_;
  objectsWritten_ += static_cast<std::uint64_t>(objectCount);
}

bool MergedGroup::EndTurn(std::size_t position, bool meantToAdd) {
  // A job that has already had its turn is left alone, so meantToAdd does not fail the group here.
  if (turns_.Ended(position)) return true;
  const std::optional<RunOrderTurns::Turn> turn = turns_.Take(position);
  if (!turn) return false;
  if (meantToAdd) Fail("not every tile of it was converted");
  return true;
}

MergedOutcome MergedGroup::Commit(Names names, const std::string& runFailure, bool keepEmpty,
                                  const std::function<std::string(std::uint64_t& objects)>& tail,
                                  const std::function<std::string()>& finish,
                                  const std::function<std::string()>& commit) {
  // The counts and failure_ are read without mutex_ from here on, so no job may still be
  // reporting.
  MergedOutcome outcome;
  outcome.names = std::move(names.names);
  outcome.firstPath = std::move(names.firstPath);
  outcome.plural = names.plural;
  outcome.squares = squaresWritten_;
  outcome.objects = objectsWritten_;
  outcome.failure = failure_;
  if (outcome.failure.empty()) outcome.failure = runFailure;
  if (outcome.failure.empty() && (!turns_.AllEnded() || turns_.StopRequested())) {
    outcome.failure = "the run was stopped";
  }
  if (!outcome.failure.empty()) return outcome;
  if (tail) {
    // The count goes in by reference: no object from the jobs and 3 from the tail make a group of
    // 3, which is not empty.
    outcome.failure = tail(objectsWritten_);
    outcome.objects = objectsWritten_;
    if (!outcome.failure.empty()) return outcome;
  }
  // An earlier group of the name is worth more than one of no object.
  outcome.empty = objectsWritten_ == 0 && !keepEmpty;
  if (outcome.empty) return outcome;
  outcome.failure = finish();
  if (!outcome.failure.empty()) return outcome;
  // Taken after finish(), so the folder is locked for commit() and not while the files are written
  // out.
  const FolderLock lock(FolderOf(outcome.firstPath));
  outcome.failure = lock.Failure().empty() ? commit() : lock.Failure();
  return outcome;
}

}  // namespace globetile
