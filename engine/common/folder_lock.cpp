#include "common/folder_lock.h"

#if GLOBETILE_HAVE_FOLDER_LOCK
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace globetile {

namespace {

// The folder's descriptor, locked; -1 when the folder cannot be locked, and
// its renames go ahead as they would without a lock (NFS, for one, may
// refuse the lock on a folder open for reading).
int LockedFolder([[maybe_unused]] const std::string& folder) {
#if GLOBETILE_HAVE_FOLDER_LOCK
  const int descriptor =
      open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return -1;
  int status = 0;
  // A signal that interrupts the wait is no reason to rename unlocked.
  do {
    status = flock(descriptor, LOCK_EX);
  } while (status != 0 && errno == EINTR);
  if (status == 0) return descriptor;
  close(descriptor);
#endif
  return -1;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder) : descriptor_(LockedFolder(folder)) {}

FolderLock::~FolderLock() {
#if GLOBETILE_HAVE_FOLDER_LOCK
  // Closing the descriptor releases the lock.
  if (descriptor_ >= 0) close(descriptor_);
#endif
}

}  // namespace globetile
