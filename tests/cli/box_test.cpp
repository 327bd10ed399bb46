// --box: a merged map cut to a box of any fraction of a degree, from CD-ROM
// tiles and from GLOBE 1.0 files, against what was worked out by hand and
// against the same map uncut; and every way the option is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/globe10/globe10_file_name.h"
#include "engine/tile/tile_grid.h"
#include "generated_tile.h"
#include "globe10_fixture.h"
#include "mif_objects.h"
#include "png_picture.h"
#include "program_run.h"
#include "tile_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConvertTool = GLOBETILE_CONVERT_PATH;
constexpr const char* kLuxembourg = "5.73,49.44,6.53,50.19";

std::int16_t Terrain(int row, int column) {
  if (column % 23 == 5) return kMissingValue;
  return static_cast<std::int16_t>((row * 3 + column / 5 * 11) % 900 - 20);
}

class BoxTest : public ::testing::Test {
 protected:
  // The four squares Luxembourg lies in, two of each latitude band, and one
  // far from it.
  void SetUp() override {
    for (const char* name :
         {"E005N49.AVG", "E006N49.AVG", "E005N50.AVG", "E006N50.AVG", "E050N10.AVG"}) {
      WriteGeneratedTile(tiles_.Path(), name, Terrain);
    }
  }

  ProgramRun Convert(const std::string& folder, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"-q", "-o", (output_.Path() / folder).string()});
    return RunProgram(kConvertTool, arguments, tiles_.Path());
  }

  fs::path Output(const std::string& name) const { return output_.Path() / name; }

  TemporaryFolder tiles_;
  TemporaryFolder output_;
};

// Each square's line counts the cells of it that overlap the box: 33 by 68
// of 120 by 120 in E005N49, 64 by 68 in E006N49; north of 50 degrees cells
// are two GLOBE cells wide, 17 by 23 and 32 by 23 of 60 by 120. The tile
// outside the box is said once and not read. The picture spans 687 to 784
// and 5932 to 6023 GLOBE cells (5.725 to 6.5333 east, 49.4333 to 50.1917
// north), every pixel painted, as fused cells cover the box.
TEST_F(BoxTest, TilesAreCutToTheBoxAndTheOneOutsideItIsSaid) {
  const ProgramRun run =
      Convert("cut", {"--fuse", "--merge", "lux", "--preview", "--box", kLuxembourg, "."});
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  const std::vector<std::string> lines = Lines(run.standardOutput);
  ASSERT_EQ(lines.size(), 5u) << run.standardOutput;
  const std::vector<std::pair<std::string, int>> expected{{"./E005N49.AVG", 33 * 68},
                                                          {"./E005N50.AVG", 17 * 23},
                                                          {"./E006N49.AVG", 64 * 68},
                                                          {"./E006N50.AVG", 32 * 23}};
  EXPECT_TRUE(lines.back().starts_with(Output("cut/luxa.mif").string() + " and ")) << lines.back();
  for (std::size_t index = 0; index < expected.size(); ++index) {
    EXPECT_TRUE(lines[index].starts_with(expected[index].first + ": Processing completed.  " +
                                         std::to_string(expected[index].second) + " values"))
        << lines[index];
  }
  EXPECT_NE(run.standardError.find("1 tile lies outside --box 5.73,49.44,6.53,50.19 and was not "
                                   "read: ./E050N10.AVG"),
            std::string::npos)
      << run.standardError;

  for (const MifRectangle& rectangle : ReadRectangles(Output("cut/luxa.mif"))) {
    ASSERT_GE(rectangle.west, 5.73) << rectangle.corners;
    ASSERT_LE(rectangle.east, 6.53) << rectangle.corners;
    ASSERT_GE(rectangle.south, 49.44) << rectangle.corners;
    ASSERT_LE(rectangle.north, 50.19) << rectangle.corners;
  }
  const Picture picture = Decode(Output("cut/luxa.png"));
  EXPECT_EQ(picture.width, 784u - 687u);
  EXPECT_EQ(picture.height, 6023u - 5932u);
  for (const Rgba& pixel : picture.pixels) ASSERT_EQ(pixel.alpha, 255);
  EXPECT_EQ(Lines(FileBytes(Output("cut/luxa.pgw"))),
            (std::vector<std::string>{"0.008333333333333333", "0", "0", "-0.008333333333333333",
                                      "5.729166666666666", "50.1875"}));
}

// The picture cut to the box is the uncut map's picture of the same squares,
// cropped to the box's pixels; a box on whole degrees is the map uncut, to
// the byte.
TEST_F(BoxTest, BoxPictureIsTheUncutPictureCroppedAndWholeDegreesChangeNothing) {
  const std::vector<std::string> squares{"E005N49.AVG", "E006N49.AVG", "E005N50.AVG",
                                         "E006N50.AVG"};
  std::vector<std::string> plain{"--merge", "lux", "--preview"};
  plain.insert(plain.end(), squares.begin(), squares.end());
  const ProgramRun uncut = Convert("uncut", plain);
  ASSERT_EQ(uncut.exitStatus, 0) << uncut.standardError;

  std::vector<std::string> whole = plain;
  whole.insert(whole.begin(), {"--box", "5,49,7,51"});
  const ProgramRun onWholeDegrees = Convert("whole", whole);
  ASSERT_EQ(onWholeDegrees.exitStatus, 0) << onWholeDegrees.standardError;
  // The same lines but for the merged pair's folder.
  std::string uncutOutput = uncut.standardOutput;
  const std::string uncutFolder = Output("uncut").string();
  for (std::size_t at; (at = uncutOutput.find(uncutFolder)) != std::string::npos;) {
    uncutOutput.replace(at, uncutFolder.size(), Output("whole").string());
  }
  EXPECT_EQ(onWholeDegrees.standardOutput, uncutOutput);
  EXPECT_EQ(FolderContents(Output("whole")), FolderContents(Output("uncut")));

  std::vector<std::string> cut = plain;
  cut.insert(cut.begin(), {"--box", kLuxembourg});
  const ProgramRun run = Convert("cut", cut);
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  const Picture all = Decode(Output("uncut/luxa.png"));
  const Picture part = Decode(Output("cut/luxa.png"));
  ASSERT_EQ(all.width, 240u);
  ASSERT_EQ(part.width, 97u);
  ASSERT_EQ(part.height, 91u);
  // The uncut picture's north-west pixel is at 5 east, 51 north.
  const int columnOffset = 687 - 5 * 120;
  const int rowOffset = 51 * 120 - 6023;
  for (int row = 0; row < static_cast<int>(part.height); ++row) {
    for (int column = 0; column < static_cast<int>(part.width); ++column) {
      ASSERT_EQ(part.At(row, column), all.At(row + rowOffset, column + columnOffset))
          << row << ", " << column;
    }
  }
}

// A square of the box with no tile given leaves the map short: named, the
// merged pair not written, exit 1.
TEST_F(BoxTest, TileOfTheBoxNotGivenIsNamedAndKeepsTheMergedPairFromBeingWritten) {
  const ProgramRun run = Convert("short", {"--merge", "lux", "--box", kLuxembourg, "E005N49.AVG",
                                           "E006N49.AVG", "E005N50.AVG"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(
      run.standardError.find("--box 5.73,49.44,6.53,50.19: the tile E006N50.AVG was not given"),
      std::string::npos)
      << run.standardError;
  EXPECT_FALSE(fs::exists(Output("short/luxa.mif")));
}

// The squares either side of 50 degrees north lie in two GLOBE 1.0 files
// and two latitude bands: E006N49 of g10g in cells of 1/120 degree, E006N50
// of c10g in cells of 1/60. The box takes 12 by 12 cells of the first and 6
// by 12 of the second, which cover it once, edge to edge; without c10g, its
// square is named as a --squares box's would be.
TEST(BoxOfGlobe10Files, SquaresOfTwoFilesAndTwoBandsCoverTheBoxOnce) {
  TemporaryFolder source;
  TemporaryFolder output;
  for (const auto& [file, latitude] : {std::pair{"g10g", 49}, std::pair{"c10g", 50}}) {
    const Globe10FileName name = KnownGlobe10Name(file);
    Globe10Rows rows;
    FillGlobe10Band(rows, name, latitude, Terrain);
    WriteSparseGlobe10(source.Path() / file, name, rows);
  }
  const std::string box = "6.3,49.9,6.4,50.1";
  const ProgramRun run = RunProgram(
      kConvertTool,
      {"-q", "--fuse", "--merge", "m", "--box", box, "-o", output.Text(), "c10g", "g10g"},
      source.Path());
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  const std::vector<std::string> lines = Lines(run.standardOutput);
  ASSERT_EQ(lines.size(), 3u) << run.standardOutput;
  EXPECT_TRUE(lines[0].starts_with("c10g E006N50.AVG: Processing completed.  72 values"))
      << lines[0];
  EXPECT_TRUE(lines[1].starts_with("g10g E006N49.AVG: Processing completed.  144 values"))
      << lines[1];
  double area = 0;
  for (const MifRectangle& rectangle : ReadRectangles(output.Path() / "ma.mif")) {
    ASSERT_GE(rectangle.west, 6.3 - 1e-12) << rectangle.corners;
    ASSERT_LE(rectangle.east, 6.4 + 1e-12) << rectangle.corners;
    ASSERT_GE(rectangle.south, 49.9 - 1e-12) << rectangle.corners;
    ASSERT_LE(rectangle.north, 50.1 + 1e-12) << rectangle.corners;
    area += (rectangle.east - rectangle.west) * (rectangle.north - rectangle.south);
  }
  EXPECT_NEAR(area, 0.1 * 0.2, 1e-12);

  const ProgramRun alone =
      RunProgram(kConvertTool, {"-q", "--merge", "m2", "--box", box, "-o", output.Text(), "g10g"},
                 source.Path());
  EXPECT_EQ(alone.exitStatus, 1);
  EXPECT_NE(alone.standardError.find("--box 6.3,49.9,6.4,50.1: E006N50 lies in c10g, which was "
                                     "not given"),
            std::string::npos)
      << alone.standardError;
  EXPECT_FALSE(fs::exists(output.Path() / "m2a.mif"));
}

struct Refusal {
  const char* name;
  std::vector<std::string> arguments;  // before the tile
  const char* says;
};

std::ostream& operator<<(std::ostream& out, const Refusal& refusal) { return out << refusal.name; }

class BoxRefusal : public BoxTest, public ::testing::WithParamInterface<Refusal> {};

// A usage error, said on standard error, and nothing written.
TEST_P(BoxRefusal, IsAUsageErrorThatSaysWhy) {
  std::vector<std::string> arguments = GetParam().arguments;
  arguments.push_back("E005N49.AVG");
  const ProgramRun run = Convert("refused", arguments);
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.standardError.find(GetParam().says), std::string::npos) << run.standardError;
  EXPECT_TRUE(!fs::exists(Output("refused")) || FileNamesIn(Output("refused")).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BoxRefusal,
    ::testing::Values(
        Refusal{"WithoutMerge", {"--box", "5,49,6,50"}, "give --merge NAME too"},
        Refusal{"WithSquares",
                {"--merge", "m", "--squares", "E005N49", "--box", "5,49,6,50"},
                "--box and --squares both choose the squares"},
        Refusal{"WestNotLessThanEast",
                {"--merge", "m", "--box", "6,49,5.5,50"},
                "--box 6,49,5.5,50: XMIN must be less than XMAX"},
        Refusal{"EmptyWidth", {"--merge", "m", "--box=5,49,5,50"}, "XMIN must be less than XMAX"},
        Refusal{"SouthNotLessThanNorth",
                {"--merge", "m", "--box", "5,50,6,50"},
                "YMIN must be less than YMAX"},
        Refusal{"LongitudeOffTheEarth",
                {"--merge", "m", "--box", "5,49,180.5,50"},
                "longitudes lie from -180 to 180"},
        Refusal{"LatitudeOffTheEarth",
                {"--merge", "m", "--box", "5,-90.01,6,50"},
                "latitudes lie from -90 to 90"},
        Refusal{
            "ThreeNumbers", {"--merge", "m", "--box", "5,49,6"}, "--box wants XMIN,YMIN,XMAX,YMAX"},
        Refusal{"FiveNumbers",
                {"--merge", "m", "--box", "5,49,6,50,7"},
                "--box wants XMIN,YMIN,XMAX,YMAX"},
        Refusal{"NotANumber",
                {"--merge", "m", "--box", "5,49,6,nan"},
                "--box wants XMIN,YMIN,XMAX,YMAX"},
        Refusal{"NoTileReachesIt",
                {"--merge", "m", "--box", "10,10,11,11"},
                "--box 10,10,11,11 lies in none of the tiles given"}),
    [](const ::testing::TestParamInfo<Refusal>& refusal) {
      return std::string(refusal.param.name);
    });

}  // namespace
}  // namespace globetile::testing
