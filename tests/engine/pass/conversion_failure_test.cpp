// File errors end the conversion, not the program: the caller learns the path
// and the system's reason, no partial file is left, and an existing pair stays
// as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "descriptor_shortage.h"
#include "engine/files/output_file.h"
#include "fifo_input.h"
#include "pass_fixture.h"

namespace globetile {
namespace {

using testing::DescriptorShortage;
using testing::FileBytes;
using testing::FileNamesIn;
using testing::FilledTile;
using testing::FinishesWithoutAWriter;
using testing::MakeFifo;
using testing::PassFixture;
using testing::TemporaryFolder;
using testing::WriteBytes;

const char* const kTile = "E120N45.AVG";  // band 1: large enough to fill a small disk

class ConversionFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture.PlaceTile(kTile, FilledTile(kTile, 321));
    settings = fixture.SettingsFor(kTile, false, false);
  }

  void PlaceOldPair(const std::filesystem::path& folder) {
    WriteBytes(folder / "E120N45a.mif", "old geometry");
    WriteBytes(folder / "E120N45a.mid", "old attributes");
  }

  void ExpectOldPairIntact(const std::filesystem::path& folder) {
    EXPECT_EQ(FileNamesIn(folder), (std::vector<std::string>{"E120N45a.mid", "E120N45a.mif"}));
    EXPECT_EQ(FileBytes(folder / "E120N45a.mif"), "old geometry");
    EXPECT_EQ(FileBytes(folder / "E120N45a.mid"), "old attributes");
  }

  static void ExpectFailedWithoutCompletion(const PassFixture::Outcome& outcome,
                                            const std::string& failure) {
    EXPECT_FALSE(outcome.report.completed);
    EXPECT_EQ(outcome.report.failure, failure);
    EXPECT_EQ(outcome.report.completionMessage, "");
    for (const auto& status : outcome.statusCalls) EXPECT_EQ(status, "Processing under way");
  }

  PassFixture fixture;
  ConversionSettings settings;
};

TEST_F(ConversionFailure, MissingTile) {
  PlaceOldPair(fixture.Destination().Path());
  settings.tileFileName = "E121N45.AVG";
  const auto outcome = fixture.Convert(settings);
  ExpectFailedWithoutCompletion(outcome, "Cannot open the tile " + fixture.Source().Text() +
                                             "/E121N45.AVG: No such file or directory");
  EXPECT_TRUE(outcome.statusCalls.empty());
  ExpectOldPairIntact(fixture.Destination().Path());
}

// A tile swapped for a FIFO after its name was checked: refused at once, as
// a FIFO would otherwise hold the pass until something writes to it.
TEST_F(ConversionFailure, TileThatIsAFifo) {
  PlaceOldPair(fixture.Destination().Path());
  const auto tile = fixture.Source().Path() / kTile;
  std::filesystem::remove(tile);
  MakeFifo(tile);
  PassFixture::Outcome outcome;
  EXPECT_TRUE(FinishesWithoutAWriter(tile, [&] { outcome = fixture.Convert(settings); }))
      << "the pass waited for a writer to the FIFO";
  ExpectFailedWithoutCompletion(outcome,
                                "Cannot open the tile " + tile.string() + ": Not a regular file");
  EXPECT_TRUE(outcome.statusCalls.empty());
  ExpectOldPairIntact(fixture.Destination().Path());
}

TEST_F(ConversionFailure, MissingDestinationFolder) {
  settings.destinationDirectory = fixture.Destination().Text() + "/absent";
  const auto outcome = fixture.Convert(settings);
  ExpectFailedWithoutCompletion(outcome, "Cannot create a file in " + fixture.Destination().Text() +
                                             "/absent: No such file or directory");
  EXPECT_TRUE(FileNamesIn(fixture.Destination().Path()).empty());
}

TEST_F(ConversionFailure, DestinationThatIsAFile) {
  WriteBytes(fixture.Destination().Path() / "plain", "x");
  settings.destinationDirectory = fixture.Destination().Text() + "/plain";
  const auto outcome = fixture.Convert(settings);
  ExpectFailedWithoutCompletion(outcome, "Cannot create a file in " + fixture.Destination().Text() +
                                             "/plain: Not a directory");
}

// The longest path the system takes, without its terminating zero.
constexpr std::size_t kLongestPath = PATH_MAX - 1;
constexpr std::size_t kOutputNameLength = std::string_view("E120N45a.mif").size();
// The longest folder path in which the pair's final paths still fit.
constexpr std::size_t kLongestFittingFolder = kLongestPath - 1 - kOutputNameLength;

// Folders one inside another below `base` until the innermost one's path is
// `length` characters long; that path.
std::filesystem::path NestedFolder(const std::filesystem::path& base, std::size_t length) {
  constexpr std::size_t kNameLength = 200;  // within any file system's limit on a name
  std::filesystem::path folder = base;
  EXPECT_GT(length, folder.native().size() + 1);
  while (folder.native().size() + 1 < length) {
    const std::size_t room = length - folder.native().size() - 1;  // after the separator
    folder /= std::string(room > kNameLength + 1 ? kNameLength : room, 'd');
    std::filesystem::create_directory(folder);
  }
  EXPECT_EQ(folder.native().size(), length);
  return folder;
}

// The temporary files of a pair, and the link that keeps a replaced file,
// must fit wherever the final names fit.
TEST_F(ConversionFailure, NoneWhereTheFinalPathsJustFit) {
  const auto folder = NestedFolder(fixture.Destination().Path(), kLongestFittingFolder);
  PlaceOldPair(folder);  // so that the replaced files are kept under links
  settings.destinationDirectory = folder.string();
  const auto outcome = fixture.Convert(settings);
  ASSERT_TRUE(outcome.report.completed) << outcome.report.failure;

  ConversionSettings nearby = fixture.SettingsFor(kTile, false, false);
  const auto expected = fixture.Convert(nearby);
  EXPECT_TRUE(outcome.mif == expected.mif);
  EXPECT_TRUE(outcome.mid == expected.mid);
  EXPECT_EQ(FileNamesIn(folder), (std::vector<std::string>{"E120N45a.mid", "E120N45a.mif"}));
}

TEST_F(ConversionFailure, FailedSecondRenameWhereTheFinalPathsJustFitKeepsTheOldGeometryFile) {
  const auto folder = NestedFolder(fixture.Destination().Path(), kLongestFittingFolder);
  WriteBytes(folder / "E120N45a.mif", "old geometry");
  // A folder where the attribute file should go makes the second rename fail.
  std::filesystem::create_directory(folder / "E120N45a.mid");
  settings.destinationDirectory = folder.string();
  const auto outcome = fixture.Convert(settings);
  ExpectFailedWithoutCompletion(
      outcome, "Cannot write " + folder.string() + "/E120N45a.mid: Is a directory");
  EXPECT_EQ(FileBytes(folder / "E120N45a.mif"), "old geometry");
  EXPECT_EQ(FileNamesIn(folder), (std::vector<std::string>{"E120N45a.mid", "E120N45a.mif"}));
}

TEST_F(ConversionFailure, FinalPathsLongerThanTheSystemTakes) {
  const auto folder = NestedFolder(fixture.Destination().Path(), kLongestFittingFolder + 1);
  settings.destinationDirectory = folder.string();
  const auto outcome = fixture.Convert(settings);
  ExpectFailedWithoutCompletion(
      outcome, "Cannot create a file in " + folder.string() + ": File name too long");
  EXPECT_TRUE(FileNamesIn(folder).empty());
}

// A read-only folder: by its permissions for an ordinary user; root ignores
// those, so there it is a file system mounted read-only.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const std::filesystem::path& path) : path_(path) {
    if (geteuid() == 0) {
      mounted_ = mount("tmpfs", path.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
      usable_ = mounted_;
    } else {
      std::filesystem::permissions(
          path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
      usable_ = true;
    }
  }
  ~ReadOnlyFolder() {
    if (mounted_) umount(path_.c_str());
  }
  bool Usable() const { return usable_; }

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
  bool usable_ = false;
};

TEST_F(ConversionFailure, ReadOnlyDestinationFolder) {
  const auto folder = fixture.Destination().Path() / "locked";
  std::filesystem::create_directory(folder);
  ReadOnlyFolder readOnly(folder);
  if (!readOnly.Usable()) GTEST_SKIP() << "cannot mount a read-only file system here";
  settings.destinationDirectory = folder.string();
  const auto outcome = fixture.Convert(settings);
  const std::string reason = geteuid() == 0 ? "Read-only file system" : "Permission denied";
  ExpectFailedWithoutCompletion(outcome,
                                "Cannot create a file in " + folder.string() + ": " + reason);
  EXPECT_TRUE(FileNamesIn(folder).empty());
}

// The pass writes about 1.3 MB for this tile; a limit on the size of any file
// makes a write fail part-way, as a full disk would, for any user.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(ConversionFailure, WriteFailingPartWayKeepsTheExistingPair) {
  PlaceOldPair(fixture.Destination().Path());
  PassFixture::Outcome outcome;
  {
    FileSizeLimit limit(200 * 1024);
    outcome = fixture.Convert(settings);
  }
  ExpectFailedWithoutCompletion(
      outcome, "Cannot write " + fixture.Destination().Text() + "/E120N45a.mif: File too large");
  ASSERT_EQ(outcome.statusCalls.size(), 1u);
  ExpectOldPairIntact(fixture.Destination().Path());
}

// Out of descriptors at the folder's lock is no file system without locks:
// the pair is not committed unlocked. Named temporary files are closed before
// the commit, so only files without a name keep their descriptors up to the
// lock.
TEST_F(ConversionFailure, FolderLockWithoutADescriptorKeepsTheExistingPair) {
  if (std::getenv("GLOBETILE_NAMED_TEMPORARY_FILES") != nullptr || !UnnamedFilesBuilt()) {
    GTEST_SKIP() << "named temporary files leave the lock a descriptor";
  }
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' checks of the pass open descriptors of their own";
#endif
  PlaceOldPair(fixture.Destination().Path());
  PassFixture::Outcome outcome;
  {
    const DescriptorShortage shortage(3);  // the tile, the .mif and the .mid
    outcome = fixture.Convert(settings);
  }
  ExpectFailedWithoutCompletion(
      outcome, "Cannot lock the folder " + fixture.Destination().Text() + ": Too many open files");
  ExpectOldPairIntact(fixture.Destination().Path());
}

TEST_F(ConversionFailure, FullDisk) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  const auto folder = fixture.Destination().Path() / "small";
  std::filesystem::create_directory(folder);
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0) {
    GTEST_SKIP() << "cannot mount a small file system here";
  }
  PlaceOldPair(folder);
  settings.destinationDirectory = folder.string();
  const auto outcome = fixture.Convert(settings);
  ExpectFailedWithoutCompletion(
      outcome, "Cannot write " + folder.string() + "/E120N45a.mif: No space left on device");
  ExpectOldPairIntact(folder);
  umount(folder.c_str());
}

}  // namespace
}  // namespace globetile
