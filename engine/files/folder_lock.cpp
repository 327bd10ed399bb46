#include "engine/files/folder_lock.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/files/commit_record.h"
#include "engine/files/folder_lock_wait.h"
#include "engine/files/interrupted_commits.h"

#if GLOBETILE_HAVE_FOLDER_LOCK
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "engine/files/file_error.h"
#endif

namespace globetile {

namespace {

// How long this process's threads may go on joining a lock it holds.
constexpr auto kLongestShare = std::chrono::milliseconds(20);

// The system's lock as LockedFolder took it.
struct SystemLock {
  int descriptor = -1;  // locked; -1 where the folder's file system has no locks
  std::string failure;  // why the renames may not go ahead, else empty
  bool stopped = false;
};

#if GLOBETILE_HAVE_FOLDER_LOCK
// A wait for another process is told after this long, and looks at the
// stop request this often.
constexpr auto kWaitNoticedAfter = std::chrono::milliseconds(500);
constexpr auto kStopCheckInterval = std::chrono::milliseconds(20);

constexpr int kGivenUp = -1;

// flock, taken up again after a signal's interruption. Returns 0 or the
// system's error number.
int Flock(int descriptor, int operation) {
  int status = 0;
  do {
    status = flock(descriptor, operation);
  } while (status != 0 && errno == EINTR);
  return status == 0 ? 0 : errno;
}

// A wait in flock on a thread of its own. The kernel hands a released lock
// to a process asleep in flock, so another run that keeps taking it cannot
// keep this one out, as it would one that only looked now and then; and the
// thread that waits for this one can still give up.
struct LockTaking {
  explicit LockTaking(int lockedDescriptor) : descriptor(lockedDescriptor) {}

  const int descriptor;
  std::mutex mutex;
  std::condition_variable settled;
  std::optional<int> result;  // flock's error number, once it returned
  bool abandoned = false;     // the waiter gave up: the taker closes the descriptor
};

void TakeLock(const std::shared_ptr<LockTaking>& taking) {
  const int errorNumber = Flock(taking->descriptor, LOCK_EX);
  const std::lock_guard guard(taking->mutex);
  if (taking->abandoned) {
    close(taking->descriptor);
    return;
  }
  taking->result = errorNumber;
  taking->settled.notify_all();
}

// Waits for the lock that the taker thread of `taking` takes, until a stop
// gives the wait up, which hands the descriptor over to that thread.
int AwaitLock(const std::shared_ptr<LockTaking>& taking, const std::string& folder) {
  const auto start = std::chrono::steady_clock::now();
  std::unique_lock guard(taking->mutex);
  while (!taking->settled.wait_for(guard, kStopCheckInterval,
                                   [&] { return taking->result.has_value(); })) {
    if (FolderLockWaitStopRequested()) {
      taking->abandoned = true;
      return kGivenUp;
    }
    if (std::chrono::steady_clock::now() - start >= kWaitNoticedAfter) {
      AnnounceFolderLockWait(folder);
    }
  }
  return *taking->result;
}

// Takes the lock on `descriptor`, waiting while another process holds it.
// Where a stop may end the wait, it is waited for on another thread: the
// program's signal handlers restart flock. Where no thread can be had, the
// wait is flock's, as where nothing can stop it. Returns 0, the system's
// error number, or kGivenUp, after which the descriptor is not ours to close.
int WaitForLock(int descriptor, const std::string& folder) {
  if (!FolderLockWaitCanStop()) return Flock(descriptor, LOCK_EX);
  const int errorNumber = Flock(descriptor, LOCK_EX | LOCK_NB);
  if (errorNumber != EWOULDBLOCK) return errorNumber;
  std::shared_ptr<LockTaking> taking;
  try {
    taking = std::make_shared<LockTaking>(descriptor);
    std::thread(TakeLock, taking).detach();
  } catch (const std::system_error&) {
    return Flock(descriptor, LOCK_EX);
  } catch (const std::bad_alloc&) {
    return Flock(descriptor, LOCK_EX);
  }
  return AwaitLock(taking, folder);
}

// The errors by which a file system says that it has no such locks (NFS
// may refuse the lock on a folder open for reading).
bool MeansNoLocksHere(int errorNumber) {
  return errorNumber == ENOLCK || errorNumber == EOPNOTSUPP;
}

SystemLock Refusal(const std::string& folder, int errorNumber) {
  return {-1, FileErrorText("Cannot lock the folder", folder, errorNumber), false};
}
#endif

// The folder's descriptor, locked. Where the folder's file system has no
// locks, and for a folder that may be written but not read (a drop box,
// which gives no descriptor to lock), the renames go ahead as they would
// without a lock; any other reason keeps them from going ahead, so that
// running out of descriptors never passes for a file system without locks.
SystemLock LockedFolder([[maybe_unused]] const std::string& folder) {
#if GLOBETILE_HAVE_FOLDER_LOCK
  const std::string path = folder.empty() ? "." : folder;
  const int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return errno == EACCES ? SystemLock{} : Refusal(path, errno);
  const int errorNumber = WaitForLock(descriptor, path);
  if (errorNumber == 0) return {descriptor, {}, false};
  if (errorNumber == kGivenUp) {
    return {-1, "Not written: stopped while waiting for another run writing into " + path, true};
  }
  close(descriptor);
  if (!MeansNoLocksHere(errorNumber)) return Refusal(path, errorNumber);
#endif
  return {};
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
  explicit SharedFolderLock(std::string folder) : folder_(std::move(folder)), record_(folder_) {}

  // The system's lock, or why this thread holds nothing.
  SystemLock Join() {
    std::unique_lock guard(mutex_);
    if (holders_ > 0 && std::chrono::steady_clock::now() - takenAt_ > kLongestShare) {
      draining_ = true;
    }
    released_.wait(guard, [this] { return !draining_; });
    if (holders_ > 0) {
      ++holders_;
      return {};
    }
    // Taken with the mutex held: this process's other threads wait for the
    // system's lock with this one.
    SystemLock lock = LockedFolder(folder_);
    if (!lock.failure.empty()) return lock;
    // A settling that runs out of memory lets the lock go and throws with no
    // holder counted, so that the threads waiting here are not stranded.
    try {
      if (lock.descriptor >= 0) SettleInterruptedCommitsOnce(folder_);
    } catch (...) {
      Unlock(lock.descriptor);
      throw;
    }
    ++holders_;
    descriptor_ = lock.descriptor;
    takenAt_ = std::chrono::steady_clock::now();
    return lock;
  }

  // Only where the system's lock is held does a settling run look for it.
  std::string Record(const std::vector<std::string>& finalNames) {
    {
      const std::lock_guard guard(mutex_);
      if (holders_ == 0 || descriptor_ < 0) return {};
    }
    return record_.Add(finalNames);
  }

  void Leave() {
    const std::lock_guard guard(mutex_);
    if (--holders_ > 0) return;
    // Before the lock goes: a record must never be found unlocked but by a
    // run that holds the lock after a kill.
    record_.Clear();
    Unlock(descriptor_);
    descriptor_ = -1;
    draining_ = false;
    released_.notify_all();
  }

 private:
  const std::string folder_;
  CommitRecord record_;  // of this process's commits under its hold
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
  SystemLock lock = shared_.Join();
  failure_ = std::move(lock.failure);
  stopped_ = lock.stopped;
}

std::string RecordCommit(const std::string& folder, const std::vector<std::string>& finalNames) {
  return SharedLockOf(folder).Record(finalNames);
}

FolderLock::~FolderLock() {
  if (failure_.empty()) shared_.Leave();
}

}  // namespace globetile
