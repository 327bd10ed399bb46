// Runs killed with SIGKILL in the middle of a batch that replaces older
// pairs, at whatever instant the kill lands: once the next run into the
// folder has settled what the dead one left, every pair is the old one or
// the new one, whole, and no file of ours is left.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/mif/output_names.h"
#include "globe10_fixture.h"
#include "tool_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kTileCount = 40;
// Every other kill lands 0 to 4 ms after the start, the others as long
// after the first report line, so that some come before the end of a
// batch and some after a commit however busy the machine; trials go on
// past the first few until both were seen.
constexpr int kTrials = 6;
constexpr int kMostTrials = 40;

struct Pair {
  std::string mif;
  std::string mid;
  bool operator==(const Pair&) const = default;
};

class KilledRuns : public ToolFixture {
 protected:
  void SetUp() override {
    for (int longitude = 100; longitude < 100 + kTileCount; ++longitude) {
      std::string& name = tileNames_.emplace_back("E");
      name += std::to_string(longitude);
      name += "N85.AVG";
      Tile(name);
    }
  }

  RunningProgram Start(const fs::path& folder) const {
    return RunningProgram(ConvertToolPath(),
                          {"-j", "8", "-q", "-o", folder.string(), source_.Text()}, source_.Path());
  }

  std::map<std::string, Pair> PairsIn(const fs::path& folder) const {
    std::map<std::string, Pair> pairs;
    for (const std::string& tileName : tileNames_) {
      const OutputNames names = DeriveOutputNames(tileName);
      pairs[tileName] = {FileBytes(folder / names.mifFileName),
                         FileBytes(folder / names.midFileName)};
    }
    return pairs;
  }

  std::vector<std::string> tileNames_;
};

TEST_F(KilledRuns, EveryPairIsOldOrNewOnceTheNextRunHasSettledTheFolder) {
  std::map<std::string, Pair> converted;
  {
    const TemporaryFolder alone;
    ASSERT_EQ(Start(alone.Path()).Wait().exitStatus, 0);
    converted = PairsIn(alone.Path());
  }
  const Pair old{"old geometry", "old attributes"};
  // Another tile, in the same folder, for the run after the kill.
  const fs::path later = Tile("E100N80.AVG");
  fs::rename(later, destination_.Path() / later.filename());
  int replacedPairs = 0;
  int oldPairs = 0;
  for (int trial = 0;
       trial < kTrials || ((replacedPairs == 0 || oldPairs == 0) && trial < kMostTrials); ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const TemporaryFolder folder;
    for (const std::string& tileName : tileNames_) PlaceOldPair(folder.Path(), tileName);
    {
      RunningProgram run = Start(folder.Path());
      if (trial % 2 == 1) run.WaitForOutput();
      std::this_thread::sleep_for(std::chrono::milliseconds(trial / 2 % 5));
      run.SendSignal(SIGKILL);
      run.Wait();
    }
    const ProgramRun next =
        Run({"-q", "-o", folder.Text(), (destination_.Path() / later.filename()).string()});
    ASSERT_EQ(next.exitStatus, 0) << next.standardError;

    for (const auto& [tileName, pair] : PairsIn(folder.Path())) {
      ASSERT_TRUE(pair == old || pair == converted.at(tileName))
          << tileName << ": a pair of two runs, or of no run";
      replacedPairs += pair == old ? 0 : 1;
      oldPairs += pair == old ? 1 : 0;
    }
    std::vector<std::string> tileNames = tileNames_;
    tileNames.push_back("E100N80.AVG");
    EXPECT_EQ(FileNamesIn(folder.Path()), PairFileNames(tileNames)) << "a file of ours is left";
  }
  EXPECT_GT(replacedPairs, 0) << "no kill came after a commit";
  EXPECT_GT(oldPairs, 0) << "no kill came before the end of the batch";
}

// Squares of a .gz replace earlier pairs, which are kept until the file's
// checksum at its end holds, then let go in one step: a kill at any instant
// leaves, once the next run has settled the folder, every earlier pair back
// or none, each pair whole, and no file of ours. (The instant of the step
// itself is aimed at in the pair commit's tests.)
TEST_F(KilledRuns, KeptPairsOfAGzipFileComeBackAllOrNone) {
  const fs::path gzipped = source_.Path() / "g10g.gz";
  {
    const fs::path raw = source_.Path() / "g10g";
    WriteSparseGlobe10(raw, KnownGlobe10Name("g10g"), {});
    GzipFile(raw, gzipped);
    fs::remove(raw);
  }
  const std::vector<std::string> options{"-q", "-j", "4", "--fuse", "--squares", "E000N40:E019N44"};
  std::vector<std::string> tileNames;  // in the order of the report
  for (int latitude = 44; latitude >= 40; --latitude) {
    for (int longitude = 0; longitude < 20; ++longitude) {
      char name[16];
      std::snprintf(name, sizeof name, "E%03dN%02d.AVG", longitude, latitude);
      tileNames.emplace_back(name);
    }
  }
  const auto start = [&](const fs::path& folder) {
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(), {"-o", folder.string(), gzipped.string()});
    return RunningProgram(ConvertToolPath(), arguments, source_.Path());
  };
  // The kills land from the first square's line to past the end of the run,
  // the file's checksum and the let-go included; a kill after the end finds
  // nothing left to do.
  std::map<std::string, std::string> converted;
  std::chrono::steady_clock::duration afterFirstLine{};
  {
    const TemporaryFolder alone;
    RunningProgram run = start(alone.Path());
    run.WaitForOutput();
    const auto firstLine = std::chrono::steady_clock::now();
    ASSERT_EQ(run.Wait().exitStatus, 0);
    afterFirstLine = std::chrono::steady_clock::now() - firstLine;
    converted = FolderContents(alone.Path());
  }
  const fs::path later = Tile("E100N80.AVG");
  int allBack = 0;
  int noneBack = 0;
  for (int trial = 0; trial < kTrials || ((allBack == 0 || noneBack == 0) && trial < kMostTrials);
       ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const TemporaryFolder folder;
    for (const std::string& tileName : tileNames) PlaceOldPair(folder.Path(), tileName);
    const std::map<std::string, std::string> old = FolderContents(folder.Path());
    {
      RunningProgram run = start(folder.Path());
      run.WaitForOutput();
      // Longer as the trials go on, for a machine slower than it was.
      std::this_thread::sleep_for(afterFirstLine * (trial % 6) * (1 + trial / 6) / 4);
      run.SendSignal(SIGKILL);
      run.Wait();
    }
    const ProgramRun next = Run({"-q", "-o", folder.Text(), later.string()});
    ASSERT_EQ(next.exitStatus, 0) << next.standardError;

    std::map<std::string, std::string> settled = FolderContents(folder.Path());
    settled.erase("E100N80a.mif");
    settled.erase("E100N80a.mid");
    const bool back = settled == old;
    ASSERT_TRUE(back || settled == converted) << "some earlier pairs came back and others not";
    (back ? allBack : noneBack) += 1;
  }
  EXPECT_GT(allBack, 0) << "no kill came before the pairs were let go";
  EXPECT_GT(noneBack, 0) << "no kill came after the pairs were let go";
}

}  // namespace
}  // namespace globetile::testing
