// The lock around a pair's renames: other processes wait for it, the threads
// of the holding process share it, and a long share lets other processes in.
#include "engine/common/folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "tile_fixture.h"

namespace globetile {
namespace {

using namespace std::chrono_literals;
using testing::TemporaryFolder;

// Whether another process could take the folder's lock right now.
bool AnotherProcessCouldLock(const TemporaryFolder& folder) {
  const pid_t child = fork();
  if (child == 0) {
    const int descriptor = open(folder.Text().c_str(), O_RDONLY | O_DIRECTORY);
    _exit(descriptor >= 0 && flock(descriptor, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The process's second hold joins the first at once, whichever thread
// takes it, and the system's lock goes only with the last.
TEST(FolderLock, AnotherProcessWaitsUntilTheLastHoldIsGone) {
  const TemporaryFolder folder;
  std::optional<FolderLock> first(folder.Text());
  std::optional<FolderLock> second(folder.Text());
  EXPECT_FALSE(AnotherProcessCouldLock(folder));
  first.reset();
  EXPECT_FALSE(AnotherProcessCouldLock(folder)) << "released while a hold was left";
  second.reset();
  EXPECT_TRUE(AnotherProcessCouldLock(folder));
}

TEST(FolderLock, ALongShareTakesNoNewThreadUntilReleased) {
  const TemporaryFolder folder;
  std::optional<FolderLock> first(folder.Text());
  std::this_thread::sleep_for(30ms);
  std::atomic<bool> joined{false};
  std::thread late([&] {
    const FolderLock lock(folder.Text());
    joined = true;
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(joined) << "a thread joined a lock held for longer than a share may last";
  first.reset();
  late.join();
  EXPECT_TRUE(joined);
  EXPECT_TRUE(AnotherProcessCouldLock(folder));
}

}  // namespace
}  // namespace globetile
