// A tile whose name and kind of file passed the tool's checks but which has
// vanished or cannot be read by the time its turn comes: that tile fails with
// its path and the system's reason, the other tiles convert, and the failing
// tile's earlier pair stays as it was.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tool_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFailing = "E150N45.AVG";

int LineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class UnreadableTile : public ToolFixture {
 protected:
  void ExpectOnlyTheFailingTileFailed(const ProgramRun& run, const std::string& error,
                                      std::vector<std::string> convertedTiles) {
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.standardError, error);
    ExpectOldPair(destination_.Path(), kFailing);
    convertedTiles.push_back(kFailing);
    EXPECT_EQ(FileNamesIn(destination_.Path()), PairFileNames(convertedTiles))
        << "a file other than the pairs is left";
  }
};

TEST_F(UnreadableTile, TileDeletedAfterTheNameCheck) {
  // One worker takes the tiles in order, so when the first is reported the
  // last is still dozens of tiles away.
  std::vector<std::string> arguments{"-j", "1", "-q", "-o", destination_.Text()};
  std::vector<std::string> converted;
  for (int i = 0; i < 40; ++i) {
    converted.push_back("E1" + std::to_string(10 + i) + "N10.AVG");
    arguments.push_back(Tile(converted.back()).string());
  }
  const fs::path failing = Tile(kFailing);
  arguments.push_back(failing.string());
  PlaceOldPair(destination_.Path(), kFailing);

  RunningProgram program(ConvertToolPath(), arguments, source_.Path());
  program.WaitForOutput();
  fs::remove(failing);
  const ProgramRun run = program.Wait();

  ExpectOnlyTheFailingTileFailed(run,
                                 failing.string() + ": Cannot open the tile " + failing.string() +
                                     ": No such file or directory\n",
                                 converted);
  EXPECT_EQ(LineCount(run.standardOutput), 40) << run.standardOutput;
  ExpectConverted(destination_.Path(), "E149N10.AVG");
}

struct Unreadability {
  const char* name;
  // Makes the tile unreadable; returns why that cannot be done here, or "".
  std::function<std::string(const fs::path& tile)> make;
  const char* failedStep;
  const char* reason;
};

std::string TakeReadPermission(const fs::path& tile) {
  if (geteuid() == 0) return "root reads a file whatever its permissions";
  fs::permissions(tile, fs::perms::none);
  return {};
}

// Reading this process's memory from address 0 fails with EIO, a read error
// after a successful open, as a failing disk gives.
std::string PointAtUnreadableBytes(const fs::path& tile) {
  if (!fs::exists("/proc/self/mem")) return "no /proc/self/mem on this system";
  fs::remove(tile);
  fs::create_symlink("/proc/self/mem", tile);
  return {};
}

// Names the case in test listings instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const Unreadability& kind) { return out << kind.name; }

class UnreadableTileKind : public UnreadableTile,
                           public ::testing::WithParamInterface<Unreadability> {};

TEST_P(UnreadableTileKind, FailsAloneWithTheSystemsReason) {
  const fs::path failing = Tile(kFailing);
  const fs::path other = Tile("E151N45.AVG");
  PlaceOldPair(destination_.Path(), kFailing);
  if (const std::string skip = GetParam().make(failing); !skip.empty()) GTEST_SKIP() << skip;

  const ProgramRun run = Run({"-o", destination_.Text(), failing.string(), other.string()});

  ExpectOnlyTheFailingTileFailed(run,
                                 failing.string() + ": " + GetParam().failedStep + " " +
                                     failing.string() + ": " + GetParam().reason + "\n",
                                 {"E151N45.AVG"});
  ExpectConverted(destination_.Path(), "E151N45.AVG");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableTileKind,
    ::testing::Values(Unreadability{"NoReadPermission", TakeReadPermission, "Cannot open the tile",
                                    "Permission denied"},
                      Unreadability{"ReadError", PointAtUnreadableBytes, "Cannot read the tile",
                                    "Input/output error"}),
    [](const ::testing::TestParamInfo<Unreadability>& param) { return param.param.name; });

}  // namespace
}  // namespace globetile::testing
