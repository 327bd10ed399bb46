#pragma once

#include <functional>
#include <string>

namespace globetile {

// What a wait for a folder's lock that another process holds answers to. A
// program that sets nothing waits for as long as it takes, in silence: the
// desktop program writes one pair at a time and has nothing to stop it with.
struct FolderLockWait {
  // Asked now and then while waiting; true gives the wait up, and the pair
  // that waited is not written.
  std::function<bool()> stopRequested;
  // Told the folder once, the first time a wait for it lasts long enough to
  // be noticed.
  std::function<void(const std::string& folder)> waiting;
};

// Set before any thread takes a folder's lock; it holds for the rest of the
// process.
void SetFolderLockWait(FolderLockWait wait);

// Whether the wait can be given up at all.
bool FolderLockWaitCanStop();
bool FolderLockWaitStopRequested();

// Calls `waiting` for `folder` unless it was called for it before.
void AnnounceFolderLockWait(const std::string& folder);

}  // namespace globetile
