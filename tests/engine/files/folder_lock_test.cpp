// The lock around a pair's renames: other processes wait for it, the threads
// of the holding process share it, and a long share lets other processes in.
// A wait for another process ends on request; a lock that cannot be had
// keeps the renames back.
#include "engine/files/folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "descriptor_shortage.h"
#include "engine/files/folder_lock_wait.h"
#include "lock_holding_process.h"
#include "tile_fixture.h"

namespace globetile {
namespace {

using namespace std::chrono_literals;
using testing::DescriptorShortage;
using testing::LockHoldingProcess;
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

// Sets what a wait answers to for as long as it lives; a test that forgot
// would leave the next one a stop that never comes.
class FolderLockWaitSet {
 public:
  explicit FolderLockWaitSet(FolderLockWait wait) { SetFolderLockWait(std::move(wait)); }
  ~FolderLockWaitSet() { SetFolderLockWait({}); }
  FolderLockWaitSet(const FolderLockWaitSet&) = delete;
  FolderLockWaitSet& operator=(const FolderLockWaitSet&) = delete;
};

// A run stopped while another process holds the lock (a run stopped with
// Ctrl-Z, one writing a whole batch) gives its wait up instead of hanging,
// and says once per folder that it waits, however often it waits there.
TEST(FolderLock, WaitForAnotherProcessEndsOnStopAndIsAnnouncedOnce) {
  const TemporaryFolder folder;
  const LockHoldingProcess holder(folder.Path());
  ASSERT_TRUE(holder.Holds());
  std::atomic<bool> stop{false};
  std::vector<std::string> announced;
  const FolderLockWaitSet wait(
      {[&] { return stop.load(); }, [&](const std::string& text) { announced.push_back(text); }});

  std::thread stopper([&] {
    std::this_thread::sleep_for(1s);  // past the moment a wait is announced
    stop = true;
  });
  const FolderLock first(folder.Text());
  stopper.join();
  EXPECT_TRUE(first.Stopped());
  EXPECT_EQ(first.Failure(),
            "Not written: stopped while waiting for another run writing into " + folder.Text());

  stop = false;
  stopper = std::thread([&] {
    std::this_thread::sleep_for(1s);
    stop = true;
  });
  const FolderLock second(folder.Text());
  stopper.join();
  EXPECT_TRUE(second.Stopped());
  EXPECT_EQ(announced, std::vector<std::string>{folder.Text()});
}

// Out of descriptors is no file system without locks: the renames must not
// go ahead unlocked. Nor does the refusal leave a hold behind.
TEST(FolderLock, FolderThatCannotBeOpenedKeepsTheRenamesBack) {
  const TemporaryFolder folder;
  {
    const DescriptorShortage noDescriptorLeft(0);
    const FolderLock lock(folder.Text());
    EXPECT_EQ(lock.Failure(), "Cannot lock the folder " + folder.Text() + ": Too many open files");
    EXPECT_FALSE(lock.Stopped());
  }
  EXPECT_TRUE(AnotherProcessCouldLock(folder));
  {
    const FolderLock lock(folder.Text());
    EXPECT_EQ(lock.Failure(), "");
    EXPECT_FALSE(AnotherProcessCouldLock(folder));
  }
  EXPECT_TRUE(AnotherProcessCouldLock(folder));

  const FolderLock missing((folder.Path() / "gone").string());
  EXPECT_EQ(missing.Failure(),
            "Cannot lock the folder " + folder.Text() + "/gone: No such file or directory");
}

}  // namespace
}  // namespace globetile
