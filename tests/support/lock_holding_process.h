#pragma once

#include <sys/types.h>

#include <filesystem>

namespace globetile::testing {

// Another run holding a folder's lock: a process of its own that takes the
// lock before the constructor returns and holds it until Release, until this
// object goes away, or for 20 seconds at most.
class LockHoldingProcess {
 public:
  explicit LockHoldingProcess(const std::filesystem::path& folder);
  ~LockHoldingProcess();
  LockHoldingProcess(const LockHoldingProcess&) = delete;
  LockHoldingProcess& operator=(const LockHoldingProcess&) = delete;

  // False when the process could not take the lock.
  bool Holds() const { return holds_; }
  void Release();

 private:
  pid_t child_ = -1;
  int release_ = -1;  // the process lets go when this end is closed
  bool holds_ = false;
};

}  // namespace globetile::testing
