#pragma once

#include <string>
#include <vector>

namespace globetile {

class SharedFolderLock;

// An advisory lock on a folder, shared by every process that takes it, held
// while this object lives. Files renamed into the folder under the lock
// arrive together: another process's renames wait for them. Where the system
// or the folder's file system has no such locks, it holds none.
//
// The threads of one process hold the lock together: the first to come takes
// the system's lock, the last to go releases it, so that a batch's workers
// never queue for it one by one. They must therefore never write the same
// file at the same time (a run writes each pair once). So that another
// process is not kept waiting for a whole batch, a lock held longer than
// 20 milliseconds takes no new threads until it has been released.
//
// A wait for another process's lock can be given up or announced through
// SetFolderLockWait (engine/files/folder_lock_wait.h).
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Empty when the renames may go ahead: the lock is held, or the folder's
  // file system has none. Else why they may not, the path and the system's
  // reason (the folder could not be opened, no descriptor was left), or that
  // the wait was given up.
  const std::string& Failure() const { return failure_; }

  // True when the wait for another process was given up on request.
  bool Stopped() const { return stopped_; }

 private:
  SharedFolderLock& shared_;
  std::string failure_;
  bool stopped_ = false;
};

// Records the final names of the files of a commit that this process is
// about to make in `folder` (as FolderOf names it) under a FolderLock it
// holds, the leading file first: until the hold ends, a kill leaves them for
// the next run to settle whatever their names (engine/files/commit_record.h).
// "" or the path and the system's reason.
std::string RecordCommit(const std::string& folder, const std::vector<std::string>& finalNames);

}  // namespace globetile
