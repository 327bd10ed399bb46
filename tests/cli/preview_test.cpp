// --preview: the PNG beside each pair, decoded and compared pixel by pixel
// with the pair's own objects, and the world file that places it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/colour/colour_table.h"
#include "engine/colour/value_colours.h"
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
// Both the side of one square's picture and, as a square is one degree wide, the pixels in a
// degree.
constexpr int kPixels = 120;

// Reading stops at the end or at the first word that is no number. A file that cannot be opened
// gives an empty list, which the caller's check for six numbers catches.
std::vector<double> Numbers(const fs::path& path) {
  std::ifstream file(path);
  std::vector<double> numbers;
  for (double number; file >> number;) numbers.push_back(number);
  return numbers;
}

// What the objects paint: each covers the pixels between its edges, at 120
// pixels a degree from the square's north-west corner; the rest is clear.
std::vector<Rgba> Painted(const std::vector<MifRectangle>& objects, double west, double north,
                          const ValueColours* palette) {
  std::vector<Rgba> pixels(kPixels * kPixels, Rgba{0, 0, 0, 0});
  for (const MifRectangle& object : objects) {
    // Rounded, not cut off: a written edge such as 0.008333 of a degree gives 0.99996 pixels,
    // which must count as 1 and not 0.
    const auto pixel = [](double degrees) { return static_cast<int>(std::lround(degrees * 120)); };
    // Without a palette the fill is split into its bytes and is opaque: 0xFF8000 gives red 255,
    // green 128, blue 0, alpha 255.
    const Rgba colour = palette ? palette->ColourOf(object.value)
                                : Rgba{static_cast<std::uint8_t>(object.fill >> 16),
                                       static_cast<std::uint8_t>(object.fill >> 8),
                                       static_cast<std::uint8_t>(object.fill), 255};
    // Rows count down from the north edge, and the south edge's row is left out, so objects that
    // share an edge do not both paint it. In a square with its north edge at 46, an object from
    // 45.975 down to 45.95 paints rows 3, 4 and 5.
    for (int row = pixel(north - object.north); row < pixel(north - object.south); ++row) {
      for (int column = pixel(object.west - west); column < pixel(object.east - west); ++column) {
        pixels[static_cast<std::size_t>(row * kPixels + column)] = colour;
      }
    }
  }
  return pixels;
}

// Columns 4, 35, 66 and 97 of a tile are missing. Elsewhere the integer division gives five
// neighbouring columns one value, so that fusion has runs to join: in row 2, columns 10 to 14 all
// hold 22 + 34 - 200 = -144.
std::int16_t Terrain(int row, int column) {
  if (column % 31 == 4) return kMissingValue;
  return static_cast<std::int16_t>((row * 11 + column / 5 * 17) % 2400 - 200);
}

// Each run works in source_, so inputs and the palette can be named without a path, and writes to
// destination_, apart from them.
class PreviewTest : public ::testing::Test {
 protected:
  TemporaryFolder source_;
  TemporaryFolder destination_;
};

TEST_F(PreviewTest, EveryPixelHasTheColourOfTheObjectCoveringIt) {
  WriteGeneratedTile(source_.Path(), "E006N45.AVG", Terrain);
  WriteGeneratedTile(source_.Path(), "E007N60.AVG", Terrain);
  const Globe10FileName name = KnownGlobe10Name("c10g");
  Globe10Rows rows;
  // Columns 101 to 119 of each 120 hold the ocean's -500, a wide run of missing values beside the
  // single missing columns of Terrain.
  FillGlobe10Band(rows, name, 60, [](int row, int column) {
    return column % 120 > 100 ? std::int16_t{-500} : Terrain(row, column);
  });
  WriteSparseGlobe10(source_.Path() / "c10g", name, rows);
  // The alphas 0, 255 and 40 differ, so a picture that ignored the palette's alpha would not
  // match.
  WriteBytes(source_.Path() / "seethrough.txt", "0 0 0 255 0\n2000 255 255 255 255\nnv 9 9 9 40\n");
  const ColourTable table = *ReadColourTable((source_.Path() / "seethrough.txt").string()).table;
  const ValueColours palette = ValueColours::OfTable(table);

  // The corner is the square's north-west one, while a tile's name gives the south-west: E006N45
  // has west 6 and north 46.
  struct Case {
    std::vector<std::string> arguments;
    const char* mif;
    double west;
    double north;
    bool withPalette;
  };
  const Case cases[] = {
      {{"E006N45.AVG"}, "E006N45a.mif", 6, 46, false},
      {{"--fuse", "E006N45.AVG"}, "E006N45a.mif", 6, 46, false},
      // Band 2: each cell two pixels wide; fused runs of missing values and
      // a palette with its own alpha.
      {{"--fuse", "--palette", "seethrough.txt", "--squares", "E006N60", "c10g"},
       "E006N60a.mif",
       6,
       61,
       true},
      {{"--squares", "E089N60", "--native-grid", "c10g"}, "E089N60a.mif", 89, 61, false},
      // A tile keeps the grid it was cut in, whatever the native grid says.
      {{"--native-grid", "E007N60.AVG"}, "E007N60a.mif", 7, 61, false},
      // Merged, each square is painted in the grid its source gives.
      {{"--merge", "region", "--squares", "E089N60", "--native-grid", "c10g"},
       "regiona.mif",
       89,
       61,
       false},
      {{"--merge", "region", "--squares", "E006N60", "c10g"}, "regiona.mif", 6, 61, false},
      {{"--merge", "region", "--native-grid", "E007N60.AVG"}, "regiona.mif", 7, 61, false},
  };
  int runs = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    // A folder for each run, since several cases write the same file names and could otherwise
    // read an earlier run's pair.
    const fs::path folder = destination_.Path() / std::to_string(++runs);
    std::vector<std::string> arguments{"-q", "--preview", "-o", folder.string()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProgramRun run = RunProgram(kConvertTool, arguments, source_.Path());
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;

    const fs::path mif = folder / c.mif;
    // replace_extension changes the path it is called on, so it works on a copy and mif stays
    // usable below.
    const Picture picture = Decode(fs::path(mif).replace_extension(".png"));
    // The sizes are asserted before any pixel is indexed: a picture that failed to decode is empty
    // and ends the test here.
    ASSERT_EQ(picture.width, 120u);
    ASSERT_EQ(picture.height, 120u);
    const std::vector<Rgba> expected =
        Painted(ReadRectangles(mif), c.west, c.north, c.withPalette ? &palette : nullptr);
    // Mismatches are counted so that a wrong picture gives one failure, not up to 14400.
    std::size_t wrong = 0;
    for (std::size_t index = 0; index < expected.size(); ++index) {
      wrong += !(picture.pixels[index] == expected[index]);
    }
    EXPECT_EQ(wrong, 0u);
    // Only the plain E006N45.AVG case has a single argument; Terrain leaves its column 4 missing.
    if (c.arguments.size() == 1) {
      EXPECT_EQ(picture.At(0, 4).alpha, 0) << "a missing value without fusion paints nothing";
    }

    if (IsOnPath("gdalsrsinfo")) {
      const ProgramRun srs = RunProgram(
          "gdalsrsinfo", {"-o", "epsg", fs::path(mif).replace_extension(".png").string()}, folder);
      EXPECT_NE(srs.standardOutput.find("EPSG:4326"), std::string::npos) << srs.standardError;
    }
    const std::vector<double> world = Numbers(fs::path(mif).replace_extension(".pgw"));
    // A world file holds the pixel width, two rotation terms, the pixel height, negative as rows
    // run south, and the centre of the top left pixel. That centre lies half a pixel, 1/240 of a
    // degree, inside the corner: for west 6 and north 46, about 6.00417 and 45.99583.
    ASSERT_EQ(world.size(), 6u);
    EXPECT_DOUBLE_EQ(world[0], 1.0 / 120);
    EXPECT_EQ(world[1], 0);
    EXPECT_EQ(world[2], 0);
    EXPECT_DOUBLE_EQ(world[3], -1.0 / 120);
    EXPECT_DOUBLE_EQ(world[4], c.west + 1.0 / 240);
    EXPECT_DOUBLE_EQ(world[5], c.north - 1.0 / 240);
  }
}

// Smooth terrain, as most land is at 30 arc seconds, in a palette's
// gradients: what a picture's row filters are for.
std::int16_t SmoothTerrain(int row, int column) {
  // Neighbouring cells differ by at most 15, and the largest value stays below 2100, well within
  // 16 bits.
  return static_cast<std::int16_t>(300 + 9 * row + 6 * column + (row * column) % 7);
}

// A preview takes little more room than GDAL's PNG of the same picture (the
// pixels read back through GDAL), per pair and merged alike.
TEST_F(PreviewTest, PictureIsAboutAsSmallAsGdalsOwn) {
  if (!IsOnPath("gdal_translate")) GTEST_SKIP() << "gdal_translate is not on PATH";
  for (const char* tile : {"E006N45.AVG", "E007N45.AVG", "E006N46.AVG", "E007N46.AVG"}) {
    WriteGeneratedTile(source_.Path(), tile, SmoothTerrain);
  }
  // The four squares meet at 7 east, 46 north, so the merged picture has no gap between them.
  const std::vector<std::string> tiles{"E006N45.AVG", "E007N45.AVG", "E006N46.AVG", "E007N46.AVG"};
  const std::pair<std::vector<std::string>, std::string> runs[] = {
      {{"--palette", "hypsometric"}, "E006N45a.png"},
      {{"--fuse", "--palette", "hypsometric", "--merge", "m"}, "ma.png"},
  };
  for (const auto& [options, picture] : runs) {
    SCOPED_TRACE(picture);
    std::vector<std::string> arguments{"-q", "--preview", "-o", destination_.Text()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), tiles.begin(), tiles.end());
    const ProgramRun run = RunProgram(kConvertTool, arguments, source_.Path());
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    const fs::path ours = destination_.Path() / picture;
    // The prefix keeps GDAL's copy from overwriting the picture it is made from.
    const fs::path gdals = destination_.Path() / ("gdal-" + picture);
    const ProgramRun translated = RunProgram(
        "gdal_translate", {"-q", "-of", "PNG", ours.string(), gdals.string()}, destination_.Path());
    ASSERT_EQ(translated.exitStatus, 0) << translated.standardError;
    EXPECT_LE(static_cast<double>(fs::file_size(ours)),
              1.2 * static_cast<double>(fs::file_size(gdals)))
        << fs::file_size(ours) << " bytes against GDAL's " << fs::file_size(gdals);
  }
}

}  // namespace
}  // namespace globetile::testing
