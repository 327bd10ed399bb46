// Files of squares as inputs: what a path names, which squares a file offers,
// and a square converted straight from its file by the pass, as the tools
// and the desktop program convert it.
#include "engine/globe10/square_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/globe10/globe10_reader.h"
#include "engine/globe10/square_cut.h"
#include "engine/pass/square_file_pass.h"
#include "globe10_fixture.h"
#include "pass/pass_fixture.h"
#include "tile_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kBand = 20;
constexpr int kLandSquare = 11;  // E011N20, the one square of band 20 with land

// The files are written once for all the tests: a .gz of full size takes a
// moment to make.
class SquareFileTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    files_ = new TemporaryFolder;
    // g10g (0 to 90 east, 0 to 50 north) with band 20 ocean but for E011N20.
    const Globe10FileName name = KnownGlobe10Name("g10g");
    WriteSparseGlobe10(files_->Path() / "g10g", name,
                       OceanBandWithOneLandSquare(name, kBand, kLandSquare));
    GzipFile(files_->Path() / "g10g", files_->Path() / "g10g.gz");
  }
  static void TearDownTestSuite() {
    delete files_;
    files_ = nullptr;
  }

  // The .gz with its checksum broken: its data inflates whole, and the damage
  // shows only at its end.
  fs::path DamagedCopy() const {
    const fs::path damaged = damagedFolder_.Path() / "g10g.gz";
    std::string bytes = FileBytes(gzipped_);
    bytes[bytes.size() - 8] = static_cast<char>(bytes[bytes.size() - 8] ^ 1);
    WriteBytes(damaged, bytes);
    return damaged;
  }

  static TemporaryFolder* files_;
  TemporaryFolder source_;
  TemporaryFolder damagedFolder_;
  const fs::path plain_ = files_->Path() / "g10g";
  const fs::path gzipped_ = files_->Path() / "g10g.gz";
};

TemporaryFolder* SquareFileTest::files_ = nullptr;

TEST_F(SquareFileTest, PathNamesASquareOnlyInsideAFileOfSquares) {
  const fs::path folderLikeAFile = source_.Path() / "a10g";
  fs::create_directory(folderLikeAFile);
  struct Case {
    std::string path;
    bool named;
    const char* tileFileName;
  };
  const Case cases[] = {
      {(gzipped_ / "E011N20.AVG").string(), true, "E011N20.AVG"},
      {(plain_ / "e011n20.max").string(), true, "E011N20.MAX"},
      {"missing/B10B.GZ/W100N10.Min", true, "W100N10.MIN"},
      {(plain_ / "E011N20.SW").string(), false, ""},  // no discrete kind in GLOBE 1.0
      {(plain_ / "E011N20.AVGX").string(), false, ""},
      {(plain_ / "E200N20.AVG").string(), false, ""},  // no such square
      {(source_.Path() / "E011N20.AVG").string(), false, ""},
      {(folderLikeAFile / "E011N20.AVG").string(), false, ""},
      {(source_.Path() / "q10g" / "E011N20.AVG").string(), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::optional<SquareInFile> square = ReadSquareInFile(c.path);
    ASSERT_EQ(square.has_value(), c.named);
    if (!c.named) continue;
    EXPECT_EQ(square->filePath, fs::path(c.path).parent_path().string());
    EXPECT_EQ(square->tile.fileName, c.tileFileName);
    EXPECT_EQ(FactsOf(square->tile.kind).nameEnd, std::string(c.tileFileName).substr(8));
  }
  EXPECT_TRUE(IsSquareFile(gzipped_.string()));
  EXPECT_FALSE(IsSquareFile(folderLikeAFile.string()));
}

TEST_F(SquareFileTest, ListsTheSquaresThatHoldDataInTheThreeKinds) {
  for (const fs::path& file : {plain_, gzipped_}) {
    SCOPED_TRACE(file.string());
    const SquareListing listing = ListSquaresHoldingData(file.string());
    EXPECT_EQ(listing.failure, "");
    // Every square of the other bands holds sea-level land; of band 20 one.
    EXPECT_EQ(listing.tileFileNames.size(), 3u * (90 * 50 - 90 + 1));
    const auto listed = [&](const std::string& name) {
      return std::count(listing.tileFileNames.begin(), listing.tileFileNames.end(), name);
    };
    for (const char* kind : {".AVG", ".MIN", ".MAX"}) {
      EXPECT_EQ(listed(std::string("E011N20") + kind), 1) << kind;
      EXPECT_EQ(listed(std::string("E010N20") + kind), 0) << kind;
    }
    EXPECT_EQ(listing.tileFileNames.front(), "E000N49.AVG");
    EXPECT_EQ(listing.tileFileNames.back(), "E089N00.MAX");
  }
}

TEST_F(SquareFileTest, FileThatCannotBeReadWholeListsNothingAndSaysWhy) {
  const fs::path short_ = damagedFolder_.Path() / "f10g";
  WriteBytes(short_, "too short");
  const fs::path damaged = DamagedCopy();
  const struct {
    fs::path path;
    std::string failure;
  } cases[] = {
      {short_, "Cannot use " + short_.string() +
                   ": a GLOBE 1.0 file of 6000 rows holds "
                   "129600000 bytes, this one holds 9"},
      {damaged,
       "Cannot read " + damaged.string() + ": the gzip stream is corrupt (incorrect data check)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    const SquareListing listing = ListSquaresHoldingData(c.path.string());
    EXPECT_EQ(listing.failure, c.failure);
    EXPECT_TRUE(listing.tileFileNames.empty());
  }
}

// The pass takes a source directory that is a file of squares for that
// file's square: the very pair that its cut tile converts to.
TEST_F(SquareFileTest, PassConvertsASquareStraightAsItsCutTile) {
  Globe10Reader reader(plain_.string(), KnownGlobe10Name("g10g"));
  Globe10Band band;
  ASSERT_TRUE(reader.ReadBand(kBand, band)) << reader.Error();
  for (const TileKind kind : {TileKind::kAverage, TileKind::kMaximum}) {
    for (const bool fuse : {false, true}) {
      const std::string tileName = "E011N20" + std::string(FactsOf(kind).suffix);
      SCOPED_TRACE(tileName + (fuse ? " fused" : ""));
      PassFixture fromTile;
      fromTile.PlaceTile(tileName, CutSquare(band, {kLandSquare, kBand}, kind).values);
      ConversionSettings tileSettings = fromTile.SettingsFor(tileName, fuse, true);
      const PassFixture::Outcome expected = fromTile.Convert(tileSettings);
      ASSERT_TRUE(expected.report.completed) << expected.report.failure;

      PassFixture straight;
      ConversionSettings squareSettings = straight.SettingsFor(tileName, fuse, true);
      squareSettings.sourceDirectory = gzipped_.string();
      const PassFixture::Outcome got = straight.Convert(squareSettings);
      ASSERT_TRUE(got.report.completed) << got.report.failure;
      EXPECT_EQ(got.mif, expected.mif);
      EXPECT_EQ(got.mid, expected.mid);
      EXPECT_EQ(got.statusCalls, expected.statusCalls);
      EXPECT_EQ(got.report.warning, "");
    }
  }
}

// A square of a latitude band whose cells are wider than GLOBE's, named by
// path and converted in the native grid: it is cut in the grid it is
// converted in, every one of its 120 x 120 GLOBE cells an object.
TEST(SquareFilePass, ASquareConvertedInTheNativeGridIsCutInIt) {
  const TemporaryFolder folder;
  const Globe10FileName name = KnownGlobe10Name("c10g");
  WriteSparseGlobe10(folder.Path() / "c10g", name, OceanBandWithOneLandSquare(name, 60, 6));
  RunPlan plan;
  plan.options.nativeGrid = true;
  plan.format = PlannedFormat(DefaultOutputFormat(), plan);
  plan.destination = folder.Path().string();
  const SquareInFile square{(folder.Path() / "c10g").string(),
                            SquareTileName({6, 60}, TileKind::kAverage)};
  const ConversionReport report = ConvertSquareInFile(square, plan, StatusHook());
  ASSERT_TRUE(report.completed) << report.failure;
  EXPECT_EQ(report.valueCount, 120 * 120);
  EXPECT_EQ(report.objectCount, 120 * 120);
}

// Damage that only the checksum at the file's end shows: an earlier pair the
// square replaced comes back, a new one stays, and the warning says which,
// in the tools' words.
TEST_F(SquareFileTest, ChecksumFailureAfterThePairIsWrittenIsWarnedOf) {
  const fs::path damaged = DamagedCopy();
  const std::string damage =
      "Cannot read " + damaged.string() + ": the gzip stream is corrupt (incorrect data check); ";
  for (const bool earlierPair : {true, false}) {
    SCOPED_TRACE(earlierPair ? "over an earlier pair" : "into an empty folder");
    PassFixture pass;
    const fs::path out = pass.Destination().Path();
    if (earlierPair) {
      WriteBytes(out / "E011N20a.mif", "earlier mif");
      WriteBytes(out / "E011N20a.mid", "earlier mid");
    }
    ConversionSettings settings = pass.SettingsFor("E011N20.AVG", false, true);
    settings.sourceDirectory = damaged.string();
    const PassFixture::Outcome outcome = pass.Convert(settings);
    EXPECT_TRUE(outcome.report.completed) << outcome.report.failure;
    EXPECT_TRUE(outcome.report.damaged);
    EXPECT_EQ(FileNamesIn(out), (std::vector<std::string>{"E011N20a.mid", "E011N20a.mif"}));
    if (earlierPair) {
      EXPECT_EQ(FileBytes(out / "E011N20a.mif"), "earlier mif");
      EXPECT_EQ(FileBytes(out / "E011N20a.mid"), "earlier mid");
      EXPECT_EQ(outcome.report.warning,
                damage +
                    "the 1 pair written from it before the damage showed replaced an earlier "
                    "one, which is back");
    } else {
      EXPECT_EQ(outcome.report.warning,
                damage +
                    "the 1 pair written from it before the damage showed could not be "
                    "checked and may hold wrong values");
    }
  }
}

// What became of the files written before the damage showed, its verbs and
// pronouns agreeing with each count.
TEST(WrittenBeforeTheDamage, IsWordedByCount) {
  const std::string before = " written from it before the damage showed";
  const struct {
    std::size_t written;
    std::size_t putBack;
    std::string text;
  } cases[] = {
      {1, 1, "the 1 pair" + before + " replaced an earlier one, which is back"},
      {2, 2, "the 2 pairs" + before + " replaced earlier ones, which are back"},
      {1, 0, "the 1 pair" + before + " could not be checked and may hold wrong values"},
      {2, 1,
       "the 2 pairs" + before +
           " could not be checked; 1 of them replaced an earlier one, which is back, the other "
           "may hold wrong values"},
      {5, 2,
       "the 5 pairs" + before +
           " could not be checked; 2 of them replaced earlier ones, which are back, the others "
           "may hold wrong values"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WrittenBeforeTheDamage(c.written, c.putBack, "pair", kDamageShowed), c.text);
  }
}

TEST_F(SquareFileTest, SquareOutsideItsFileOrAWrongFileFailsBeforeAnythingIsWritten) {
  const fs::path short_ = damagedFolder_.Path() / "g10g";
  WriteBytes(short_, "too short");
  const struct {
    fs::path file;
    const char* tileName;
    std::string failure;
  } cases[] = {
      {gzipped_, "E120N20.AVG",
       "Cannot use " + gzipped_.string() + ": the square E120N20 does not lie in it"},
      {short_, "E011N20.AVG",
       "Cannot use " + short_.string() +
           ": a GLOBE 1.0 file of 6000 rows holds "
           "129600000 bytes, this one holds 9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    PassFixture pass;
    ConversionSettings settings = pass.SettingsFor(c.tileName, false, true);
    settings.sourceDirectory = c.file.string();
    const PassFixture::Outcome outcome = pass.Convert(settings);
    EXPECT_FALSE(outcome.report.completed);
    EXPECT_EQ(outcome.report.failure, c.failure);
    EXPECT_TRUE(outcome.statusCalls.empty());
    EXPECT_TRUE(FileNamesIn(pass.Destination().Path()).empty());
  }
}

}  // namespace
}  // namespace globetile::testing
