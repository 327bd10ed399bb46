// --bands: the polygons read back with GDAL (rasterised on the cells' grid,
// their validity tested by GEOS) against the bands of the cells.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "engine/globe10/globe10_file_name.h"
#include "engine/tile/tile_grid.h"
#include "generated_tile.h"
#include "globe10_fixture.h"
#include "program_run.h"
#include "tile_fixture.h"
#include "usage_errors.h"

namespace globetile::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConvertTool = GLOBETILE_CONVERT_PATH;
constexpr int kSteps = 120;  // GLOBE cells a degree

// The region's terrain by GLOBE cell: `x` counted east from 0 degrees, `top`
// the cell's north edge in cells north of the equator. North of 50 degrees,
// where a square's cells are two GLOBE cells wide, both cells of a pair
// are equal, so that the square's average is their value.
std::int16_t Terrain(int x, int top) {
  if (top > 50 * kSteps) x &= ~1;
  // A checkerboard across the files' edge at 90 degrees.
  if (x >= 90 * kSteps - 6 && x < 90 * kSteps + 6 && top > 49 * kSteps + 80 &&
      top <= 49 * kSteps + 92) {
    return (x + top) % 2 == 0 ? 50 : 150;
  }
  // A band round a hole that meets it at a corner, in a moat of another.
  const int dx = x - (89 * kSteps + 60);
  const int dy = 49 * kSteps + 60 - top;
  if (dx >= -1 && dx <= 4 && dy >= -1 && dy <= 4) {
    static const char* const kPattern[] = {"1111", "1..1", "1.1.", "111."};
    const bool inPattern = dx >= 0 && dx < 4 && dy >= 0 && dy < 4;
    return inPattern && kPattern[dy][dx] == '1' ? 250 : 350;
  }
  if ((x / 13 + top / 11) % 17 == 0) return kMissingValue;
  if ((x * 3 + top) % 97 == 0) return -500;
  return static_cast<std::int16_t>(200 * std::sin(x / 9.0) + 200 * std::cos(top / 7.0) +
                                   30 * ((x * 31 + top * 17) % 5));
}

// The band's lower limit, or none (NaN) for a value in no band.
double LowerOf(std::int16_t value) {
  if (value == kMissingValue || value == -500) return std::nan("");
  return std::floor(value / 100.0) * 100;
}

// A region of whole degrees, by GLOBE cell from its north-west.
struct Region {
  int west;
  int south;
  int east;
  int north;
  int Columns() const { return (east - west) * kSteps; }
  int Rows() const { return (north - south) * kSteps; }
};

// The areas of cells of one band joined by their edges, counted on the
// grid of GLOBE cells: a wider cell is cells of one band. With `perSquare`,
// areas end at the squares' edges.
int AreaCount(const std::vector<double>& lowers, const Region& region, bool perSquare) {
  const int columns = region.Columns();
  const int rows = region.Rows();
  std::vector<bool> seen(lowers.size(), false);
  int count = 0;
  std::vector<int> pending;
  for (int start = 0; start < columns * rows; ++start) {
    if (seen[static_cast<std::size_t>(start)] ||
        std::isnan(lowers[static_cast<std::size_t>(start)]))
      continue;
    ++count;
    seen[static_cast<std::size_t>(start)] = true;
    pending.push_back(start);
    while (!pending.empty()) {
      const int cell = pending.back();
      pending.pop_back();
      const int row = cell / columns;
      const int column = cell % columns;
      const int neighbours[4][2] = {
          {row, column - 1}, {row, column + 1}, {row - 1, column}, {row + 1, column}};
      for (const auto& [nextRow, nextColumn] : neighbours) {
        if (nextRow < 0 || nextColumn < 0 || nextRow >= rows || nextColumn >= columns) continue;
        if (perSquare &&
            (nextRow / kSteps != row / kSteps || nextColumn / kSteps != column / kSteps))
          continue;
        const int next = nextRow * columns + nextColumn;
        if (seen[static_cast<std::size_t>(next)] ||
            lowers[static_cast<std::size_t>(next)] != lowers[static_cast<std::size_t>(cell)])
          continue;
        seen[static_cast<std::size_t>(next)] = true;
        pending.push_back(next);
      }
    }
  }
  return count;
}

std::vector<double> ExpectedLowers(const Region& region) {
  std::vector<double> lowers;
  for (int row = 0; row < region.Rows(); ++row) {
    for (int column = 0; column < region.Columns(); ++column) {
      lowers.push_back(
          LowerOf(Terrain(region.west * kSteps + column, region.north * kSteps - row)));
    }
  }
  return lowers;
}

std::string Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The polygons of `mif` burnt into the region's grid of GLOBE cells (a cell
// burnt where its centre lies inside): `burn` "-a Lower" for the polygon's
// lower limit, or "-burn 1 -add" for how many polygons cover it.
std::vector<double> Rasterised(const fs::path& mif, const Region& region,
                               const std::vector<std::string>& burn) {
  std::vector<std::string> arguments = burn;
  const std::string cell = "0.00833333333333333";
  arguments.insert(arguments.end(), {"-q", "-tr", cell, cell, "-te", std::to_string(region.west),
                                     std::to_string(region.south), std::to_string(region.east),
                                     std::to_string(region.north), "-ot", "Float64", "-of", "ENVI",
                                     "-init", "-99999", mif.filename().string(), "burnt.raw"});
  const ProgramRun run = RunProgram("gdal_rasterize", arguments, mif.parent_path());
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  const std::string bytes = Text(mif.parent_path() / "burnt.raw");
  std::vector<double> values(bytes.size() / sizeof(double));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(double));
  return values;
}

// How many polygons `mif` holds and how many of them GEOS finds valid.
std::pair<int, int> CountAndValid(const fs::path& mif) {
  const std::string layer = mif.stem().string();
  const ProgramRun run =
      RunProgram("ogrinfo",
                 {"-ro", "-q", "-dialect", "sqlite", "-sql",
                  "SELECT COUNT(*) AS n, SUM(ST_IsValid(geometry)) AS valid FROM \"" + layer + "\"",
                  mif.filename().string()},
                 mif.parent_path());
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  std::smatch count;
  std::smatch valid;
  const std::string& out = run.standardOutput;
  if (!std::regex_search(out, count, std::regex("n \\(Integer\\) = (\\d+)")) ||
      !std::regex_search(out, valid, std::regex("valid \\(Integer\\) = (\\d+)"))) {
    ADD_FAILURE() << out;
    return {-1, -1};
  }
  return {std::stoi(count[1]), std::stoi(valid[1])};
}

// Every cell with data in exactly one polygon, of its band; no other cell
// in any.
void ExpectBandsOfTheCells(const fs::path& mif, const Region& region) {
  const std::vector<double> expected = ExpectedLowers(region);
  const std::vector<double> lowers = Rasterised(mif, region, {"-a", "Lower"});
  const std::vector<double> cover = Rasterised(mif, region, {"-burn", "1", "-add"});
  ASSERT_EQ(lowers.size(), expected.size());
  int wrong = 0;
  for (std::size_t cell = 0; cell < expected.size() && wrong < 10; ++cell) {
    const bool inBand = !std::isnan(expected[cell]);
    const double covers = cover[cell] == -99999 ? 0 : cover[cell] + 99999;
    if (covers != (inBand ? 1 : 0) || (inBand && lowers[cell] != expected[cell])) {
      ++wrong;
      ADD_FAILURE() << "cell " << cell / static_cast<std::size_t>(region.Columns()) << ","
                    << cell % static_cast<std::size_t>(region.Columns()) << ": expected "
                    << expected[cell] << ", in " << covers << " polygons, of " << lowers[cell];
    }
  }
}

// Four squares from four GLOBE 1.0 files, meeting at 90 degrees east and 50
// north, where the cells of the squares to the north are twice as wide.
class BandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* file : {"c10g", "d10g", "g10g", "h10g"}) {
      const Globe10FileName name = KnownGlobe10Name(file);
      Globe10Rows rows;
      for (int latitude = kRegion.south; latitude < kRegion.north; ++latitude) {
        if (latitude < name.southLatitude || latitude >= name.NorthLatitude()) continue;
        FillGlobe10Band(rows, name, latitude, [&](int row, int column) {
          return Terrain(name.westLongitude * kSteps + column, name.NorthLatitude() * kSteps - row);
        });
      }
      WriteSparseGlobe10(source_.Path() / file, name, rows);
    }
  }

  ProgramRun Convert(const fs::path& folder, const std::vector<std::string>& options) {
    std::vector<std::string> arguments{
        "-q", "-o", folder.string(), "--squares", "E089N49:E090N50", "--bands"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {"c10g", "d10g", "g10g", "h10g"});
    return RunProgram(kConvertTool, arguments, source_.Path());
  }

  static constexpr Region kRegion{89, 49, 91, 51};
  TemporaryFolder source_;
  TemporaryFolder destination_;
};

TEST_F(BandsTest, MergedPolygonsAreThoseOfTheRegionAsOneGrid) {
  const ProgramRun run = Convert(destination_.Path() / "four", {"--merge", "region", "-j", "4"});
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  const fs::path mif = destination_.Path() / "four" / "regiona-bands.mif";
  ExpectBandsOfTheCells(mif, kRegion);
  const auto [count, valid] = CountAndValid(mif);
  EXPECT_EQ(count, AreaCount(ExpectedLowers(kRegion), kRegion, false));
  EXPECT_EQ(valid, count);
  EXPECT_TRUE(Text(mif).starts_with("Version 300\r\n"));

  // Whatever order the squares finish in.
  ASSERT_EQ(Convert(destination_.Path() / "one", {"--merge", "region", "-j", "1"}).exitStatus, 0);
  EXPECT_EQ(Text(destination_.Path() / "one" / "regiona-bands.mif"), Text(mif));
  EXPECT_EQ(Text(destination_.Path() / "one" / "regiona-bands.mid"),
            Text(destination_.Path() / "four" / "regiona-bands.mid"));
}

// Each square's own pair ends its polygons at the square's edges.
TEST_F(BandsTest, PolygonsOfASquareEndAtItsEdges) {
  ASSERT_EQ(Convert(destination_.Path(), {}).exitStatus, 0);
  int total = 0;
  for (const char* square : {"E089N49", "E090N49", "E089N50", "E090N50"}) {
    const fs::path mif = destination_.Path() / (std::string(square) + "a-bands.mif");
    const Region region{std::stoi(std::string(square).substr(1, 3)),
                        std::stoi(std::string(square).substr(5, 2)), 0, 0};
    const Region own{region.west, region.south, region.west + 1, region.south + 1};
    ExpectBandsOfTheCells(mif, own);
    const auto [count, valid] = CountAndValid(mif);
    EXPECT_EQ(valid, count) << square;
    total += count;
  }
  EXPECT_EQ(total, AreaCount(ExpectedLowers(kRegion), kRegion, true));
}

// A polygon of more than 32,767 points: a band full of holes, over two
// tiles. Its merged file says so; each tile's, with fewer, does not.
TEST(BandsHeader, AFileWithAnObjectOverMapInfo3sPointsSaysVersion450) {
  TemporaryFolder source;
  TemporaryFolder destination;
  const auto holes = [](int row, int column) -> std::int16_t {
    return row % 2 == 1 && column % 2 == 1 ? 150 : 50;
  };
  WriteGeneratedTile(source.Path(), "E006N45.AVG", holes);
  WriteGeneratedTile(source.Path(), "E007N45.AVG", holes);
  const ProgramRun run = RunProgram(kConvertTool,
                                    {"-q", "--bands", "--merge", "comb", "-o",
                                     destination.Path().string(), "E006N45.AVG", "E007N45.AVG"},
                                    source.Path());
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  const fs::path mif = destination.Path() / "comba-bands.mif";
  EXPECT_TRUE(Text(mif).starts_with("Version 450\r\n"));
  const auto [count, valid] = CountAndValid(mif);
  EXPECT_EQ(count, 1 + 2 * 60 * 60);
  EXPECT_EQ(valid, count);
  ASSERT_EQ(
      RunProgram(kConvertTool, {"-q", "--bands", "-o", destination.Path().string(), "E006N45.AVG"},
                 source.Path())
          .exitStatus,
      0);
  EXPECT_TRUE(Text(destination.Path() / "E006N45a-bands.mif").starts_with("Version 300\r\n"));
}

TEST(BandsUsage, BadLevelsAndOptionsAreUsageErrorsThatSayWhy) {
  ExpectUsageErrors(
      kConvertTool,
      {
          {{"--bands", "--interval", "0"}, "the interval must be more than 0 m"},
          {{"--bands", "--interval=-100"}, "the interval must be more than 0 m"},
          {{"--bands", "--interval", "lots"}, "--interval wants a number of metres, not lots"},
          {{"--bands", "--interval", "0.5"}, "131071 levels within the values' range"},
          {{"--bands", "--levels", "0,100,50"}, "50 follows 100"},
          {{"--bands", "--levels", "0,a"}, "\"a\" is not one"},
          {{"--bands", "--interval", "10", "--levels", "0"}, "give one of them"},
          {{"--interval", "10"}, "give --bands or --contours too"},
          {{"--bands", "--fuse"}, "--fuse joins cells into rectangles"},
      });
}

}  // namespace
}  // namespace globetile::testing
