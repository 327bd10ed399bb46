/*
 * Keeps one process-wide FolderLockWait, which SetFolderLockWait replaces without a lock and the
 * other functions consult during a wait.
 */
#include "engine/files/folder_lock_wait.h"

#include <mutex>
#include <set>

namespace globetile {

namespace {

FolderLockWait& CurrentWait() {
  static FolderLockWait wait;
  return wait;
}

}  // namespace

void SetFolderLockWait(FolderLockWait wait) { CurrentWait() = std::move(wait); }

bool FolderLockWaitCanStop() { return static_cast<bool>(CurrentWait().stopRequested); }

bool FolderLockWaitStopRequested() {
  return FolderLockWaitCanStop() && CurrentWait().stopRequested();
}

void AnnounceFolderLockWait(const std::string& folder) {
  static std::mutex mutex;
  static std::set<std::string> announced;
  const std::lock_guard guard(mutex);
  // With no `waiting` set, the folder is not recorded; insert reports false for one already
  // announced.
  if (!CurrentWait().waiting || !announced.insert(folder).second) return;
  CurrentWait().waiting(folder);
}

}  // namespace globetile
