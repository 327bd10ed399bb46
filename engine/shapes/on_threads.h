#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace globetile {

// Runs `work` on up to `workers` threads, the calling one among them;
// threads that cannot be started leave their share to the others.
template <typename Work>
void OnThreads(unsigned workers, const Work& work) {
  std::vector<std::jthread> threads;
  try {
    for (unsigned worker = 1; worker < workers; ++worker) threads.emplace_back(work);
  } catch (const std::system_error&) {
  }
  work();
}

// Makes pieces 0 to `count` - 1 with `make(index)` on up to `workers`
// threads and hands each to `take(index, piece)` on the calling thread in
// their order, as soon as it and those before it are made, so that taking
// them, which only one thread may do, goes on while the others are made.
// At most `ahead` pieces are made before they are taken, which bounds their
// memory. What a maker or `take` throws (no memory) stops the making and is
// thrown here.
template <typename Piece, typename Make, typename Take>
void MakeInOrder(unsigned workers, std::size_t count, std::size_t ahead, const Make& make,
                 const Take& take) {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<Piece>> made(count);
  std::size_t next = 0;   // the next piece to begin
  std::size_t taken = 0;  // the pieces taken so far
  bool stopped = false;
  std::exception_ptr failure;
  ahead = std::max<std::size_t>(ahead, 1);
  const auto stop = [&](std::exception_ptr thrown) {
    const std::lock_guard guard(mutex);
    if (!failure) failure = thrown;
    stopped = true;
    changed.notify_all();
  };
  const auto maker = [&] {
    std::unique_lock lock(mutex);
    while (true) {
      changed.wait(lock, [&] { return stopped || next >= count || next < taken + ahead; });
      if (stopped || next >= count) return;
      const std::size_t index = next++;
      lock.unlock();
      std::optional<Piece> piece;
      try {
        piece.emplace(make(index));
      } catch (...) {
        stop(std::current_exception());
        return;
      }
      lock.lock();
      made[index] = std::move(piece);
      changed.notify_all();
    }
  };
  // Threads that cannot be started, for want of threads or of memory,
  // leave their share to the others.
  std::vector<std::jthread> threads;
  try {
    threads.reserve(workers);
    for (unsigned worker = 0; worker < workers; ++worker) threads.emplace_back(maker);
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  if (threads.empty()) {
    for (std::size_t index = 0; index < count; ++index) take(index, make(index));
    return;
  }
  try {
    std::unique_lock lock(mutex);
    for (std::size_t index = 0; index < count; ++index) {
      changed.wait(lock, [&] { return stopped || made[index].has_value(); });
      if (stopped) break;
      Piece piece = std::move(*made[index]);
      made[index].reset();
      taken = index + 1;
      changed.notify_all();
      lock.unlock();
      take(index, piece);
      lock.lock();
    }
  } catch (...) {
    stop(std::current_exception());
  }
  stop(nullptr);
  threads.clear();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace globetile
