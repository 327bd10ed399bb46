#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace globetile {

// Memory each worker keeps for itself from one job to the next, made on its
// first use: taken anew for each job, large blocks freed on one thread and
// taken on another stay with the allocator's arenas. Kept here, not in a
// thread_local: glibc ends the process when it finds no memory to register
// a thread's destructor, where this throws.
template <typename Memory>
class PerWorker {
 public:
  Memory& OfThisWorker() {
    const std::lock_guard guard(mutex_);
    std::unique_ptr<Memory>& memory = memory_[std::this_thread::get_id()];
    if (!memory) memory = std::make_unique<Memory>();
    return *memory;
  }

 private:
  std::mutex mutex_;
  std::map<std::thread::id, std::unique_ptr<Memory>> memory_;
};

}  // namespace globetile
