// Two runs that write the same pair into one folder at the same time (two
// scripts, or the desktop program and a script): whichever commits last, the
// folder holds the pair of one conversion, never the geometry of one beside
// the attributes of the other.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/mif/output_names.h"
#include "tool_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

// Many small tiles, eight at a time: each run keeps renaming files in the
// folder, so the renames of the two runs take turns in the kernel, as they do
// for whole directories of tiles.
constexpr int kTileCount = 24;
// A mixed pair showed in most rounds before the commits were serialised.
constexpr int kRounds = 20;

struct Pair {
  std::string mif;
  std::string mid;
  bool operator==(const Pair&) const = default;
};

int LinesStartingWith(const std::string& text, const std::string& start) {
  int count = text.starts_with(start) ? 1 : 0;
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    if (text.compare(at + 1, start.size(), start) == 0) ++count;
  }
  return count;
}

int ObjectCount(const std::string& mif) {
  return LinesStartingWith(mif, "RECT ") + LinesStartingWith(mif, "POINT ");
}

int LineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

using Pairs = std::map<std::string, Pair>;  // by tile name

class ConcurrentRuns : public ToolFixture {
 protected:
  // Every value the same: fused, one rectangle per row; unfused, one per cell.
  void SetUp() override {
    for (int longitude = 110; longitude < 110 + kTileCount; ++longitude) {
      std::string& name = tileNames_.emplace_back("E");
      name += std::to_string(longitude);
      name += "N85.AVG";
      Tile(name);
    }
  }

  RunningProgram Start(bool fuse, const fs::path& folder) const {
    std::vector<std::string> arguments{"-j", "8", "-q", "-o", folder.string(), source_.Text()};
    if (fuse) arguments.insert(arguments.begin(), "--fuse");
    return RunningProgram(ConvertToolPath(), arguments, source_.Path());
  }

  Pairs PairsIn(const fs::path& folder) const {
    Pairs pairs;
    for (const std::string& tileName : tileNames_) {
      const OutputNames names = DeriveOutputNames(tileName);
      pairs[tileName] = {FileBytes(folder / names.mifFileName),
                         FileBytes(folder / names.midFileName)};
    }
    return pairs;
  }

  Pairs WrittenAlone(bool fuse) const {
    const TemporaryFolder folder;
    const ProgramRun run = Start(fuse, folder.Path()).Wait();
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    return PairsIn(folder.Path());
  }

  std::vector<std::string> tileNames_;
};

TEST_F(ConcurrentRuns, FusedAndUnfusedRunsIntoOneFolderLeaveEachPairFromOneConversion) {
  const Pairs fused = WrittenAlone(true);
  const Pairs unfused = WrittenAlone(false);

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    RunningProgram fusing = Start(true, destination_.Path());
    RunningProgram notFusing = Start(false, destination_.Path());
    const ProgramRun fusingRun = fusing.Wait();
    const ProgramRun notFusingRun = notFusing.Wait();
    ASSERT_EQ(fusingRun.exitStatus, 0) << fusingRun.standardError;
    ASSERT_EQ(notFusingRun.exitStatus, 0) << notFusingRun.standardError;

    for (const auto& [tileName, written] : PairsIn(destination_.Path())) {
      ASSERT_EQ(ObjectCount(written.mif), LineCount(written.mid))
          << tileName << ": the geometry of one run stands beside the attributes of the other";
      ASSERT_TRUE(written == fused.at(tileName) || written == unfused.at(tileName)) << tileName;
    }
    ASSERT_EQ(FileNamesIn(destination_.Path()), PairFileNames(tileNames_));
  }
}

}  // namespace
}  // namespace globetile::testing
