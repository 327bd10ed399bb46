// --bands with the map's options: the preview paints the polygons, a palette
// gives the levels, a box keeps the cells wholly inside it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/tile/tile_grid.h"
#include "generated_tile.h"
#include "png_picture.h"
#include "program_run.h"
#include "tile_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConvertTool = GLOBETILE_CONVERT_PATH;

// Bands of 100 m in stripes of ten columns from -300 m up, a square of
// missing cells in the middle.
std::int16_t Stripes(int row, int column) {
  if (row >= 50 && row < 60 && column >= 50 && column < 60) return kMissingValue;
  return static_cast<std::int16_t>(column / 10 * 100 - 300 + row % 7);
}

std::string Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BandsMapTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteGeneratedTile(source_.Path(), "E006N45.AVG", Stripes); }

  ProgramRun Convert(std::vector<std::string> options) {
    options.insert(options.begin(), {"-q", "--bands", "-o", destination_.Text()});
    options.push_back("E006N45.AVG");
    return RunProgram(kConvertTool, options, source_.Path());
  }

  TemporaryFolder source_;
  TemporaryFolder destination_;
};

// Without a palette the bands take the cells' colours in turn: the land's
// from 0 m up, the sea's from 0 m down.
TEST_F(BandsMapTest, ThePreviewPaintsEachCellInItsBandsColour) {
  ASSERT_EQ(Convert({"--preview"}).exitStatus, 0);
  const Picture picture = Decode(destination_.Path() / "E006N45a-bands.png");
  ASSERT_EQ(picture.width, 120u);
  const std::int32_t land[] = {0xFFFF70, 0xFFFF40, 0xFFBF40, 0xFF4000, 0xA05000};
  const std::int32_t sea[] = {0xA0FFFF, 0x00FFFF, 0x00D0D0};
  for (int row = 0; row < 120; row += 3) {
    for (int column = 0; column < 120; ++column) {
      const std::int16_t value = Stripes(row, column);
      const Rgba pixel = picture.At(row, column);
      if (value == kMissingValue) {
        EXPECT_EQ(pixel.alpha, 0) << row << "," << column;
        continue;
      }
      const int band = static_cast<int>(std::floor(value / 100.0));
      const std::int32_t colour = band >= 0 ? land[band % 5] : sea[-band - 1];
      EXPECT_EQ(MifColour(pixel), colour) << row << "," << column;
      EXPECT_EQ(pixel.alpha, 255);
    }
  }
}

// gdaldem's step, two entries 0.005 m apart, is one level; the bands hold
// the palette's levels as their limits.
TEST_F(BandsMapTest, APalettesEntriesAreTheLevels) {
  std::ofstream(source_.Path() / "steps.txt")
      << "-100 0 0 255\n0 0 255 0\n100 255 255 0\n100.005 255 0 0\n400 255 255 255\nnv 0 0 0 0\n";
  ASSERT_EQ(Convert({"--palette", "./steps.txt"}).exitStatus, 0);
  const std::string mid = Text(destination_.Path() / "E006N45a-bands.mid");
  std::set<std::string> limits;
  const std::regex line("(-?[0-9.]+), *(-?[0-9.]+)\r\n");
  for (std::sregex_iterator it(mid.begin(), mid.end(), line), end; it != end; ++it) {
    limits.insert((*it)[1].str() + " to " + (*it)[2].str());
  }
  EXPECT_EQ(limits, (std::set<std::string>{"-32768 to -100", "-100 to 0", "0 to 100", "100 to 400",
                                           "400 to 32768"}));
}

// A box that cuts cells leaves them out: the polygons keep to the cells'
// edges, inside the box.
TEST_F(BandsMapTest, ABoxTakesTheCellsWhollyInsideIt) {
  ASSERT_EQ(Convert({"--merge", "boxed", "--box", "6.101,45.2,6.5,45.6"}).exitStatus, 0);
  const ProgramRun info =
      RunProgram("ogrinfo", {"-ro", "-so", "-al", "boxeda-bands.mif"}, destination_.Path());
  std::smatch extent;
  ASSERT_TRUE(std::regex_search(info.standardOutput, extent,
                                std::regex("Extent: \\(([-0-9.]+), ([-0-9.]+)\\) - "
                                           "\\(([-0-9.]+), ([-0-9.]+)\\)")))
      << info.standardOutput;
  // 6 + 13/120: the first column edge inside 6.101.
  EXPECT_NEAR(std::stod(extent[1]), 6.108333, 1e-6);
  EXPECT_NEAR(std::stod(extent[2]), 45.2, 1e-6);
  EXPECT_NEAR(std::stod(extent[3]), 6.5, 1e-6);
  EXPECT_NEAR(std::stod(extent[4]), 45.6, 1e-6);
}

}  // namespace
}  // namespace globetile::testing
