// An output folder on a full file system: the tile that does not fit fails
// with the path and the system's reason, takes its partial files with it and
// leaves its earlier pair as it was, while the tiles that fit convert; a
// merged pair that fits is written.
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "generated_tile.h"
#include "globe10_fixture.h"
#include "small_file_system.h"
#include "tool_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLarge = "E120N45.AVG";  // band 1: about 1.4 MB of output
constexpr const char* kSmall = "E010N85.AVG";  // band 5: about 0.25 MB

class FullFileSystem : public ToolFixture {
 protected:
  fs::path Folder() const { return destination_.Path() / "small"; }

  std::string FailureLine(const fs::path& tile, const std::string& failure) const {
    return tile.string() + ": " + failure + ": No space left on device\n";
  }
};

TEST_F(FullFileSystem, TileThatDoesNotFitFailsAndTheNextOneConverts) {
  fs::create_directory(Folder());
  const SmallFileSystem disk(Folder(), "size=1m");
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  PlaceOldPair(Folder(), kLarge);
  const fs::path large = Tile(kLarge);
  const fs::path small = Tile(kSmall);

  // One worker, so the small tile is written only after the large one failed.
  const ProgramRun run = Run({"-j", "1", "-o", Folder().string(), large.string(), small.string()});

  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardError,
            FailureLine(large, "Cannot write " + (Folder() / "E120N45a.mif").string()));
  ExpectOldPair(Folder(), kLarge);
  ExpectConverted(Folder(), kSmall);
  EXPECT_EQ(FileNamesIn(Folder()), (std::vector<std::string>{"E010N85a.mid", "E010N85a.mif",
                                                             "E120N45a.mid", "E120N45a.mif"}));
}

// Fills every free inode of `folder`; returns how many files that took.
int UseUpInodes(const fs::path& folder) {
  int count = 0;
  for (;; ++count) {
    std::ofstream filler(folder / ("filler" + std::to_string(count)));
    if (!filler) return count;
  }
}

TEST_F(FullFileSystem, NoFileCanBeCreatedWhenNoInodeIsLeft) {
  fs::create_directory(Folder());
  const SmallFileSystem disk(Folder(), "size=1m,nr_inodes=16");
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  PlaceOldPair(Folder(), kSmall);
  ASSERT_GT(UseUpInodes(Folder()), 0);
  const std::vector<std::string> before = FileNamesIn(Folder());
  const fs::path small = Tile(kSmall);

  const ProgramRun run = Run({"-o", Folder().string(), small.string()});

  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardError, FailureLine(small, "Cannot create a file in " + Folder().string()));
  ExpectOldPair(Folder(), kSmall);
  EXPECT_EQ(FileNamesIn(Folder()), before);
}

// Squares cut one after the other into a folder with room for some: each one
// that does not fit fails alone, and no tile stands there half written.
TEST_F(FullFileSystem, SquaresThatDoNotFitFailEachAndLeaveNoPartialTile) {
  fs::create_directory(Folder());
  const SmallFileSystem disk(Folder(), "size=128k");
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  const fs::path file = source_.Path() / "g10g";
  WriteSparseGlobe10(file, KnownGlobe10Name("g10g"), {});

  const ProgramRun run = RunProgram(
      GLOBETILE_CUT_PATH,
      {"-q", "-j", "1", "--squares", "E000N49:E009N49", "-o", Folder().string(), file.string()},
      source_.Path());

  EXPECT_EQ(run.exitStatus, 1);
  const std::vector<std::string> written = FileNamesIn(Folder());
  EXPECT_GT(written.size(), 0u);
  EXPECT_LT(written.size(), 10u);
  for (const std::string& name : written) {
    EXPECT_EQ(fs::file_size(Folder() / name), 28800u) << name;
  }
  std::size_t failures = 0;
  std::istringstream lines(run.standardError);
  for (std::string line; std::getline(lines, line); ++failures) {
    EXPECT_TRUE(line.ends_with(": No space left on device")) << line;
  }
  EXPECT_EQ(written.size() + failures, 10u) << run.standardError;
}

// Fills `folder`'s file system but for `bytes`.
void LeaveFree(const fs::path& folder, std::uintmax_t bytes) {
  struct statvfs status {};
  ASSERT_EQ(statvfs(folder.c_str(), &status), 0);
  const std::uintmax_t free = std::uintmax_t{status.f_bfree} * status.f_frsize;
  ASSERT_GT(free, bytes);
  const int filler = open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(filler, 0);
  EXPECT_EQ(posix_fallocate(filler, 0, static_cast<off_t>(free - bytes)), 0);
  close(filler);
}

// The room the merge reserves ahead of its claims would not fit beside the
// pair; on ext4 a reservation that fails keeps what it took, which the last
// bytes then lack. The pair is written all the same, as it is where there
// is room.
TEST_F(FullFileSystem, AMergedPairThatFitsIsWrittenWhereTheRoomReservedAheadDoesNot) {
  const std::vector<std::string> tiles = CopiesOfTile(source_.Path(), Tile(kLarge), 4);
  const auto merge = [&](const fs::path& folder) {
    std::vector<std::string> arguments{"-q", "-j", "4", "--merge", "m", "-o", folder.string()};
    arguments.insert(arguments.end(), tiles.begin(), tiles.end());
    return Run(arguments);
  };
  const fs::path roomy = destination_.Path() / "roomy";
  ASSERT_EQ(merge(roomy).exitStatus, 0);
  const std::uintmax_t pairBytes =
      fs::file_size(roomy / "ma.mif") + fs::file_size(roomy / "ma.mid");
  fs::create_directory(Folder());
  const std::uintmax_t diskBytes = 2 * pairBytes + (8 << 20);
  const SmallFileSystem disk(Folder(),
                             SmallFileSystem::Ext4Image{destination_.Path() / "ext4", diskBytes});
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  // Beside the pair, what ext4 keeps for itself (2 % of the disk) and the
  // blocks of the pair's extents and its folder.
  LeaveFree(Folder(), pairBytes + diskBytes / 50 + (320 << 10));

  const ProgramRun run = merge(Folder() / "o");

  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  for (const char* name : {"ma.mif", "ma.mid"}) {
    EXPECT_TRUE(FileBytes(Folder() / "o" / name) == FileBytes(roomy / name)) << name;
  }
}

}  // namespace
}  // namespace globetile::testing
