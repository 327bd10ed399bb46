#pragma once

#include <string>

namespace globetile {

// An advisory lock on a folder, shared by every process that takes it, held
// while this object lives. Files renamed into the folder under the lock
// arrive together: another process's renames wait for them. Where the system
// or the folder's file system has no such locks, it holds none.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int descriptor_;  // of the locked folder; -1 when no lock is held
};

}  // namespace globetile
