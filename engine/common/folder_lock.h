#pragma once

#include <string>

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
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  SharedFolderLock& shared_;
};

}  // namespace globetile
