#include "lock_holding_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace globetile::testing {

namespace {

// Long past any wait a test means, so that a program that never gives its
// wait up fails its test instead of hanging it.
constexpr int kLongestHoldMilliseconds = 20'000;

// Only async-signal-safe calls: this runs in the child after fork.
[[noreturn]] void HoldInChild(const std::filesystem::path& folder, int ready, int release) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (descriptor < 0 || flock(descriptor, LOCK_EX) != 0) _exit(1);
  if (write(ready, "x", 1) != 1) _exit(1);
  pollfd released{release, POLLIN, 0};
  while (poll(&released, 1, kLongestHoldMilliseconds) < 0 && errno == EINTR) {
  }
  _exit(0);
}

}  // namespace

LockHoldingProcess::LockHoldingProcess(const std::filesystem::path& folder) {
  // Both pipes close on exec, so that a program the test starts holds no
  // end of them.
  int ready[2] = {-1, -1};
  int release[2] = {-1, -1};
  if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(release, O_CLOEXEC) != 0) return;
  child_ = fork();
  if (child_ == 0) {
    close(ready[0]);
    close(release[1]);
    HoldInChild(folder, ready[1], release[0]);
  }
  close(ready[1]);
  close(release[0]);
  release_ = release[1];
  char signal = 0;
  holds_ = child_ > 0 && read(ready[0], &signal, 1) == 1;
  close(ready[0]);
}

LockHoldingProcess::~LockHoldingProcess() { Release(); }

void LockHoldingProcess::Release() {
  if (release_ >= 0) close(release_);
  release_ = -1;
  if (child_ > 0) {
    while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  child_ = -1;
  holds_ = false;
}

}  // namespace globetile::testing
