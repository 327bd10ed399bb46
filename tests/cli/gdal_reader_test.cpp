// Reads the tool's output back with GDAL, a reader written independently of
// ours, so that a fault shared by our writer and our tests still shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/mif/output_names.h"
#include "engine/tile/tile_grid.h"
#include "engine/tile/tile_kind.h"
#include "generated_tile.h"
#include "program_run.h"
#include "tile_fixture.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

struct Extent {
  double west = 0;
  double south = 0;
  double east = 0;
  double north = 0;
};

struct Layer {
  int featureCount = -1;
  Extent extent;
  std::vector<int> values;
};

// GDAL warns for every .mid value, because of the trailing space the format
// requires, until it stops counting at its limit; any other message on its
// standard error is a fault.
void ExpectOnlyTrailingSpaceWarnings(const std::string& errors) {
  std::istringstream lines(errors);
  for (std::string line; std::getline(lines, line);) {
    const bool expected = line.find("parsed incompletely") != std::string::npos ||
                          line.starts_with("More than 1000 errors or warnings have been reported");
    EXPECT_TRUE(expected) << line;
  }
}

ProgramRun RunOgrinfo(const std::vector<std::string>& arguments, const fs::path& folder) {
  const ProgramRun run = RunProgram("ogrinfo", arguments, folder);
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  ExpectOnlyTrailingSpaceWarnings(run.standardError);
  return run;
}

Layer ReadLayer(const fs::path& mif, const std::string& column) {
  Layer layer;
  const std::string summary =
      RunOgrinfo({"-ro", "-al", "-so", mif.filename().string()}, mif.parent_path()).standardOutput;
  std::smatch match;
  if (std::regex_search(summary, match, std::regex("Feature Count: (\\d+)"))) {
    layer.featureCount = std::stoi(match[1]);
  }
  const std::regex extent("Extent: \\(([-0-9.]+), ([-0-9.]+)\\) - \\(([-0-9.]+), ([-0-9.]+)\\)");
  if (std::regex_search(summary, match, extent)) {
    layer.extent = {std::stod(match[1]), std::stod(match[2]), std::stod(match[3]),
                    std::stod(match[4])};
  }
  const std::string features =
      RunOgrinfo({"-ro", "-al", mif.filename().string()}, mif.parent_path()).standardOutput;
  const std::regex value("\n  " + column + " \\(Integer\\) = (-?\\d+)");
  for (std::sregex_iterator it(features.begin(), features.end(), value), end; it != end; ++it) {
    layer.values.push_back(std::stoi((*it)[1]));
  }
  return layer;
}

// GDAL prints the extent with six decimals.
void ExpectExtent(const Extent& actual, const Extent& expected) {
  constexpr double kPrinted = 1e-6;
  EXPECT_NEAR(actual.west, expected.west, kPrinted);
  EXPECT_NEAR(actual.south, expected.south, kPrinted);
  EXPECT_NEAR(actual.east, expected.east, kPrinted);
  EXPECT_NEAR(actual.north, expected.north, kPrinted);
}

int ReportedObjectCount(const std::string& standardOutput) {
  std::smatch match;
  const bool found =
      std::regex_search(standardOutput, match, std::regex("transformed into +(\\d+) objects\n$"));
  EXPECT_TRUE(found) << standardOutput;
  return found ? std::stoi(match[1]) : -1;
}

// Positive values, zeros and missing values in every row; the corners are
// positive, so what is kept spans the whole square.
std::int16_t CellValue(int row, int column) {
  if (column % 7 == 2) return 0;
  if (column % 7 == 4) return kMissingValue;
  return static_cast<std::int16_t>((row + column / 4) % 5 + 1);
}

// The northern row holds no data, so the points kept start one row lower.
std::int16_t NodeValue(int row, int column) {
  if (row == 0) return kMissingValue;
  if ((row * column) % 4 == 1) return -5;
  return static_cast<std::int16_t>((row + column) % 6 + 1);
}

std::vector<int> PositiveValues(const std::vector<std::int16_t>& values) {
  std::vector<int> kept;
  for (const std::int16_t value : values) {
    if (value > 0) kept.push_back(value);
  }
  return kept;
}

// One value per run of equal neighbours within a row.
std::vector<int> RunValues(const GridDescription& grid, const TileValues& values) {
  std::vector<int> runs;
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      if (column == 0 || values(row, column) != values(row, column - 1)) {
        runs.push_back(values(row, column));
      }
    }
  }
  return runs;
}

class GdalReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!IsOnPath("ogrinfo")) {
      GTEST_SKIP() << "GDAL's ogrinfo is not on PATH; install gdal-bin to read the output back";
    }
  }

  // Converts the tile with `options`, reads the pair back with GDAL and
  // checks it against the objects the tool reported and the test expects.
  void ExpectReadBack(const std::string& tileName, const TileValues& values,
                      std::vector<std::string> options, const std::vector<int>& expectedValues,
                      const Extent& expectedExtent) {
    const fs::path tile = WriteGeneratedTile(tiles_.Path(), tileName, values);
    options.insert(options.end(), {"-o", output_.Text(), tile.string()});
    const ProgramRun run = RunProgram(GLOBETILE_CONVERT_PATH, options, tiles_.Path());
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    const int objectCount = ReportedObjectCount(run.standardOutput);

    const std::string mifName = DeriveOutputNames(tileName).mifFileName;
    const std::string column =
        KindOfNameEnd(tileName.substr(tileName.size() - 3)) == TileKind::kDiscrete ? "Discrete"
                                                                                   : "Aver_alt";
    const Layer layer = ReadLayer(output_.Path() / mifName, column);

    EXPECT_EQ(objectCount, static_cast<int>(expectedValues.size()));
    EXPECT_EQ(layer.featureCount, objectCount);
    ExpectExtent(layer.extent, expectedExtent);
    EXPECT_EQ(layer.values, expectedValues);
  }

  TemporaryFolder tiles_;
  TemporaryFolder output_;
};

TEST_F(GdalReaderTest, UnfusedCellsAreTheValuesAboveSeaLevel) {
  ExpectReadBack("E010N85.AVG", CellValue, {},
                 PositiveValues(ValuesInFileOrder(GridOfTile("E010N85.AVG"), CellValue)),
                 {10, 85, 11, 86});
}

TEST_F(GdalReaderTest, FusedCellsAreOneRectanglePerRunOfEqualValues) {
  ExpectReadBack("E010N85.AVG", CellValue, {"--fuse"},
                 RunValues(GridOfTile("E010N85.AVG"), CellValue), {10, 85, 11, 86});
}

// A wholly transparent palette colour (the default for missing values) is
// drawn as nothing, as the preview draws it: MapInfo's hollow brush, which
// GDAL reads as its null brush; every other colour stays solid.
TEST_F(GdalReaderTest, TransparentPaletteColoursAreHollowBrushes) {
  const fs::path tile = WriteGeneratedTile(tiles_.Path(), "E010N85.AVG", CellValue);
  const ProgramRun run = RunProgram(
      GLOBETILE_CONVERT_PATH, {"--fuse", "--palette", "grey", "-o", output_.Text(), tile.string()},
      tiles_.Path());
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  const std::string features =
      RunOgrinfo({"-ro", "-al", "E010N85a.mif"}, output_.Path()).standardOutput;
  const std::regex styled(
      "Aver_alt \\(Integer\\) = (-?\\d+)\n  Style = BRUSH\\([^)]*"
      "id:\"mapinfo-brush-(\\d+),ogr-brush-(\\d+)\"");
  int hollow = 0;
  int solid = 0;
  for (std::sregex_iterator it(features.begin(), features.end(), styled), end; it != end; ++it) {
    const bool missing = std::stoi((*it)[1]) == kMissingValue;
    EXPECT_EQ((*it)[2], missing ? "1" : "2") << (*it)[0];
    EXPECT_EQ((*it)[3], missing ? "1" : "0") << (*it)[0];
    (missing ? hollow : solid) += 1;
  }
  EXPECT_GT(hollow, 0);
  EXPECT_GT(solid, 0);
}

// A point has no transparency in MIF: one of a wholly transparent colour is
// left out, and the count says so.
TEST_F(GdalReaderTest, NodesOfATransparentColourAreLeftOut) {
  const fs::path palette = tiles_.Path() / "see-through.txt";
  WriteBytes(palette, "-5 0 0 255 0\n1 255 0 0\n6 0 255 0\n");
  std::vector<int> kept;
  for (const std::int16_t value : ValuesInFileOrder(GridOfTile("E010N85.SW"), NodeValue)) {
    if (value != kMissingValue && value != -5) kept.push_back(value);
  }
  ExpectReadBack("E010N85.SW", NodeValue, {"--all-values", "--palette", palette.string()}, kept,
                 {10, 85, 11, 86.0 - 1.0 / 120});
}

TEST_F(GdalReaderTest, DiscreteNodesArePointsAtTheKeptNodes) {
  ExpectReadBack("E010N85.SW", NodeValue, {},
                 PositiveValues(ValuesInFileOrder(GridOfTile("E010N85.SW"), NodeValue)),
                 {10, 85, 11, 86.0 - 1.0 / 120});
}

// Four tiles about Luxembourg, two of each latitude band, merged and cut to
// its box: GDAL reads the box as the pair's extent, where the cells at its
// edges are cut, and every object the report counts.
TEST_F(GdalReaderTest, MergedPairCutToABoxHasTheBoxAsItsExtent) {
  std::vector<std::string> arguments{
      "--fuse", "--merge", "lux", "--box", "5.73,49.44,6.53,50.19", "-o", output_.Text()};
  for (const char* name : {"E005N49.AVG", "E006N49.AVG", "E005N50.AVG", "E006N50.AVG"}) {
    arguments.push_back(WriteGeneratedTile(tiles_.Path(), name, CellValue).string());
  }
  const ProgramRun run = RunProgram(GLOBETILE_CONVERT_PATH, arguments, tiles_.Path());
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  int objectCount = 0;
  const std::regex objects("transformed into +(\\d+) objects");
  for (std::sregex_iterator it(run.standardOutput.begin(), run.standardOutput.end(), objects), end;
       it != end; ++it) {
    objectCount += std::stoi((*it)[1]);
  }
  const Layer layer = ReadLayer(output_.Path() / "luxa.mif", "Aver_alt");
  EXPECT_GT(objectCount, 0);
  EXPECT_EQ(layer.featureCount, objectCount);
  ExpectExtent(layer.extent, {5.73, 49.44, 6.53, 50.19});
}

}  // namespace
}  // namespace globetile::testing
