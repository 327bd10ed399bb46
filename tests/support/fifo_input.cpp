#include "fifo_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>

namespace globetile::testing {

namespace {

// Far beyond what refusing the FIFO takes, even on a loaded machine.
constexpr std::chrono::seconds kGenerousWait{10};
constexpr std::chrono::milliseconds kReleaseInterval{10};

// Opening for writing without blocking succeeds only while a reader waits in
// its open, and lets that open return; the reader then reads an empty file.
void ReleaseReader(const std::filesystem::path& fifo) {
  const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (writer >= 0) close(writer);
}

}  // namespace

void MakeFifo(const std::filesystem::path& path) {
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path << ": " << std::strerror(errno);
}

bool FinishesWithoutAWriter(const std::filesystem::path& fifo, const std::function<void()>& work) {
  std::future<void> done = std::async(std::launch::async, work);
  const bool finished = done.wait_for(kGenerousWait) == std::future_status::ready;
  while (done.wait_for(kReleaseInterval) != std::future_status::ready) ReleaseReader(fifo);
  done.get();
  return finished;
}

}  // namespace globetile::testing
