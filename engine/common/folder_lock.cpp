#include "engine/common/folder_lock.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

#include "engine/common/interrupted_commits.h"

#if GLOBETILE_HAVE_FOLDER_LOCK
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace globetile {

namespace {

// How long this process's threads may go on joining a lock it holds.
constexpr auto kLongestShare = std::chrono::milliseconds(20);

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

void Unlock([[maybe_unused]] int descriptor) {
#if GLOBETILE_HAVE_FOLDER_LOCK
  // Closing the descriptor releases the lock.
  if (descriptor >= 0) close(descriptor);
#endif
}

}  // namespace

// This process's hold on one folder's lock.
class SharedFolderLock {
 public:
  explicit SharedFolderLock(std::string folder) : folder_(std::move(folder)) {}

  void Join() {
    std::unique_lock guard(mutex_);
    if (holders_ > 0 && std::chrono::steady_clock::now() - takenAt_ > kLongestShare) {
      draining_ = true;
    }
    released_.wait(guard, [this] { return !draining_; });
    if (holders_++ > 0) return;
    // Taken with the mutex held: this process's other threads wait for the
    // system's lock with this one.
    descriptor_ = LockedFolder(folder_);
    if (descriptor_ >= 0) SettleInterruptedCommitsOnce(folder_);
    takenAt_ = std::chrono::steady_clock::now();
  }

  void Leave() {
    const std::lock_guard guard(mutex_);
    if (--holders_ > 0) return;
    Unlock(descriptor_);
    descriptor_ = -1;
    draining_ = false;
    released_.notify_all();
  }

 private:
  const std::string folder_;
  std::mutex mutex_;
  std::condition_variable released_;
  int holders_ = 0;
  int descriptor_ = -1;
  std::chrono::steady_clock::time_point takenAt_;
  bool draining_ = false;  // newcomers wait until the holders have left
};

namespace {

// One hold per folder text for the life of the process; a process writes
// into few folders.
SharedFolderLock& SharedLockOf(const std::string& folder) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<SharedFolderLock>> locks;
  const std::lock_guard guard(mutex);
  std::unique_ptr<SharedFolderLock>& lock = locks[folder];
  if (!lock) lock = std::make_unique<SharedFolderLock>(folder);
  return *lock;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder) : shared_(SharedLockOf(folder)) {
  shared_.Join();
}

FolderLock::~FolderLock() { shared_.Leave(); }

}  // namespace globetile
