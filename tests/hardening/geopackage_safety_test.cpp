// GeoPackages are as safe as the pairs: SQLite writes each under a locked
// temporary name, and it is put in place whole with its preview. A run
// killed at any instant leaves, once the next run has settled the folder,
// each file old or new and whole, its picture from the same run; a disk
// that fills fails the file with the system's reason and leaves the old
// one as it stood.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "small_file_system.h"
#include "tool_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kTileCount = 24;
// Six trials run in any case. More follow, up to thirty, while no new file or no old one has been
// seen, since where a kill lands depends on the machine.
constexpr int kTrials = 6;
constexpr int kMostTrials = 30;
const char* const kOldGeoPackage = "old geopackage";
const char* const kOldPicture = "old picture";

// The rows of a whole GeoPackage's table, or -1 for a file SQLite does not
// find sound.
int RowsOfWholeFile(const fs::path& path, const std::string& table) {
  sqlite3* database = nullptr;
  int rows = -1;
  // Read-only, so a missing file is an error and is not created. The count then stays -1, as it
  // does when a later step fails.
  if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    // The subquery takes the first row of the integrity check, "ok" for a sound file, so one
    // result row carries both the verdict and the count.
    const std::string sql =
        "SELECT (SELECT integrity_check FROM pragma_integrity_check) = 'ok', count(*) FROM \"" +
        table + "\"";
    if (sqlite3_prepare_v2(database, sql.c_str(), -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW && sqlite3_column_int(check, 0) == 1) {
      rows = sqlite3_column_int(check, 1);
    }
    // The statement goes first, since sqlite3_close refuses while one is open. Both calls accept
    // null, and a failed open can still leave a handle to close.
    sqlite3_finalize(check);
  }
  sqlite3_close(database);
  return rows;
}

// "E100N85.AVG" gives "E100N85a", which names both the files and the table inside. The cut at
// seven characters needs a longitude of three digits and a latitude of two.
std::string Stem(const std::string& tileName) { return tileName.substr(0, 7) + "a"; }

class GeoPackageSafety : public ToolFixture {
 protected:
  void SetUp() override {
    for (int longitude = 100; longitude < 100 + kTileCount; ++longitude) {
      std::string& name = tileNames_.emplace_back("E");
      name += std::to_string(longitude);
      name += "N85.AVG";
      Tile(tileNames_.back());
    }
  }

  // The input is the whole source folder, so every tile lying there at the start belongs to the
  // batch.
  RunningProgram Start(const fs::path& folder) const {
    return RunningProgram(
        ConvertToolPath(),
        {"--format", "gpkg", "--preview", "-j", "8", "-q", "-o", folder.string(), source_.Text()},
        source_.Path());
  }

  // Only two of the four files of a new group, so a .pgw or .png.aux.xml beside an old pair shows
  // up as left over.
  static void PlaceOldGroup(const fs::path& folder, const std::string& tileName) {
    WriteBytes(folder / (Stem(tileName) + ".gpkg"), kOldGeoPackage);
    WriteBytes(folder / (Stem(tileName) + ".png"), kOldPicture);
  }

  std::vector<std::string> tileNames_;
};

TEST_F(GeoPackageSafety, AKilledRunLeavesEachFileOldOrWholeWithItsOwnPicture) {
  std::map<std::string, std::string> pictures;
  {
    // An undisturbed run gives the pictures that the trials compare byte for byte.
    const TemporaryFolder alone;
    ASSERT_EQ(Start(alone.Path()).Wait().exitStatus, 0);
    for (const std::string& tileName : tileNames_) {
      pictures[tileName] = FileBytes(alone.Path() / (Stem(tileName) + ".png"));
    }
  }
  // Made after the reference run and moved out of the source folder, so the runs to be killed,
  // which take that whole folder, do not convert it.
  const fs::path later = Tile("E100N80.AVG");
  fs::rename(later, destination_.Path() / later.filename());
  int newFiles = 0;
  int oldFiles = 0;
  for (int trial = 0; trial < kTrials || ((newFiles == 0 || oldFiles == 0) && trial < kMostTrials);
       ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const TemporaryFolder folder;
    for (const std::string& tileName : tileNames_) PlaceOldGroup(folder.Path(), tileName);
    {
      RunningProgram run = Start(folder.Path());
      if (trial % 2 == 1) run.WaitForOutput();
      // Trials 0 and 1 wait 0 ms, 2 and 3 wait 3 ms, 8 and 9 wait 12 ms, and 10 begins again at 0.
      // Odd trials count from the first output, even ones from the start.
      std::this_thread::sleep_for(std::chrono::milliseconds(trial / 2 % 5 * 3));
      run.SendSignal(SIGKILL);
      // The killed process must be gone before the next run enters the folder.
      run.Wait();
    }
    // Without --preview this run adds a single file, E100N80a.gpkg, to those expected.
    const ProgramRun next = Run({"--format", "gpkg", "-q", "-o", folder.Text(),
                                 (destination_.Path() / later.filename()).string()});
    ASSERT_EQ(next.exitStatus, 0) << next.standardError;

    std::vector<std::string> expectedNames{"E100N80a.gpkg"};
    for (const std::string& tileName : tileNames_) {
      const fs::path geoPackage = folder.Path() / (Stem(tileName) + ".gpkg");
      const std::string picture = FileBytes(folder.Path() / (Stem(tileName) + ".png"));
      if (FileBytes(geoPackage) == kOldGeoPackage) {
        EXPECT_EQ(picture, kOldPicture) << tileName << ": an old file beside a new picture";
        ++oldFiles;
        for (const char* end : {".gpkg", ".png"}) expectedNames.push_back(Stem(tileName) + end);
        continue;
      }
      // Anything but the old bytes must be a sound database with one row for each value of the
      // grid; an unsound one gives -1 and fails here.
      EXPECT_EQ(RowsOfWholeFile(geoPackage, Stem(tileName)), GridOfTile(tileName).ValueCount())
          << tileName << ": not a whole GeoPackage";
      EXPECT_EQ(picture, pictures.at(tileName)) << tileName << ": a new file beside an old picture";
      ++newFiles;
      for (const char* end : {".gpkg", ".pgw", ".png", ".png.aux.xml"}) {
        expectedNames.push_back(Stem(tileName) + end);
      }
    }
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(FileNamesIn(folder.Path()), expectedNames) << "a file of ours is left";
  }
  EXPECT_GT(newFiles, 0) << "no kill came after a commit";
  EXPECT_GT(oldFiles, 0) << "no kill came before the end of the batch";
}

TEST_F(GeoPackageSafety, AFileThatDoesNotFitFailsAndLeavesTheOldOne) {
  const fs::path small = destination_.Path() / "small";
  fs::create_directory(small);
  // Mounted before the old file is written, for a mount hides what the folder held. The local
  // object unmounts it when the test body ends, before the fixture goes.
  const SmallFileSystem disk(small, "size=1m");
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  WriteBytes(small / "E120N45a.gpkg", kOldGeoPackage);
  const fs::path large = Tile("E120N45.AVG");  // band 1: about 2 MB of GeoPackage
  const fs::path fits = Tile("E010N85.AVG");

  // The large tile comes first with one job, so the second file's success shows that the failure
  // did not leave the disk full.
  const ProgramRun run =
      Run({"--format", "gpkg", "-j", "1", "-o", small.string(), large.string(), fits.string()});

  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.standardError, large.string() + ": Cannot write " +
                                   (small / "E120N45a.gpkg").string() +
                                   ": No space left on device\n");
  EXPECT_EQ(FileBytes(small / "E120N45a.gpkg"), kOldGeoPackage);
  EXPECT_EQ(RowsOfWholeFile(small / "E010N85a.gpkg", "E010N85a"),
            GridOfTile("E010N85.AVG").ValueCount());
  EXPECT_EQ(FileNamesIn(small), (std::vector<std::string>{"E010N85a.gpkg", "E120N45a.gpkg"}));
}

}  // namespace
}  // namespace globetile::testing
