// A run that finds another process writing into its folder (a long batch, a
// run stopped with Ctrl-Z) waits for it and says so once; Ctrl-C and SIGTERM
// still end the wait, and the pairs that waited are not written.
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "lock_holding_process.h"
#include "tool_fixture.h"

namespace globetile::testing {
namespace {

// Two more than the -j 4 that Start() passes, so one tile per worker does not cover the batch.
constexpr int kTileCount = 6;

class LockWait : public ToolFixture {
 protected:
  // The file names are taken from the paths that CopiesOfTile returns, because PairFileNames and
  // ExpectConverted work from tile names, not paths.
  void SetUp() override {
    tiles_ = CopiesOfTile(source_.Path(), Tile("E099N10.AVG"), kTileCount);
    for (const std::string& tile : tiles_) {
      tileNames_.push_back(std::filesystem::path(tile).filename().string());
    }
  }

  // Returns while the program may still be running, unlike Run(), so a test can signal it or
  // release the lock before calling Wait().
  RunningProgram Start() const {
    std::vector<std::string> arguments{"-q", "-j", "4", "-o", destination_.Text()};
    arguments.insert(arguments.end(), tiles_.begin(), tiles_.end());
    return RunningProgram(ConvertToolPath(), arguments, source_.Path());
  }

  // The tests compare standard error for equality with text holding this line once, so a repeated
  // notice fails them.
  std::string WaitingLine() const {
    return "globetile-convert: waiting for another run writing into " + destination_.Text() + "\n";
  }

  std::vector<std::string> tiles_;
  std::vector<std::string> tileNames_;
};

TEST_F(LockWait, StopWhileWaitingEndsTheRunWithNothingWritten) {
  for (const int signalNumber : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signalNumber));
    // Held until the iteration ends, so only the signal can end the wait.
    const LockHoldingProcess otherRun(destination_.Path());
    ASSERT_TRUE(otherRun.Holds());
    RunningProgram program = Start();
    // The signal has to follow this notice; sent earlier, it could end the run before it ever
    // waited for the lock.
    program.WaitForErrorText(WaitingLine());
    program.SendSignal(signalNumber);
    const ProgramRun run = program.Wait();

    // SIGINT is 2 and gives 130, SIGTERM is 15 and gives 143.
    EXPECT_EQ(run.exitStatus, 128 + signalNumber) << run.standardError;
    EXPECT_EQ(run.standardError, WaitingLine() + "globetile-convert: interrupted; " +
                                     std::to_string(kTileCount) + " tiles were not converted\n");
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(FileNamesIn(destination_.Path()), std::vector<std::string>{});
  }
}

TEST_F(LockWait, WaitEndsWhenTheOtherRunLetsGo) {
  LockHoldingProcess otherRun(destination_.Path());
  ASSERT_TRUE(otherRun.Holds());
  RunningProgram program = Start();
  program.WaitForErrorText(WaitingLine());
  // Released only after the notice was seen, so the run has met the held lock.
  otherRun.Release();
  const ProgramRun run = program.Wait();

  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardError, WaitingLine());
  EXPECT_EQ(Lines(run.standardOutput).size(), static_cast<std::size_t>(kTileCount));
  EXPECT_EQ(FileNamesIn(destination_.Path()), PairFileNames(tileNames_));
  for (const std::string& tileName : tileNames_) ExpectConverted(destination_.Path(), tileName);
}

}  // namespace
}  // namespace globetile::testing
